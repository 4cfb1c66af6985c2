// What the generated pack looks and sounds like. Every picture and sound is a pure function of
// its name, its size and the look data, so the pack is the same on every build.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/Looks.h"
#include "tools/assetgen/Paint.h"

namespace assetgen {

// FNV-1a of the name: the seed of every per-name variation.
uint32_t nameHash(const std::string& name);

// Everything a recipe draws with.
struct Kit {
    const LookBook& book;
    const Icons& icons;
    Fonts& fonts;
    // How many frames each frame sequence of the manifest has, by sequenceStem.
    const std::map<std::string, int>* sequences = nullptr;
};

// A frame sequence's name without its frame number ("PA_Sheep_Ani_3.png" -> "PA_Sheep_Ani_"),
// and the frame number; an empty stem for a name that is no frame of a sequence.
std::string sequenceStem(const std::string& name, int* frame = nullptr);

// Draws the picture of a manifest name onto a surface of its size.
void drawPicture(const Kit& kit, const std::string& name, Surface& out);

// A sound's file name in the pack: the name with its extension replaced by ".wav".
std::string soundFileName(const std::string& name);
// A short 16-bit mono WAV effect of the name's role (looks.tsv); music roles give a longer,
// quiet loop.
std::vector<uint8_t> makeSound(const LookBook& book, const std::string& name);
// The sound role of a name: its look's role, else one guessed from words in the name.
std::string soundRole(const LookBook& book, const std::string& name);

// The particle description text of a manifest name, in the "key value" lines the engine's
// particle system reads.
std::string particleDescription(const std::string& name);

}  // namespace assetgen
