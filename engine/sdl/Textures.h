// Textures of the pictures, one per picture name, loaded on first use and kept; on the software
// renderer also tinted and scaled copies of them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sdl/PixelBlend.h"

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

    // A copy of a picture made for the software renderer, which blends a picture drawn with a
    // tint or below full opacity several times slower than a plain one, and a scaled one
    // slower still: the tint (r, g, b), the opacity and the size it is drawn at are in its
    // pixels, so it is blended at its own size into the window's pixels.
    struct Copy {
        std::vector<uint32_t> pixels;  // ARGB, straight alpha, rows of `width`
        int width = 0, height = 0;
        bool opaque = false;
        PixelRuns runs;  // where its rows are clear, opaque or neither
        uint64_t firstAsked = 0;
        uint64_t lastUsed = 0;
        bool made = false;
    };
    // The copy of the picture `t` with the tint (r, g, b) and the opacity `a` at `w` x `h`
    // pixels, scaled nearest-neighbour with the very sampling of SDL's software renderer. A
    // copy is made the second frame the same one is asked for, so a fade or a zoom (a new
    // opacity or size every frame) makes none; until then, on other renderers and for textures
    // that are no picture of this cache the answer is null. `frame` numbers the frame.
    const Copy* copy(const Texture& t, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int w, int h,
                     uint64_t frame);
    // The pixels (ARGB, straight alpha, rows of its width) of a picture's texture; null on
    // other renderers and for other textures.
    const std::vector<uint32_t>* pixelsOf(const SDL_Texture* texture) const {
        auto it = pixels_.find(const_cast<SDL_Texture*>(texture));
        return it == pixels_.end() ? nullptr : &it->second;
    }
    // Where the rows of a picture's pixels are clear, opaque or neither; null as for pixelsOf.
    const PixelRuns* runsOf(const SDL_Texture* texture) const {
        auto it = runs_.find(const_cast<SDL_Texture*>(texture));
        return it == runs_.end() ? nullptr : &it->second;
    }
    // The copies kept now.
    size_t copyCount() const { return copiesMade_; }
    // At most this many copies are remembered (made or asked for once), and those made hold at
    // most this many pixels together; beyond, the least recently drawn go.
    static constexpr size_t kMaxCopies = 512;
    static constexpr size_t kMaxCopyPixels = size_t{16} << 20;

  private:
    Texture fromPixels(const unsigned char* rgba, int w, int h);
    Texture fromArgb(const std::vector<uint32_t>& argb, int w, int h);
    // Drops the least recently drawn copies (none drawn this frame) until `entries` more copies
    // and `pixels` more pixels fit; false when they can't.
    bool makeRoomForCopies(size_t entries, size_t pixels, uint64_t frame);

    struct CopyKey {
        SDL_Texture* source;
        uint32_t tint;  // r, g, b, a
        uint32_t size;  // width, height
        bool operator==(const CopyKey& o) const {
            return source == o.source && tint == o.tint && size == o.size;
        }
    };
    struct CopyKeyHash {
        size_t operator()(const CopyKey& k) const {
            return std::hash<const void*>()(k.source) ^ (std::hash<uint32_t>()(k.tint) * 31) ^
                   (std::hash<uint32_t>()(k.size) * 131);
        }
    };

    SDL_Renderer* renderer_;
    bool smooth_;
    bool software_ = false;
    std::unordered_map<std::string, Texture> pictures_;
    Texture placeholder_, dot_, white_;
    size_t missing_ = 0;
    // The pixels of each picture (ARGB), kept on the software renderer for the copies and for
    // drawing without SDL.
    std::unordered_map<SDL_Texture*, std::vector<uint32_t>> pixels_;
    std::unordered_map<SDL_Texture*, PixelRuns> runs_;
    std::unordered_map<CopyKey, Copy, CopyKeyHash> copies_;
    size_t copyPixels_ = 0;
    size_t copiesMade_ = 0;
};

}  // namespace eng::sdl
