/*
 * Walks a node tree and draws it into the window, through SDL or, with a software renderer and a
 * suitable window surface, by writing pixels straight into that surface. drawFrame clears, draws
 * the scene, the fade and the notice; drawTree looks up the surface and starts visit, which
 * carries transform, opacity and clip down to drawSelf and on to quad or fill. SDL queues its
 * commands while direct writes take effect at once, so every SDL draw sets queued_ and drawPicture
 * flushes before it writes. The clips_ stack mirrors SDL's clip rectangle for culling and direct
 * drawing.
 */
#include "engine/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/PixelBlend.h"
#include "engine/sdl/Textures.h"

namespace eng::sdl {

namespace {

constexpr float kPi = 3.14159265f;

// Only unrotated transforms pass. A quarter turn also has upright edges, but its scale sits in b
// and c, so it takes the geometry path.
bool axisAligned(const Affine& m) {
    return std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f;
}

// Scales one 8-bit value by another with 255 as one, rounding down: 128 by 128 gives 64, and 255
// leaves the other value unchanged.
uint8_t mul8(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextureCache& textures, LabelTextures& labels)
    : renderer_(renderer), textures_(textures), labels_(labels) {
    // Enough for the largest pie in drawProgress: 60 steps need 62 vertices and 180 indices.
    verts_.reserve(64);
    indices_.reserve(192);
    SDL_RendererInfo info{};
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Leaves target_ empty unless window coordinates equal surface coordinates and the pixels have the
// layout PixelBlend works on. An empty target_ sends every picture through SDL.
void SceneRenderer::findTarget() {
    target_ = {};
    // With a render target set, drawing goes to a texture, so writing to the window surface would
    // land in the wrong place.
    if (!shortcuts_ || !software_ || SDL_GetRenderTarget(renderer_)) return;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect vp{};
    SDL_RenderGetViewport(renderer_, &vp);
    // Direct writes know nothing of SDL's scale or viewport offset, so both have to be neutral.
    if (sx != 1.f || sy != 1.f || vp.x != 0 || vp.y != 0) return;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    // The stride is kept in pixels, which needs a pitch that divides by 4, and the pixels are
    // written without locking the surface.
    if (!surface || !surface->pixels || SDL_MUSTLOCK(surface) || surface->pitch % 4 != 0) return;
    const SDL_PixelFormat* f = surface->format;
    // Requires red, green and blue at bits 16, 8 and 0; the top byte may be alpha or unused.
    if (f->BytesPerPixel != 4 || f->Rmask != 0xff0000u || f->Gmask != 0xff00u ||
        f->Bmask != 0xffu || (f->Amask != 0 && f->Amask != 0xff000000u))
        return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w != surface->w || h != surface->h)
        return;
    target_ = {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, w, h};
}

// Runs the commands SDL still holds. Skipping this before a direct write would let an earlier
// queued draw land on top of a later picture.
void SceneRenderer::flushQueued() {
    if (!queued_) return;
    SDL_RenderFlush(renderer_);
    queued_ = false;
}

// Returns true when the picture is dealt with, even if no part of it is visible, and false to have
// quad draw it through SDL. Every false comes before the first pixel is written, so nothing is
// drawn twice. The caller must have checked target_.pixels and that no flip is needed.
bool SceneRenderer::drawPicture(const Texture& t, const SDL_Rect& src, const SDL_FRect& dst,
                                SDL_Color c) {
    // Sizes past what a copy may have, and places far off, are left to SDL.
    constexpr float kFar = 1e6f;
    // Phrased as a negated "all in range" so that NaN also ends up here, before the casts to int.
    if (!(dst.w < 65536.f && dst.h < 65536.f && std::fabs(dst.x) < kFar && std::fabs(dst.y) < kFar))
        return false;
    // Whole pixels as SDL takes them: each of x, y, width and height cut to an integer.
    int dx = static_cast<int>(dst.x), dy = static_cast<int>(dst.y);
    int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    if (dw <= 0 || dh <= 0) return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > t.width || src.y + src.h > t.height) return false;
    bool scaled = dw != src.w || dh != src.h;
    bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    // The top of the stack is enough, as visit has already intersected it with the clips around
    // it.
    const bool clipped = !clips_.empty() && clips_.back().on;
    const SDL_Rect clip = clipped ? clips_.back().rect : SDL_Rect{0, 0, 0, 0};
    const uint32_t* px = nullptr;
    const PixelRuns* runs = nullptr;
    int pw = 0;
    bool opaque = false;
    SDL_Rect from = src;
    // SDL blends a plain picture with its fast arithmetic and a tinted or scaled one with its
    // general one, but a plain scaled picture over the window's edge it scales first and then
    // blends as a plain one.
    bool overEdge = dx < 0 || dy < 0 || dx + dw > target_.width || dy + dh > target_.height;
    // A plain 100 x 100 picture drawn at 50 x 50 takes Divide inside the window and Shift once it
    // crosses an edge.
    BlendMath math = plain && (!scaled || overEdge) ? BlendMath::Shift : BlendMath::Divide;
    // Plain and unscaled, so the picture's own pixels serve and src may be any part of it.
    if (!scaled && plain) {
        const std::vector<uint32_t>* own = textures_.pixelsOf(t.texture);
        if (!own) return false;
        px = own->data();
        runs = textures_.runsOf(t.texture);
        pw = t.width;
        opaque = t.opaque;
    } else {
        if (scaled) {
            // Only whole pictures are scaled here, and none that the scroll view's clip cuts
            // into (SDL samples those from the clip's edge).
            if (src.x != 0 || src.y != 0 || src.w != t.width || src.h != t.height) return false;
            if (clipped && (dx < clip.x || dy < clip.y || dx + dw > clip.x + clip.w ||
                            dy + dh > clip.y + clip.h))
                return false;
        }
        // A tinted copy that is not scaled keeps the full picture size, so src still addresses the
        // same pixels in it. A scaled copy has the destination size and is read from its corner
        // instead.
        const TextureCache::Copy* copy = textures_.copy(
            t, c.r, c.g, c.b, c.a, scaled ? dw : t.width, scaled ? dh : t.height, frame_);
        if (!copy) return false;
        px = copy->pixels.data();
        runs = &copy->runs;
        pw = copy->width;
        opaque = copy->opaque;
        if (scaled) from = SDL_Rect{0, 0, dw, dh};
    }
    // Cuts the destination to the window and then to the clip; the source start below moves by the
    // same amount.
    int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
    int x1 = std::min(dx + from.w, target_.width), y1 = std::min(dy + from.h, target_.height);
    if (clipped) {
        x0 = std::max(x0, clip.x);
        y0 = std::max(y0, clip.y);
        x1 = std::min(x1, clip.x + clip.w);
        y1 = std::min(y1, clip.y + clip.h);
    }
    if (x0 >= x1 || y0 >= y1) return true;
    flushQueued();
    // With dx = -10 and from.x = 0, x0 is 0 and reading starts at column 10. As x0 >= dx and y0 >=
    // dy, the start never falls before the source part.
    const uint32_t* in =
        px + static_cast<size_t>(from.y + y0 - dy) * static_cast<size_t>(pw) + (from.x + x0 - dx);
    uint32_t* out = target_.pixels + static_cast<size_t>(y0) * target_.stride + x0;
    // Opaque pixels need no arithmetic. Otherwise the runs are used when there are some, and they
    // are indexed by the column and row in the whole picture, not in the visible part.
    if (opaque)
        CopyPixels(in, pw, out, target_.stride, x1 - x0, y1 - y0);
    else if (runs)
        BlendPixels(in, pw, out, target_.stride, x1 - x0, y1 - y0, math, *runs, from.x + x0 - dx,
                    from.y + y0 - dy);
    else
        BlendPixels(in, pw, out, target_.stride, x1 - x0, y1 - y0, math);
    return true;
}

Affine SceneRenderer::viewTransform() const {
    // Design space (y up) to window pixels (y down), as the director maps touches.
    Director& d = Director::instance();
    // Mapping the origin and one unit step along each axis gives the whole matrix. If the origin
    // lands at (0, 600) and the steps are (2, 0) and (0, -2), the point (10, 10) goes to (20,
    // 580).
    Vec2 o = d.designToWindow({0, 0});
    Vec2 x = d.designToWindow({1, 0}) - o;
    Vec2 y = d.designToWindow({0, 1}) - o;
    Affine v;
    v.a = x.x;
    v.b = x.y;
    v.c = y.x;
    v.d = y.y;
    v.tx = o.x;
    v.ty = o.y;
    return v;
}

void SceneRenderer::drawFrame(uint64_t frame) {
    // Reset once per frame, so the scene, the fade and the notification node add up in the same
    // counts.
    stats_ = {};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    queued_ = true;
    Director& d = Director::instance();
    // While a scene is fading out it is the one shown, in place of the running scene.
    Scene* scene = d.getFadingOutScene() ? d.getFadingOutScene() : d.getRunningScene();
    if (scene) drawTree(scene, frame);
    if (d.isFading()) {
        float a = std::clamp(d.getFadeOverlayAlpha(), 0.f, 1.f);
        if (a > 0.f) {
            Color3B fc = d.getFadeColor();
            SDL_SetRenderDrawColor(renderer_, fc.r, fc.g, fc.b,
                                   static_cast<Uint8>(std::lround(a * 255)));
            SDL_RenderFillRect(renderer_, nullptr);
            queued_ = true;
            ++stats_.drawCalls;
        }
    }
    // Comes after the fade, so the notice stays visible over it.
    if (Node* notice = d.getNotificationNode()) drawTree(notice, frame);
}

void SceneRenderer::drawTree(Node* root, uint64_t frame) {
    // Kept for the copy and label lookups made further down, which are passed the current frame
    // number.
    frame_ = frame;
    if (!root) return;
    // What the caller queued before shows under the tree.
    queued_ = true;
    // Looked up anew for each tree, because SDL replaces the window surface when the window
    // changes size and the old pixel pointer would then be stale.
    findTarget();
    // Starts at full opacity without cascading, so the root uses just its own opacity.
    visit(root, viewTransform(), 255, false, 0);
}

void SceneRenderer::visit(Node* n, const Affine& parent, uint8_t parentOpacity,
                          bool parentCascadeOpacity, size_t depth) {
    // Returns before the children, so hiding a node hides its whole subtree.
    if (!n->isVisible()) return;
    ++stats_.nodes;
    Affine m = parent * n->nodeToParentTransform();
    // The parent's opacity counts only if the parent cascades it: 128 under 128 gives 64 when it
    // does and stays 128 when it does not.
    uint8_t opacity = parentCascadeOpacity ? mul8(n->getOpacity(), parentOpacity) : n->getOpacity();

    // Children in drawing order: local z, then the order they were added.
    if (order_.size() <= depth) order_.resize(depth + 1);
    {
        // Each depth has its own list, so visiting children does not disturb the one being walked
        // here. The reference must not outlive this block: a deeper visit may resize order_ and
        // move the lists, which is why the loops below index order_[depth] afresh.
        std::vector<Node*>& kids = order_[depth];
        const std::vector<Node*>& children = n->getChildren();
        kids.assign(children.begin(), children.end());
        // std::sort does not keep equal elements in order, so arrival order has to be compared
        // explicitly.
        std::sort(kids.begin(), kids.end(), [](const Node* l, const Node* r) {
            if (l->getLocalZOrder() != r->getLocalZOrder())
                return l->getLocalZOrder() < r->getLocalZOrder();
            return l->getOrderOfArrival() < r->getOrderOfArrival();
        });
    }

    // A scroll view shows its children only inside its own area.
    bool clipped = false;
    if (n->kind() == Node::Kind::ScrollView && static_cast<ScrollView*>(n)->isClippingEnabled()) {
        Size s = n->getContentSize();
        // Takes the box around all four transformed corners, so a rotated scroll view clips to its
        // upright bounding box.
        Vec2 pts[4] = {m.apply({0, 0}), m.apply({s.width, 0}), m.apply({s.width, s.height}),
                       m.apply({0, s.height})};
        float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
        for (const Vec2& p : pts) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // Rounds outwards so that partly covered edge pixels are kept: 10.3 to 20.2 becomes x = 10
        // and width 11.
        SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
        r.w = std::max(0, static_cast<int>(std::ceil(x1)) - r.x);
        r.h = std::max(0, static_cast<int>(std::ceil(y1)) - r.y);
        if (!clips_.empty() && clips_.back().on) {
            SDL_Rect out;
            // Views that do not overlap get an area of zero size, so nothing inside the inner one
            // shows.
            if (!SDL_IntersectRect(&r, &clips_.back().rect, &out)) out = SDL_Rect{0, 0, 0, 0};
            r = out;
        }
        clips_.push_back({true, r});
        SDL_RenderSetClipRect(renderer_, &r);
        clipped = true;
    }

    bool cascadeOpacity = n->isCascadeOpacityEnabled();
    size_t i = 0;
    // Children with negative z go behind the node and the rest in front. The list is sorted by z,
    // so this loop stops at the first non-negative one and the second carries on from the same
    // index.
    for (; i < order_[depth].size() && order_[depth][i]->getLocalZOrder() < 0; ++i) {
        visit(order_[depth][i], m, opacity, cascadeOpacity, depth + 1);
    }
    drawSelf(n, m, opacity);
    for (; i < order_[depth].size(); ++i) {
        visit(order_[depth][i], m, opacity, cascadeOpacity, depth + 1);
    }

    if (clipped) {
        // Pops this view's clip and gives SDL the enclosing one again; siblings drawn later would
        // otherwise be cut to this area.
        clips_.pop_back();
        if (clips_.empty() || !clips_.back().on)
            SDL_RenderSetClipRect(renderer_, nullptr);
        else
            SDL_RenderSetClipRect(renderer_, &clips_.back().rect);
    }
}

void SceneRenderer::drawSelf(Node* n, const Affine& m, uint8_t opacity) {
    // Skips only the node itself. visit still goes through its children, which may be visible when
    // opacity does not cascade.
    if (opacity == 0) return;
    Node::Kind kind = n->kind();
    if (kind != Node::Kind::Sprite && kind != Node::Kind::Label && kind != Node::Kind::ColorLayer &&
        kind != Node::Kind::ProgressBar && kind != Node::Kind::Particles)
        return;
    Color3B colour = n->getDisplayedColor();
    SDL_Color c{colour.r, colour.g, colour.b, opacity};
    // Compared at the end so that a node counts once in stats_.drawn, however many draw calls it
    // made, and not at all if everything was culled.
    int before = stats_.drawCalls;
    switch (kind) {
        case Node::Kind::Sprite:
            drawSprite(*static_cast<Sprite*>(n), m, c);
            break;
        case Node::Kind::Label:
            drawLabel(*static_cast<Label*>(n), m, c);
            break;
        case Node::Kind::ColorLayer: {
            Size s = n->getContentSize();
            fill(m, 0, 0, s.width, s.height, c);
            // The observer hears of the layer even when fill has culled it, so reported items may
            // lie outside the view.
            observe(DrawnItem::What::Fill, n, m, 0, 0, s.width, s.height, c);
            break;
        }
        case Node::Kind::ProgressBar: {
            drawProgress(*static_cast<ProgressBar*>(n), m, c);
            Size s = n->getContentSize();
            observe(DrawnItem::What::Bar, n, m, 0, 0, s.width, s.height, c);
            break;
        }
        case Node::Kind::Particles:
            drawParticles(*static_cast<ParticleSystem*>(n), m, c);
            break;
        default:
            break;
    }
    if (stats_.drawCalls != before) ++stats_.drawn;
}

// True when the transformed box misses the visible area or is under a hundredth of a pixel wide or
// high. Merely touching an edge counts as outside.
bool SceneRenderer::outside(const Affine& m, float x0, float y0, float x1, float y1) const {
    Vec2 pts[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x1, y1}), m.apply({x0, y1})};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    float lx = 0, ly = 0, hx = static_cast<float>(viewW_), hy = static_cast<float>(viewH_);
    // An active clip replaces the window bounds here; the two are not combined.
    if (!clips_.empty() && clips_.back().on) {
        const SDL_Rect& r = clips_.back().rect;
        lx = static_cast<float>(r.x);
        ly = static_cast<float>(r.y);
        hx = static_cast<float>(r.x + r.w);
        hy = static_cast<float>(r.y + r.h);
    }
    // NaN transforms (a scale of NaN from a broken tween) fail the test and are not drawn.
    if (!(maxX > lx && minX < hx && maxY > ly && minY < hy)) return true;
    return maxX - minX < 0.01f || maxY - minY < 0.01f;
}

// Draws the local rectangle x0..x1, y0..y1 (y up) with the texture area sx0..sx1, sy0..sy1 in
// pixels from the top. A reversed source range means a flip. Only callers that pass `picture` can
// get the direct path or the unblended copy; labels and particles go through SDL.
void SceneRenderer::quad(SDL_Texture* tex, const Affine& m, float x0, float y0, float x1, float y1,
                         float sx0, float sy0, float sx1, float sy1, int texW, int texH,
                         SDL_Color c, const Texture* picture) {
    if (outside(m, x0, y0, x1, y1)) {
        ++stats_.culled;
        return;
    }
    if (axisAligned(m)) {
        float X0 = m.a * x0 + m.tx, X1 = m.a * x1 + m.tx;
        float Y0 = m.d * y1 + m.ty, Y1 = m.d * y0 + m.ty;  // top, bottom
        bool fh = false, fv = false;
        // Each reversal toggles the flag, so a mirrored transform on a flipped sprite cancels out
        // and draws straight.
        if (X1 < X0) std::swap(X0, X1), fh = !fh;
        if (Y1 < Y0) std::swap(Y0, Y1), fv = !fv;
        if (sx1 < sx0) std::swap(sx0, sx1), fh = !fh;
        if (sy1 < sy0) std::swap(sy0, sy1), fv = !fv;
        // Both edges are rounded, not the width, so neighbouring parts of a picture meet: 10.4 to
        // 20.6 becomes 10 to 21. At least one pixel is kept so that a thin part does not vanish.
        SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)), 0, 0};
        src.w = std::max(1, static_cast<int>(std::lround(sx1)) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(sy1)) - src.y);
        SDL_FRect dst{X0, Y0, X1 - X0, Y1 - Y0};
        bool opaque = shortcuts_ && picture && picture->opaque && c.a == 255;
        // The direct path cannot mirror, so flipped pictures stay with SDL. Here queued_ is left
        // alone because the pixels are already in the surface.
        if (shortcuts_ && picture && target_.pixels && !fh && !fv &&
            drawPicture(*picture, src, dst, c)) {
            ++stats_.drawCalls;
            return;
        }
        // These settings stay on the texture between draws, so they are set each time and not
        // assumed from the last use.
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (!fh && !fv) {
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
        } else {
            int flip = (fh ? SDL_FLIP_HORIZONTAL : 0) | (fv ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        queued_ = true;
        ++stats_.drawCalls;
        return;
    }
    // Geometry takes texture coordinates from 0 to 1. The max guards the division against an empty
    // texture size.
    float iw = 1.f / static_cast<float>(std::max(texW, 1)),
          ih = 1.f / static_cast<float>(std::max(texH, 1));
    Vec2 tl = m.apply({x0, y1}), tr = m.apply({x1, y1}), br = m.apply({x1, y0}),
         bl = m.apply({x0, y0});
    SDL_Vertex v[4] = {
        {{tl.x, tl.y}, c, {sx0 * iw, sy0 * ih}},
        {{tr.x, tr.y}, c, {sx1 * iw, sy0 * ih}},
        {{br.x, br.y}, c, {sx1 * iw, sy1 * ih}},
        {{bl.x, bl.y}, c, {sx0 * iw, sy1 * ih}},
    };
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    // The tint travels in the vertices here, so the texture's own modulation is put back to
    // neutral.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
    queued_ = true;
    ++stats_.drawCalls;
}

// Fills a local rectangle, as an SDL rectangle when it is upright and as two triangles when it is
// rotated. It never writes to the surface directly, so both branches mark the queue.
void SceneRenderer::fill(const Affine& m, float x0, float y0, float x1, float y1, SDL_Color c) {
    if (outside(m, x0, y0, x1, y1)) {
        ++stats_.culled;
        return;
    }
    if (axisAligned(m)) {
        float X0 = m.a * x0 + m.tx, X1 = m.a * x1 + m.tx;
        float Y0 = m.d * y1 + m.ty, Y1 = m.d * y0 + m.ty;
        if (X1 < X0) std::swap(X0, X1);
        if (Y1 < Y0) std::swap(Y0, Y1);
        SDL_FRect r{X0, Y0, X1 - X0, Y1 - Y0};
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &r);
        queued_ = true;
        ++stats_.drawCalls;
        return;
    }
    Vec2 tl = m.apply({x0, y1}), tr = m.apply({x1, y1}), br = m.apply({x1, y0}),
         bl = m.apply({x0, y0});
    SDL_Vertex v[4] = {{{tl.x, tl.y}, c, {0, 0}},
                       {{tr.x, tr.y}, c, {0, 0}},
                       {{br.x, br.y}, c, {0, 0}},
                       {{bl.x, bl.y}, c, {0, 0}}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    queued_ = true;
    ++stats_.drawCalls;
}

void SceneRenderer::observe(DrawnItem::What what, Node* n, const Affine& m, float x0, float y0,
                            float x1, float y1, SDL_Color c) {
    // The item and its bounding box are worked out only when someone listens.
    if (observer_) observer_(itemOf(what, n, m, x0, y0, x1, y1, c));
}

DrawnItem SceneRenderer::itemOf(DrawnItem::What what, Node* n, const Affine& m, float x0, float y0,
                                float x1, float y1, SDL_Color c) const {
    DrawnItem item;
    item.what = what;
    item.node = n;
    item.toWindow = m;
    item.colour = c;
    // The item's box is the upright one around the transformed corners, in window pixels; toWindow
    // keeps the exact placement.
    Vec2 pts[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x1, y1}), m.apply({x0, y1})};
    item.x0 = item.x1 = pts[0].x;
    item.y0 = item.y1 = pts[0].y;
    for (const Vec2& p : pts) {
        item.x0 = std::min(item.x0, p.x);
        item.x1 = std::max(item.x1, p.x);
        item.y0 = std::min(item.y0, p.y);
        item.y1 = std::max(item.y1, p.y);
    }
    return item;
}

void SceneRenderer::drawSprite(Sprite& s, const Affine& m, SDL_Color c) {
    if (s.getPicture().empty() && !s.isPlaceholder()) return;
    const Texture& t =
        s.isPlaceholder() ? textures_.placeholder() : textures_.picture(s.getPicture());
    if (!t.texture) return;
    Size cs = s.getContentSize();
    float sx0 = 0, sy0 = 0, sx1 = static_cast<float>(t.width), sy1 = static_cast<float>(t.height);
    const Rect& tr = s.getTextureRect();
    // A rect without area means the whole picture.
    if (tr.size.width > 0 && tr.size.height > 0 && t.designWidth > 0 && t.designHeight > 0 &&
        !s.isPlaceholder()) {
        // The rect is in design units from the picture's lower-left corner; rows run top-down.
        float px = t.width / t.designWidth, py = t.height / t.designHeight;
        // For a picture 100 x 50 units and 200 x 100 pixels, a rect at (10, 5) sized 30 x 20
        // covers columns 20 to 80 and, counted from the top, rows 50 to 90.
        sx0 = tr.origin.x * px;
        sx1 = (tr.origin.x + tr.size.width) * px;
        sy0 = (t.designHeight - tr.origin.y - tr.size.height) * py;
        sy1 = (t.designHeight - tr.origin.y) * py;
    }
    // Swapping the ends is all a flip takes; quad reads the reversed range as mirroring.
    if (s.isFlippedX()) std::swap(sx0, sx1);
    if (s.isFlippedY()) std::swap(sy0, sy1);
    quad(t.texture, m, 0, 0, cs.width, cs.height, sx0, sy0, sx1, sy1, t.width, t.height, c, &t);
    observe(DrawnItem::What::Picture, &s, m, 0, 0, cs.width, cs.height, c);
}

void SceneRenderer::drawLabel(Label& l, const Affine& m, SDL_Color c) {
    if (l.getString().empty()) return;
    // The length of the transformed y axis, so rotation does not change it: c = 1.2 and d = -1.6
    // give 2.
    float ppu = std::sqrt(m.c * m.c + m.d * m.d);  // window pixels per local unit, vertically
    // The negated test also rejects NaN, before the value reaches the text renderer.
    if (!(ppu > 0.01f) || ppu > 1000.f) return;
    Size cs = l.getContentSize();
    // Skip the text render for labels that are out of sight anyway.
    float margin = l.getFontSize();
    // Widened by one font size on each side, since the text may reach past the content box.
    if (outside(m, -margin, -margin, cs.width + margin, cs.height + margin)) {
        ++stats_.culled;
        return;
    }
    LabelTextures::Result r = labels_.get(l, ppu, frame_);
    if (!r.texture) return;
    // Converts back to local units by the scale the texture was made at, which is taken from the
    // result and not assumed to equal ppu: 120 pixels at 2 per unit are 60 units.
    float tw = r.width / r.pixelsPerUnit, th = r.height / r.pixelsPerUnit;
    bool boxed = l.getDimensions().width > 0 || l.getDimensions().height > 0;
    if (boxed && l.getOverflow() == TextOverflow::Shrink) {
        float k = 1.f;
        // Text of 200 x 50 in a 100 x 20 box first gets k = 0.5; its height would still be 25, so
        // k becomes 0.4 and it draws at 80 x 20. Text that fits is not enlarged.
        if (l.getDimensions().width > 0 && tw > cs.width) k = cs.width / tw;
        if (l.getDimensions().height > 0 && th * k > cs.height) k = cs.height / th;
        tw *= k;
        th *= k;
    }
    // Centred unless the label has a box; alignment is looked at only then. Local y points up, so
    // top alignment is the larger y.
    float x = (cs.width - tw) * 0.5f, y = (cs.height - th) * 0.5f;
    if (boxed) {
        if (l.getHAlign() == TextHAlign::Left)
            x = 0;
        else if (l.getHAlign() == TextHAlign::Right)
            x = cs.width - tw;
        if (l.getVAlign() == TextVAlign::Top)
            y = cs.height - th;
        else if (l.getVAlign() == TextVAlign::Bottom)
            y = 0;
    }
    if (drawLabels_)
        quad(r.texture, m, x, y, x + tw, y + th, 0, 0, static_cast<float>(r.width),
             static_cast<float>(r.height), r.width, r.height, c);
    // Reported even when label drawing is switched off. An empty ink range, as with blank text,
    // gives no item.
    if (observer_ && r.inkX1 > r.inkX0 && r.width > 0 && r.height > 0) {
        float fx = tw / static_cast<float>(r.width), fy = th / static_cast<float>(r.height);
        float lx0 = x + r.inkX0 * fx, lx1 = x + r.inkX1 * fx;
        // Ink rows count from the top while local y points up. With y = 0, th = 20 and a 40-pixel
        // texture, rows 4 to 30 span 5 to 18.
        float ly0 = y + th - r.inkY1 * fy, ly1 = y + th - r.inkY0 * fy;
        DrawnItem item = itemOf(DrawnItem::What::Text, &l, m, lx0, ly0, lx1, ly1, c);
        float k = th / (r.height / r.pixelsPerUnit);  // a shrunk label draws smaller
        Color4B tc = l.getTextColor(), oc = l.getOutlineColor();
        // The tint multiplies the text colour, but only its alpha touches the outline.
        item.textColour = {mul8(tc.r, c.r), mul8(tc.g, c.g), mul8(tc.b, c.b), mul8(tc.a, c.a)};
        item.outlineColour = {oc.r, oc.g, oc.b, mul8(oc.a, c.a)};
        item.textPixels = l.getFontSize() * ppu * k;
        item.outlinePixels = static_cast<float>(l.getOutlineWidth()) * ppu * k;
        observer_(item);
    }
}

void SceneRenderer::drawProgress(ProgressBar& p, const Affine& m, SDL_Color c) {
    const Texture& t = textures_.picture(p.getPicture());
    if (!t.texture) return;
    Size cs = p.getContentSize();
    if (cs.width <= 0 || cs.height <= 0) return;
    float pct = std::clamp(p.getPercentage() / 100.f, 0.f, 1.f);
    // Returns here so that an empty bar makes no draw call.
    if (pct <= 0.f) return;
    Vec2 mid = p.getMidpoint();
    if (p.getType() == ProgressBar::Type::Bar) {
        Vec2 rate = p.getBarChangeRate();
        // The change rate says how much each axis shrinks. A 200 x 20 bar at 25% with rate (1, 0)
        // is 50 x 20; midpoint x 0 keeps it at the left, 0.5 starts it at 75 and 1 at 150.
        float w = cs.width * (1 - rate.x * (1 - pct));
        float h = cs.height * (1 - rate.y * (1 - pct));
        float ox = std::clamp(mid.x, 0.f, 1.f) * (cs.width - w);
        float oy = std::clamp(mid.y, 0.f, 1.f) * (cs.height - h);
        // The source is cut by the same shares as the bar, so the picture is uncovered, not
        // squeezed. The rows are turned over because the texture counts from the top.
        float sx0 = ox / cs.width * t.width, sx1 = (ox + w) / cs.width * t.width;
        float sy0 = (1 - (oy + h) / cs.height) * t.height, sy1 = (1 - oy / cs.height) * t.height;
        quad(t.texture, m, ox, oy, ox + w, oy + h, sx0, sy0, sx1, sy1, t.width, t.height, c, &t);
        return;
    }
    // Radial: a pie clockwise from twelve o'clock around the midpoint.
    if (outside(m, 0, 0, cs.width, cs.height)) {
        ++stats_.culled;
        return;
    }
    Vec2 centre{mid.x * cs.width, mid.y * cs.height};
    // Goes from the centre in direction deg (0 is up, growing clockwise) to the nearest side of
    // the rectangle. Components near zero are left out to avoid dividing by them, and a negative
    // distance is held at zero.
    auto edgePoint = [&](float deg) {
        float a = deg * kPi / 180.f;
        Vec2 dir{std::sin(a), std::cos(a)};
        float tmax = 1e9f;
        if (dir.x > 1e-6f) tmax = std::min(tmax, (cs.width - centre.x) / dir.x);
        if (dir.x < -1e-6f) tmax = std::min(tmax, -centre.x / dir.x);
        if (dir.y > 1e-6f) tmax = std::min(tmax, (cs.height - centre.y) / dir.y);
        if (dir.y < -1e-6f) tmax = std::min(tmax, -centre.y / dir.y);
        return centre + dir * std::max(tmax, 0.f);
    };
    auto vertex = [&](Vec2 local) {
        Vec2 w = m.apply(local);
        SDL_Vertex v{{w.x, w.y}, c, {local.x / cs.width, 1 - local.y / cs.height}};
        return v;
    };
    verts_.clear();
    indices_.clear();
    verts_.push_back(vertex(centre));
    float sweep = pct * 360.f;
    // At most six degrees per step: a full circle takes 60, a quarter 15, and a sliver still gets
    // 2.
    int steps = std::max(2, static_cast<int>(std::ceil(sweep / 6.f)));
    for (int i = 0; i <= steps; ++i) verts_.push_back(vertex(edgePoint(sweep * i / steps)));
    // Vertex 0 is the centre and the rim occupies 1 to steps + 1, so the last triangle's i + 1 is
    // still in range.
    for (int i = 1; i <= steps; ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, 255);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, t.texture, verts_.data(), static_cast<int>(verts_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    queued_ = true;
    ++stats_.drawCalls;
}

void SceneRenderer::drawParticles(ParticleSystem& p, const Affine& m, SDL_Color c) {
    const auto& particles = p.particles();
    if (particles.empty()) return;
    const ParticleSystem::Description& d = p.description();
    // Each particle is the system's picture when it has one (its longer side the particle's
    // size), else the soft dot.
    const Texture& dot = d.texture.empty() ? textures_.dot() : textures_.picture(d.texture);
    // Also keeps the division by the longer side below from being by zero.
    if (!dot.texture || dot.width <= 0 || dot.height <= 0) return;
    const float longer = static_cast<float>(std::max(dot.width, dot.height));
    // Keeps the picture's proportions: a 64 x 32 picture on a particle of size 10 draws 10 x 5.
    const float fw = dot.width / longer, fh = dot.height / longer;
    for (const ParticleSystem::Particle& q : particles) {
        // The share of life left fades the particle: age 1 of life 4 leaves 0.75, so alpha 200
        // becomes 150 under a full tint. A life of zero gives alpha 0 and the particle is skipped.
        float left = q.life > 0 ? std::clamp(1.f - q.age / q.life, 0.f, 1.f) : 0.f;
        SDL_Color pc{mul8(d.color.r, c.r), mul8(d.color.g, c.g), mul8(d.color.b, c.b),
                     static_cast<uint8_t>(std::lround(d.color.a * left * c.a / 255.f))};
        if (pc.a == 0) continue;
        float hw = q.size * 0.5f * fw, hh = q.size * 0.5f * fh;
        // Positions are local to the system, so m moves all particles together. Each one is culled
        // and counted as a draw call of its own.
        quad(dot.texture, m, q.pos.x - hw, q.pos.y - hh, q.pos.x + hw, q.pos.y + hh, 0, 0,
             static_cast<float>(dot.width), static_cast<float>(dot.height), dot.width, dot.height,
             pc);
    }
}

}  // namespace eng::sdl
