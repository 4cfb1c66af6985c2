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
    : renderer_(renderer), smooth_(smooth) {}

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& [name, t] : pictures_) {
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
    Texture t;
    // ARGB8888 is the window's own layout on the software renderer, where it takes the fast
    // blending path; the accelerated renderers take it as it is.
    t.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t.texture) {
        logf(LogLevel::Error, "texture %dx%d can't be made: %s", w, h, SDL_GetError());
        return t;
    }
    std::vector<unsigned char> argb(static_cast<size_t>(w) * h * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, SDL_PIXELFORMAT_ARGB8888,
                      argb.data(), w * 4);
    SDL_UpdateTexture(t.texture, nullptr, argb.data(), w * 4);
    t.opaque = true;
    for (size_t i = 3; i < argb.size() && t.opaque; i += 4) t.opaque = rgba[i] == 255;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    t.width = w;
    t.height = h;
    t.designWidth = static_cast<float>(w);
    t.designHeight = static_cast<float>(h);
    return t;
}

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
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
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
    if (!white_.texture) {
        unsigned char px[4] = {255, 255, 255, 255};
        white_ = fromPixels(px, 1, 1);
    }
    return white_;
}

}  // namespace eng::sdl
