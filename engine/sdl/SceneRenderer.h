// Draws the node tree into the window: sprites, labels, colour layers, progress bars,
// particles and the scroll view's clipping, with each node's transform, opacity, colour,
// visibility and z order.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Node.h"

namespace eng {
class Sprite;
class Label;
class ProgressBar;
class ParticleSystem;
}  // namespace eng

namespace eng::sdl {

class TextureCache;
class LabelTextures;
struct Texture;

// One thing a frame drew, for tools that check how a frame is laid out.
struct DrawnItem {
    enum class What { Picture, Text, Fill, Bar, Particles };
    What what = What::Picture;
    Node* node = nullptr;
    // The item's box in window pixels (y down); for text, the box its letters cover.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    SDL_Color colour{255, 255, 255, 255};  // the tint and opacity it was drawn with
    Affine toWindow;                       // the node's space to window pixels
    // Text: its colour (with the tint), the letters' size and the outline's width in window
    // pixels.
    SDL_Color textColour{255, 255, 255, 255};
    SDL_Color outlineColour{0, 0, 0, 0};
    float textPixels = 0, outlinePixels = 0;
};

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, TextureCache& textures, LabelTextures& labels);

    struct Stats {
        int nodes = 0;      // nodes visited (visible subtrees)
        int drawn = 0;      // nodes that drew something
        int culled = 0;     // drawable nodes entirely outside the window
        int drawCalls = 0;  // render calls issued
    };

    // Clears the window and draws the director's scene (during the first half of a fade, the
    // scene being left) with the fade's overlay. `frame` numbers the frame (cache ageing).
    void drawFrame(uint64_t frame);
    // Draws one tree over what is there (no clear, no overlay).
    void drawTree(Node* root, uint64_t frame);
    const Stats& stats() const { return stats_; }
    // The software renderer's shortcuts (copying opaque pictures, tinted and scaled copies of
    // pictures, upright pictures blended into the window's pixels here with SDL's own
    // arithmetic); on by default. Without them every picture takes SDL's own drawing, which
    // draws the same frame.
    void setShortcuts(bool on) { shortcuts_ = on; }
    // Called for every item drawn, in drawing order (none by default).
    void setObserver(std::function<void(const DrawnItem&)> observer) {
        observer_ = std::move(observer);
    }
    // Without labels, a frame shows what lies under its text.
    void setDrawLabels(bool on) { drawLabels_ = on; }
    // The drawing area in window pixels.
    void setViewport(int width, int height) {
        viewW_ = width;
        viewH_ = height;
    }

  private:
    struct Clip {
        bool on = false;
        SDL_Rect rect{};
    };
    void visit(Node* n, const Affine& parent, uint8_t parentOpacity, bool parentCascadeOpacity,
               size_t depth);
    void drawSelf(Node* n, const Affine& m, uint8_t opacity);
    void drawSprite(Sprite& s, const Affine& m, SDL_Color c);
    void drawLabel(Label& l, const Affine& m, SDL_Color c);
    void drawProgress(ProgressBar& p, const Affine& m, SDL_Color c);
    void drawParticles(ParticleSystem& p, const Affine& m, SDL_Color c);
    // A textured quad of the local rect (x0, y0)-(x1, y1) (y up) showing the texture's pixel
    // rect (sx0, sy0)-(sx1, sy1) (y down; reversed ranges flip). `picture`: the texture is this
    // picture of the texture cache (drawn without SDL where it can be).
    void quad(SDL_Texture* tex, const Affine& m, float x0, float y0, float x1, float y1, float sx0,
              float sy0, float sx1, float sy1, int texW, int texH, SDL_Color c,
              const Texture* picture = nullptr);
    void fill(const Affine& m, float x0, float y0, float x1, float y1, SDL_Color c);
    bool outside(const Affine& m, float x0, float y0, float x1, float y1) const;
    Affine viewTransform() const;
    // The window's pixels when the software renderer draws into them one to one (no target
    // texture, no scaling, no offset); otherwise none and every picture goes through SDL.
    void findTarget();
    // Draws the picture's pixel rect `src` at `dst` (window pixels) with the tint `c` straight
    // into the target, from the picture's pixels or from a copy tinted or scaled to `dst`;
    // false when it can't be drawn so.
    bool drawPicture(const Texture& t, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color c);
    // SDL's queued drawing is done before anything is drawn into the target.
    void flushQueued();

    void observe(DrawnItem::What what, Node* n, const Affine& m, float x0, float y0, float x1,
                 float y1, SDL_Color c);
    DrawnItem itemOf(DrawnItem::What what, Node* n, const Affine& m, float x0, float y0, float x1,
                     float y1, SDL_Color c) const;

    SDL_Renderer* renderer_;
    std::function<void(const DrawnItem&)> observer_;
    bool drawLabels_ = true;
    TextureCache& textures_;
    LabelTextures& labels_;
    Stats stats_;
    uint64_t frame_ = 0;
    bool shortcuts_ = true;
    bool software_ = false;
    struct Target {
        uint32_t* pixels = nullptr;
        int stride = 0;  // pixels
        int width = 0, height = 0;
    };
    Target target_;
    bool queued_ = false;  // SDL has drawing queued that the target doesn't show yet
    int viewW_ = 1136, viewH_ = 640;
    std::vector<std::vector<Node*>> order_;  // per depth: children in drawing order
    std::vector<Clip> clips_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace eng::sdl
