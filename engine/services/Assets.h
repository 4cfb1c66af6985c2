// The asset catalog: every picture, sound, font and particle description the code names, from
// assets/manifest.tsv, with the picture sizes in design units; and the generated pack on disk
// (or real art with the same names) for file paths and pixel read-back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

enum class AssetKind { Picture, Sound, Font, Particle };

// "picture", "sound", "font", "particle".
const char* assetKindName(AssetKind kind);

class AssetCatalog {
  public:
    static AssetCatalog& instance();

    struct Entry {
        AssetKind kind = AssetKind::Picture;
        std::string name;
        Size size;  // pictures only
    };

    // The size of a picture the catalog doesn't know.
    static constexpr Size kPlaceholderSize{64.f, 64.f};

    // Reads the manifest: one asset a line, tab-separated "kind name width height" (sizes for
    // pictures only), '#' comment lines and blank lines. Bad rows are logged and skipped.
    // Replaces what was loaded before. False when the file can't be read.
    bool loadManifest(const std::string& path);
    // The folder of the asset pack (pictures as PNG under their names, sounds as WAV under the
    // same stem, particle descriptions, fonts).
    void setPackDir(const std::string& dir);
    const std::string& packDir() const { return packDir_; }
    // Loads defaultManifestPath() and uses defaultPackDir().
    bool loadDefaults();

    bool knows(const std::string& name) const;
    std::optional<AssetKind> kindOf(const std::string& name) const;
    // The design size of a picture. A name that is not a picture of the manifest logs one
    // warning (once per name), is recorded in missing() and gets kPlaceholderSize.
    Size pictureSize(const std::string& name);
    // The colour of the picture at p, in design units from its lower-left corner (edges
    // included), read from the pack's PNG scaled to the design size. nullopt outside the picture,
    // for a name the catalog doesn't know, or when the pack has no readable PNG for it.
    std::optional<Color4B> pixelAt(const std::string& name, Vec2 p);
    // The file of an asset in the pack, or empty when the name is unknown or the pack lacks it.
    // A sound falls back to the WAV of the same stem.
    std::string pathFor(const std::string& name) const;
    // Records a name the game asked for; one that the manifest lacks is logged once and lands in
    // missing().
    void noteUse(const std::string& name);
    const std::set<std::string>& missing() const { return missing_; }
    void clearMissing() { missing_.clear(); }

    // The names of one kind, in manifest order.
    std::vector<std::string> names(AssetKind kind) const;
    const std::vector<Entry>& entries() const { return entries_; }

    static std::string defaultManifestPath();
    static std::string defaultPackDir();

    AssetCatalog(const AssetCatalog&) = delete;
    AssetCatalog& operator=(const AssetCatalog&) = delete;

  private:
    AssetCatalog();

    struct Decoded {
        bool ok = false;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    void noteMissing(const std::string& name, const char* what);
    const Decoded& decoded(const std::string& name);

    std::vector<Entry> entries_;
    std::map<std::string, size_t> byName_;
    std::string packDir_;
    std::set<std::string> missing_;
    std::set<std::string> warned_;
    std::map<std::string, Decoded> pixels_;
};

}  // namespace eng
