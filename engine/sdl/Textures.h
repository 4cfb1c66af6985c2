// Textures of the pictures, one per picture name, loaded on first use and kept; on the software
// renderer also tinted copies of them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // pixels
    int height = 0;
    // The picture's size in design units (its manifest size; the pixel size when unknown).
    float designWidth = 0.f;
    float designHeight = 0.f;
    // Every pixel fully opaque: drawn at full opacity and upright it is copied, not blended
    // (the software renderer copies a backdrop several times faster than it blends one).
    bool opaque = false;
};

class TextureCache {
  public:
    // `smooth`: linear filtering when scaled (the software renderer draws faster without).
    TextureCache(SDL_Renderer* renderer, bool smooth);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture's texture; a picture the pack lacks or can't decode gets the placeholder
    // (logged once per name).
    const Texture& picture(const std::string& name);
    // A checkered magenta square for pictures that are missing.
    const Texture& placeholder();
    // A soft round dot for particles.
    const Texture& dot();
    // A 1x1 white texture (coloured quads through the textured path).
    const Texture& white();
    size_t size() const { return pictures_.size(); }
    size_t missingCount() const { return missing_; }
    void clear();

    // The software renderer blends a picture drawn with a tint or below full opacity several
    // times slower than a plain one. tinted() gives a copy of the picture `t` with the tint
    // (r, g, b) and the opacity `a` multiplied into its pixels, drawn plain at the same cost as
    // the picture itself. A copy is made the second frame the same tint is asked for, so a fade
    // (a new opacity every frame) makes none; until then, on other renderers and for textures
    // that are no picture of this cache the answer is null. `frame` numbers the frame.
    const Texture* tinted(const Texture& t, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                          uint64_t frame);
    // The pixels (ARGB, straight alpha, rows of its width) of a picture's texture or of a
    // tinted copy; null on other renderers and for other textures.
    const std::vector<uint32_t>* pixelsOf(const SDL_Texture* texture) const {
        auto it = pixels_.find(const_cast<SDL_Texture*>(texture));
        return it == pixels_.end() ? nullptr : &it->second;
    }
    // The tinted copies kept now.
    size_t tintedCount() const { return tintedMade_; }
    // At most this many tints are remembered, and the copies kept hold at most this many
    // pixels together; beyond, the least recently drawn go.
    static constexpr size_t kMaxTinted = 512;
    static constexpr size_t kMaxTintedPixels = size_t{8} << 20;

  private:
    Texture fromPixels(const unsigned char* rgba, int w, int h);
    Texture fromArgb(const std::vector<uint32_t>& argb, int w, int h);
    // Drops the least recently drawn tints (none drawn this frame) until `entries` more tints
    // and `pixels` more pixels of copies fit; false when they can't.
    bool makeRoomForTinted(size_t entries, size_t pixels, uint64_t frame);

    struct TintKey {
        SDL_Texture* source;
        uint32_t tint;  // r, g, b, a
        bool operator==(const TintKey& o) const { return source == o.source && tint == o.tint; }
    };
    struct TintKeyHash {
        size_t operator()(const TintKey& k) const {
            return std::hash<const void*>()(k.source) ^ (std::hash<uint32_t>()(k.tint) * 31);
        }
    };
    struct Tinted {
        Texture texture;  // none until made
        uint64_t firstAsked = 0;
        uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    bool smooth_;
    bool software_ = false;
    std::unordered_map<std::string, Texture> pictures_;
    Texture placeholder_, dot_, white_;
    size_t missing_ = 0;
    // The pixels of each picture and tinted copy (ARGB), kept on the software renderer for the
    // tinted copies and for drawing them without SDL.
    std::unordered_map<SDL_Texture*, std::vector<uint32_t>> pixels_;
    std::unordered_map<TintKey, Tinted, TintKeyHash> tinted_;
    size_t tintedPixels_ = 0;
    size_t tintedMade_ = 0;
};

}  // namespace eng::sdl
