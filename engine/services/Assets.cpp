/*
 * Turns a tab-separated manifest into an in-memory catalog, and goes to the pack folder on disk
 * only for file paths and pixels. Loading fills a vector in manifest order and a map from name to
 * vector index, through which the lookups by name go. A pixel read passes from that map to a file
 * path and then to a decoded image, cached by name until the manifest is reloaded or the folder is
 * set. Names that a picture lookup or a noted use can't find are collected in a set that outlives
 * reloads, while the record of warnings starts afresh with each manifest.
 */
#include "engine/services/Assets.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace eng {

namespace fs = std::filesystem;

namespace {

// Tabs are left alone because they separate the fields. The carriage return is there for files
// with CRLF line ends, where getline leaves it on the last field.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \r");
    return s.substr(b, e - b + 1);
}

std::optional<AssetKind> parseKind(const std::string& s) {
    if (s == "picture") return AssetKind::Picture;
    if (s == "sound") return AssetKind::Sound;
    if (s == "font") return AssetKind::Font;
    if (s == "particle") return AssetKind::Particle;
    return std::nullopt;
}

// A positive, finite number and nothing else.
bool parseSize(const std::string& s, float& out) {
    if (s.empty()) return false;
    // strtod reports overflow through errno but doesn't clear it on success, so a stale error
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The end pointer must reach the end of the text: "64px" stops after 64 and is refused. strtod
    // also accepts "inf" and "nan", which isfinite turns away. The limit itself, 1e6, passes.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || v <= 0.0 || v > 1e6) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool isFile(const std::string& p) {
    // With an error_code the check doesn't throw on a file system error; a path that can't be
    // examined counts as no file.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

const char* assetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return "picture";
        case AssetKind::Sound:
            return "sound";
        case AssetKind::Font:
            return "font";
        case AssetKind::Particle:
            return "particle";
    }
    // Reached only by a value outside the enumerators.
    return "picture";
}

AssetCatalog& AssetCatalog::instance() {
    static AssetCatalog catalog;
    return catalog;
}

AssetCatalog::AssetCatalog() : packDir_(defaultPackDir()) {}

bool AssetCatalog::loadManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        logf(LogLevel::Error, "asset manifest %s can't be read", path.c_str());
        return false;
    }
    // Cleared only once the file is open, so a manifest that can't be read leaves the previous
    // catalog in place. The index map and the vector must be emptied together, since one holds
    // positions in the other.
    entries_.clear();
    byName_.clear();
    pixels_.clear();
    warned_.clear();

    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so each warning carries the number of the row being read.
    auto bad = [&](const char* why) {
        logf(LogLevel::Warning, "asset manifest %s:%d: %s; row skipped", path.c_str(), lineNo, why);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;

        std::vector<std::string> fields;
        std::stringstream row(line);
        std::string field;
        while (std::getline(row, field, '\t')) fields.push_back(trim(field));
        while (!fields.empty() && fields.back().empty()) fields.pop_back();

        // A line of nothing but tabs gets past the blank-line test, yet has no fields left once
        // the empty ones at the end are dropped. Those drops also let a sound row with trailing
        // tabs count as two fields.
        std::optional<AssetKind> kind = fields.empty() ? std::nullopt : parseKind(fields[0]);
        if (!kind) {
            bad("unknown kind (picture, sound, font or particle)");
            continue;
        }
        if (fields.size() < 2 || fields[1].empty()) {
            bad("no name");
            continue;
        }
        Entry e;
        e.kind = *kind;
        e.name = fields[1];
        if (e.kind == AssetKind::Picture) {
            if (fields.size() != 4 || !parseSize(fields[2], e.size.width) ||
                !parseSize(fields[3], e.size.height)) {
                bad("a picture needs a positive width and height");
                continue;
            }
        } else if (fields.size() > 2) {
            bad("only pictures have a size");
            continue;
        }
        // The first row of a name wins. A row refused by the checks above doesn't reserve its
        // name, so a later correct one is still accepted.
        if (byName_.count(e.name)) {
            bad("the name is listed twice");
            continue;
        }
        // Must come before the push: the current size is the index the entry is about to get, and
        // the move may empty e.name.
        byName_[e.name] = entries_.size();
        entries_.push_back(std::move(e));
    }
    return true;
}

void AssetCatalog::setPackDir(const std::string& dir) {
    packDir_ = dir;
    // The cache is keyed by name alone, so images from the old folder would otherwise be served
    // for the new one.
    pixels_.clear();
}

bool AssetCatalog::loadDefaults() {
    // The folder changes even when the manifest then fails to load.
    setPackDir(defaultPackDir());
    return loadManifest(defaultManifestPath());
}

bool AssetCatalog::knows(const std::string& name) const {
    return byName_.count(name) != 0;
}

std::optional<AssetKind> AssetCatalog::kindOf(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return std::nullopt;
    return entries_[it->second].kind;
}

void AssetCatalog::noteMissing(const std::string& name, const char* what) {
    // Inserted on each call, so a name asked for again after clearMissing() is listed again,
    // though without a second warning.
    missing_.insert(name);
    if (warned_.insert(name).second) {
        logf(LogLevel::Warning, "asset \"%s\" is not in the manifest%s", name.c_str(), what);
    }
}

Size AssetCatalog::pictureSize(const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end() || entries_[it->second].kind != AssetKind::Picture) {
        noteMissing(name, " as a picture; using a placeholder");
        return kPlaceholderSize;
    }
    return entries_[it->second].size;
}

void AssetCatalog::noteUse(const std::string& name) {
    if (!knows(name)) noteMissing(name, "");
}

std::string AssetCatalog::pathFor(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end() || packDir_.empty()) return {};
    std::string p = packDir_ + "/" + name;
    if (isFile(p)) return p;
    if (entries_[it->second].kind == AssetKind::Sound) {
        // The listed file is preferred; when it is absent, "jump.mp3" is looked for as "jump.wav".
        fs::path stem = fs::path(p);
        stem.replace_extension(".wav");
        if (isFile(stem.string())) return stem.string();
    }
    return {};
}

// Failures are cached too, with ok false, so a missing or broken PNG isn't tried again on each
// pixel read. The returned reference stays valid while other pictures are added, but not after the
// cache is cleared.
const AssetCatalog::Decoded& AssetCatalog::decoded(const std::string& name) {
    auto it = pixels_.find(name);
    if (it != pixels_.end()) return it->second;
    Decoded d;
    std::string p = pathFor(name);
    if (!p.empty()) {
        int w = 0, h = 0, n = 0;
        // The 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
        unsigned char* data = stbi_load(p.c_str(), &w, &h, &n, 4);
        if (data && w > 0 && h > 0) {
            d.ok = true;
            d.width = w;
            d.height = h;
            d.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        } else {
            logf(LogLevel::Warning, "picture %s can't be decoded: %s", p.c_str(),
                 stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        }
        stbi_image_free(data);
    }
    return pixels_.emplace(name, std::move(d)).first->second;
}

std::optional<Color4B> AssetCatalog::pixelAt(const std::string& name, Vec2 p) {
    auto it = byName_.find(name);
    if (it == byName_.end() || entries_[it->second].kind != AssetKind::Picture) {
        noteMissing(name, " as a picture; using a placeholder");
        return std::nullopt;
    }
    Size size = entries_[it->second].size;
    // NaN fails every comparison and lands outside.
    if (!(p.x >= 0.f && p.x <= size.width && p.y >= 0.f && p.y <= size.height)) {
        return std::nullopt;
    }
    const Decoded& d = decoded(name);
    if (!d.ok) return std::nullopt;
    // Rows of the PNG run from the top; design y runs up from the bottom.
    int col = static_cast<int>(std::floor(p.x / size.width * static_cast<float>(d.width)));
    // With a design height of 50 and 100 PNG rows, y = 10 gives (50 - 10) / 50 * 100 = row 80.
    int row = static_cast<int>(
        std::floor((size.height - p.y) / size.height * static_cast<float>(d.height)));
    // The right and bottom edges count as inside, but x equal to the width gives a column one past
    // the last, and y = 0 does the same for the row. The clamp folds both onto the last pixel.
    col = std::clamp(col, 0, d.width - 1);
    row = std::clamp(row, 0, d.height - 1);
    const uint8_t* px = &d.rgba[(static_cast<size_t>(row) * static_cast<size_t>(d.width) +
                                 static_cast<size_t>(col)) *
                                4];
    return Color4B{px[0], px[1], px[2], px[3]};
}

std::vector<std::string> AssetCatalog::names(AssetKind kind) const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) {
        if (e.kind == kind) out.push_back(e.name);
    }
    return out;
}

std::string AssetCatalog::defaultManifestPath() {
    return TILECOVE_SOURCE_DIR "/assets/manifest.tsv";
}

std::string AssetCatalog::defaultPackDir() {
    const char* dir = std::getenv("TILECOVE_ASSET_DIR");
    // A variable that is set but empty counts as unset.
    if (dir && *dir) return dir;
    return TILECOVE_BINARY_DIR "/assets";
}

}  // namespace eng
