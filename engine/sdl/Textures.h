// Textures of the pictures, one per picture name, loaded on first use and kept.
#pragma once

#include <string>
#include <unordered_map>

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

  private:
    Texture fromPixels(const unsigned char* rgba, int w, int h);

    SDL_Renderer* renderer_;
    bool smooth_;
    std::unordered_map<std::string, Texture> pictures_;
    Texture placeholder_, dot_, white_;
    size_t missing_ = 0;
};

}  // namespace eng::sdl
