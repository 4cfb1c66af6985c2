// TrueType fonts and the textures of labels.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {
class Label;
}

namespace eng::sdl {

// The free font that stands in for a font file the asset pack lacks.
inline constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontCache {
  public:
    explicit FontCache(std::string packDir);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font the code names, from the asset pack, else the fallback font (one log line per
    // name). nullptr only when neither can be opened.
    TTF_Font* get(const std::string& name, int pixelSize);
    // The file a font name resolves to (the pack's file or the fallback).
    std::string resolve(const std::string& name) const;
    static std::string resolve(const std::string& packDir, const std::string& name);
    bool isOpen() const { return ttfStarted_; }

  private:
    std::string packDir_;
    bool ttfStarted_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // by file and size
    std::map<std::string, std::string> files_;                // name -> file
};

// Rendered label texts, one texture per label, made again only when something it shows
// changes (text, font, size, box, alignment, colours, outline, a letter's colour or opacity).
class LabelTextures {
  public:
    LabelTextures(SDL_Renderer* renderer, FontCache& fonts);
    ~LabelTextures();
    LabelTextures(const LabelTextures&) = delete;
    LabelTextures& operator=(const LabelTextures&) = delete;

    struct Result {
        SDL_Texture* texture = nullptr;  // nullptr: nothing to draw
        int width = 0, height = 0;       // pixels
        float pixelsPerUnit = 1.f;       // the scale it was rendered at
        // The part of the texture the letters (and their outline) cover: pixels, right and
        // bottom exclusive; empty when every letter is invisible.
        int inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;
    };
    // `pixelsPerUnit`: window pixels per design unit of the label's font size.
    Result get(const Label& label, float pixelsPerUnit, uint64_t frame);
    // Forgets textures of labels not drawn since `frame` - `keepFrames`.
    void evict(uint64_t frame, uint64_t keepFrames = 120);
    size_t size() const { return entries_.size(); }
    size_t renders() const { return renders_; }

  private:
    struct Entry {
        uint64_t key = 0;
        Result result;
        uint64_t lastUsed = 0;
    };
    Result render(const Label& label, int pixelSize, float ppu);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::unordered_map<const Label*, Entry> entries_;
    std::vector<const Label*> scratch_;
    size_t renders_ = 0;
};

// The font pixel size used for a wanted size: sizes come in steps, so that a label whose scale
// is animated is not rendered again every frame.
int quantizedFontSize(float pixels);

}  // namespace eng::sdl
