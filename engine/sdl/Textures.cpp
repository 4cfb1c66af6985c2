/*
 * Turns picture names into SDL textures and keeps them until clear(). picture() finds and decodes
 * the file and passes the bytes through fromPixels() and fromArgb(), which also build the
 * placeholder, dot and white textures. On a software renderer the ARGB pixels and their runs are
 * kept as well, keyed by texture pointer, and copy() makes tinted, scaled versions from them.
 * makeRoomForCopies() keeps those within the entry and pixel limits, dropping the longest unused
 * first.
 */
#include "engine/sdl/Textures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/services/Assets.h"
#include "engine/services/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace eng::sdl {

TextureCache::TextureCache(SDL_Renderer* renderer, bool smooth)
    : renderer_(renderer), smooth_(smooth) {
    SDL_RendererInfo info{};
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Has to run while the SDL_Renderer still exists, because SDL frees a renderer's textures together
// with it.
TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    copies_.clear();
    copyPixels_ = 0;
    copiesMade_ = 0;
    pixels_.clear();
    runs_.clear();
    for (auto& [name, t] : pictures_) {
        // Missing pictures share the placeholder's SDL texture, so it is skipped here and
        // destroyed once in the loop below.
        if (t.texture && t.texture != placeholder_.texture) SDL_DestroyTexture(t.texture);
    }
    pictures_.clear();
    for (Texture* t : {&placeholder_, &dot_, &white_}) {
        if (t->texture) SDL_DestroyTexture(t->texture);
        *t = {};
    }
    missing_ = 0;
}

Texture TextureCache::fromPixels(const unsigned char* rgba, int w, int h) {
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < argb.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        // Bytes R, G, B, A are packed as 0xAARRGGBB: 255, 128, 0, 255 becomes 0xffff8000.
        argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    Texture t = fromArgb(argb, w, h);
    if (t.texture && software_) {
        // Has to read argb before the next statement moves it away.
        runs_.emplace(t.texture, PixelRuns::Of(argb.data(), t.width, t.height));
        pixels_.emplace(t.texture, std::move(argb));
    }
    return t;
}

Texture TextureCache::fromArgb(const std::vector<uint32_t>& argb, int w, int h) {
    Texture t;
    // ARGB8888 is the window's own layout on the software renderer, where it takes the fast
    // blending path; the accelerated renderers take it as it is.
    t.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t.texture) {
        logf(LogLevel::Error, "texture %dx%d can't be made: %s", w, h, SDL_GetError());
        return t;
    }
    SDL_UpdateTexture(t.texture, nullptr, argb.data(), w * 4);
    // With alpha in the top byte, a pixel reaches 0xff000000 exactly when its alpha is 255.
    t.opaque = std::all_of(argb.begin(), argb.end(), [](uint32_t p) { return p >= 0xff000000u; });
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    t.width = w;
    t.height = h;
    t.designWidth = static_cast<float>(w);
    t.designHeight = static_cast<float>(h);
    return t;
}

// The returned pointer holds for the rest of the frame: map elements don't move when others are
// added, and a copy used in this frame is not evicted. clear() ends it.
const TextureCache::Copy* TextureCache::copy(const Texture& t, uint8_t r, uint8_t g, uint8_t b,
                                             uint8_t a, int w, int h, uint64_t frame) {
    // The key packs width and height into 16 bits each (100 x 50 gives 0x00640032), hence the
    // 0xffff limit.
    if (!software_ || !t.texture || w <= 0 || h <= 0 || w > 0xffff || h > 0xffff) return nullptr;
    auto source = pixels_.find(t.texture);
    if (source == pixels_.end()) return nullptr;
    CopyKey key{t.texture, (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | a,
                (static_cast<uint32_t>(w) << 16) | static_cast<uint32_t>(h)};
    auto it = copies_.find(key);
    if (it == copies_.end()) {
        // First asked: remembered, made if it is asked again in a later frame.
        if (!makeRoomForCopies(1, 0, frame)) return nullptr;
        Copy asked;
        asked.firstAsked = asked.lastUsed = frame;
        copies_.emplace(key, std::move(asked));
        return nullptr;
    }
    Copy& c = it->second;
    // Set before makeRoomForCopies() runs below, which passes over entries used in the current
    // frame.
    c.lastUsed = frame;
    if (c.made) return &c;
    // Several draws within one frame count as a single request.
    if (c.firstAsked == frame) return nullptr;
    size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    // Making room never drops this copy: it was asked for in this frame.
    if (!makeRoomForCopies(0, pixels, frame)) return nullptr;
    const std::vector<uint32_t>& from = source->second;
    c.pixels.resize(pixels);
    c.width = w;
    c.height = h;
    // Nearest-neighbour as SDL scales: destination pixel i takes source pixel
    // (step / 2 + i * step) >> 16, step = (source size << 16) / destination size.
    uint32_t stepX = (static_cast<uint32_t>(t.width) << 16) / static_cast<uint32_t>(w);
    uint32_t stepY = (static_cast<uint32_t>(t.height) << 16) / static_cast<uint32_t>(h);
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        // Shrinking 4 rows to 2 gives step 131072 and half step 65536, so rows 1 and 3 are taken;
        // growing 2 to 4 takes 0, 0, 1, 1.
        size_t sy = (stepY / 2 + static_cast<uint32_t>(y) * stepY) >> 16;
        const uint32_t* row = from.data() + sy * static_cast<size_t>(t.width);
        uint32_t* out = c.pixels.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[(stepX / 2 + static_cast<uint32_t>(x) * stepX) >> 16];
            // The same products the renderer's own tinting takes: each channel times its
            // factor / 255.
            uint32_t pa = (p >> 24) * a / 255, pr = ((p >> 16) & 0xff) * r / 255,
                     pg = ((p >> 8) & 0xff) * g / 255, pb = (p & 0xff) * b / 255;
            // The divisions round down: a channel of 200 with factor 128 is 25600 / 255, stored as
            // 100.
            out[x] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
            opaque = opaque && pa == 255;
        }
    }
    c.opaque = opaque;
    if (!opaque) c.runs = PixelRuns::Of(c.pixels.data(), w, h);
    c.made = true;
    copyPixels_ += pixels;
    ++copiesMade_;
    return &c;
}

bool TextureCache::makeRoomForCopies(size_t entries, size_t pixels, uint64_t frame) {
    // Without this test, a request too big for the limit would evict the older copies and still
    // fail.
    if (pixels > kMaxCopyPixels) return false;
    while (copies_.size() + entries > kMaxCopies || copyPixels_ + pixels > kMaxCopyPixels) {
        auto oldest = copies_.end();
        for (auto it = copies_.begin(); it != copies_.end(); ++it) {
            if (it->second.lastUsed >= frame) continue;
            if (oldest == copies_.end() || it->second.lastUsed < oldest->second.lastUsed)
                oldest = it;
        }
        if (oldest == copies_.end()) return false;
        Copy& c = oldest->second;
        // An entry that was only asked for holds no pixels, so dropping it lowers just the entry
        // count and the loop may have to go on.
        if (c.made) {
            copyPixels_ -= static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
            --copiesMade_;
        }
        copies_.erase(oldest);
    }
    return true;
}

// Results, placeholders included, are stored by name, so the disk is tried once per name until
// clear(). The reference stays valid as the map grows, since unordered_map doesn't move its
// elements.
const Texture& TextureCache::picture(const std::string& name) {
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second;
    AssetCatalog& cat = AssetCatalog::instance();
    std::string path = cat.pathFor(name);
    if (path.empty() && !name.empty()) {
        // Real art dropped into the pack without a manifest row still shows.
        std::error_code ec;
        std::filesystem::path p = std::filesystem::path(cat.packDir()) / name;
        if (std::filesystem::is_regular_file(p, ec)) path = p.string();
    }
    Texture t;
    if (!path.empty()) {
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (data && w > 0 && h > 0) {
            t = fromPixels(data, w, h);
            if (cat.kindOf(name) == AssetKind::Picture) {
                Size ds = cat.pictureSize(name);
                t.designWidth = ds.width;
                t.designHeight = ds.height;
            }
        } else
            logf(LogLevel::Warning, "picture %s can't be decoded; drawing a placeholder",
                 path.c_str());
        stbi_image_free(data);
    } else {
        logf(LogLevel::Warning, "picture \"%s\" is not in the asset pack; drawing a placeholder",
             name.c_str());
    }
    // Also reached when decoding worked but SDL could not make the texture.
    if (!t.texture) {
        ++missing_;
        t = placeholder();
    }
    return pictures_.emplace(name, t).first->second;
}

const Texture& TextureCache::placeholder() {
    if (!placeholder_.texture) {
        constexpr int n = 16;
        std::vector<unsigned char> px(n * n * 4);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                bool on = ((x / 4) + (y / 4)) % 2 == 0;
                unsigned char* p = &px[(y * n + x) * 4];
                p[0] = 255;
                p[1] = on ? 0 : 255;
                p[2] = on ? 255 : 255;
                p[3] = 255;
            }
        }
        // fromArgb() picks the scale mode from smooth_; switching it off for this one call keeps
        // the checks sharp when stretched.
        bool keep = smooth_;
        smooth_ = false;
        placeholder_ = fromPixels(px.data(), n, n);
        smooth_ = keep;
    }
    return placeholder_;
}

const Texture& TextureCache::dot() {
    if (!dot_.texture) {
        constexpr int n = 32;
        std::vector<unsigned char> px(n * n * 4);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to -1..1: column 0 lies at -0.96875, and d reaches 1 at
                // the circle's edge.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // At d = 0.5 this gives 0.25 * 1.6 = 0.4, stored as 102. The factor lifts the
                // middle above 1, and the cap below turns that into a solid core out to about d =
                // 0.21.
                float a = d >= 1 ? 0.f : (1 - d) * (1 - d) * 1.6f;
                unsigned char* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<unsigned char>(std::lround(std::min(a, 1.f) * 255));
            }
        }
        dot_ = fromPixels(px.data(), n, n);
    }
    return dot_;
}

const Texture& TextureCache::white() {
    // Built on first use; if SDL fails to make the texture, the next call tries again.
    if (!white_.texture) {
        unsigned char px[4] = {255, 255, 255, 255};
        white_ = fromPixels(px, 1, 1);
    }
    return white_;
}

}  // namespace eng::sdl
