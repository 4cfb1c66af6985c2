// The asset manifest: every asset the game names, one tab-separated row each
// (kind, name, width, height; sizes only for pictures, in design units).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

enum class Kind { Picture, Sound, Font, Particle };

struct Entry {
    Kind kind = Kind::Picture;
    std::string name;
    int width = 0;  // pictures only; 0 when the manifest leaves it blank
    int height = 0;
    int line = 0;  // manifest line, for messages
};

struct Manifest {
    std::vector<Entry> entries;         // in manifest order, each (kind, name) once
    std::vector<std::string> problems;  // one line per row that was skipped or corrected
};

// Parses manifest text. Rows that can't be used are skipped with a problem line; a later row
// repeating a name keeps the first one.
Manifest parseManifest(const std::string& text);

// True when `name` is a plain relative file name that stays inside the output folder.
bool isSafeAssetName(const std::string& name);

// Default size of a picture whose manifest row gives none.
constexpr int kDefaultPictureSize = 64;
// Largest side a generated picture may have.
constexpr int kMaxPictureSide = 8192;

}  // namespace assetgen
