// What the generated pack looks and sounds like: one recipe per asset kind. Every recipe is a
// pure function of the asset's name (and size), so the pack is the same on every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

// FNV-1a of the name: the seed of every per-name variation.
uint32_t nameHash(const std::string& name);

// The family of a picture: the part of its name before the first '_' ("LCS_NextBtn.png" ->
// "LCS"), or the name without digits and extension when it has no '_'.
std::string familyOf(const std::string& name);
Rgba familyColour(const std::string& family);

// The label drawn on a generic picture: the name without extension and, for short capital
// prefixes, without its family ("LCS_Coin_Icon_3.png" -> "Coin Icon 3").
std::string labelOf(const std::string& name);

// The picture of a manifest name at width x height pixels.
Canvas drawPicture(const std::string& name, int width, int height);

// Tile icon of one kind (1..23) in one theme (1..3).
Canvas drawTileIcon(int theme, int kind, int width, int height);

// A sound's file name in the pack: the name with its extension replaced by ".wav".
std::string soundFileName(const std::string& name);
// A short 16-bit mono WAV tone; music names give a longer, quiet loop.
std::vector<uint8_t> makeSound(const std::string& name);

// The particle description text of a manifest name, in the "key value" lines the engine's
// particle system reads.
std::string particleDescription(const std::string& name);

}  // namespace assetgen
