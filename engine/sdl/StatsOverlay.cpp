/*
 * Averages frame timings and shows them as text on a translucent panel. record() updates the
 * figures; draw() formats them into text_, lets stb_easy_font turn that into quads in vertices_,
 * converts the quads to rects_ and fills them over the panel.
 */
#include "engine/sdl/StatsOverlay.h"

#include <algorithm>
#include <cstdio>

#include <stb/stb_easy_font.h>

namespace eng::sdl {

namespace {

constexpr float kScale = 2.f;
constexpr double kSmoothing = 0.1;  // share of the newest frame in the running average

// Must match stb_easy_font's 16-byte vertex, because draw() casts the raw buffer to this type.
struct FontVertex {
    float x, y, z;
    unsigned char c[4];
};

}  // namespace

StatsOverlay::StatsOverlay() {
    // Room for 1024 quads of four 16-byte vertices.
    vertices_.resize(64 * 1024);
    rects_.reserve(2048);
}

void StatsOverlay::record(double frameMs, double updateMs, double drawMs, int nodes,
                          int drawCalls) {
    // The first frame seeds the averages, which would otherwise climb slowly from 0. Later, an
    // average of 16 ms and a new frame of 26 ms give 17 ms.
    if (first_) {
        frameMs_ = frameMs;
        updateMs_ = updateMs;
        drawMs_ = drawMs;
        first_ = false;
    } else {
        frameMs_ += (frameMs - frameMs_) * kSmoothing;
        updateMs_ += (updateMs - updateMs_) * kSmoothing;
        drawMs_ += (drawMs - drawMs_) * kSmoothing;
    }
    nodes_ = nodes;
    drawCalls_ = drawCalls;
}

int StatsOverlay::draw(SDL_Renderer* renderer) {
    std::snprintf(
        text_, sizeof text_,
        "frame  %6.2f ms (%5.1f fps)\nupdate %6.2f ms\ndraw   %6.2f ms\nnodes  %6d\ndraw calls %d",
        frameMs_, frameMs_ > 0 ? 1000.0 / frameMs_ : 0.0, updateMs_, drawMs_, nodes_, drawCalls_);
    // Tested after the formatting, so text() is current even while the panel is hidden.
    if (!visible_) return 0;
    int quads = stb_easy_font_print(0, 0, text_, nullptr, vertices_.data(),
                                    static_cast<int>(vertices_.size()));
    rects_.clear();
    const auto* v = reinterpret_cast<const FontVertex*>(vertices_.data());
    const float ox = 8.f + 6.f, oy = 8.f + 6.f;
    for (int q = 0; q < quads; ++q) {
        // Corners 0 and 2 lie opposite each other, which is enough to rebuild the upright
        // rectangle.
        const FontVertex* k = v + q * 4;
        float x0 = std::min(k[0].x, k[2].x), x1 = std::max(k[0].x, k[2].x);
        float y0 = std::min(k[0].y, k[2].y), y1 = std::max(k[0].y, k[2].y);
        rects_.push_back(
            {ox + x0 * kScale, oy + y0 * kScale, (x1 - x0) * kScale, (y1 - y0) * kScale});
    }
    float w = static_cast<float>(stb_easy_font_width(text_)) * kScale + 12.f;
    float h = static_cast<float>(stb_easy_font_height(text_)) * kScale + 12.f;
    SDL_FRect panel{8.f, 8.f, w, h};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 170);
    SDL_RenderFillRectF(renderer, &panel);
    SDL_SetRenderDrawColor(renderer, 120, 255, 140, 255);
    SDL_RenderFillRectsF(renderer, rects_.data(), static_cast<int>(rects_.size()));
    return 2;
}

}  // namespace eng::sdl
