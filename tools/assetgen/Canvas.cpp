/*
 * Draws boxes, shapes and text into a raster of float colours and turns the result into bytes.
 * Text is broken into stroke rectangles, these go through fillBox, and fillBox, like the fillShape
 * template, hands each pixel with its coverage to blend. The distance functions and polygon
 * builders hold no state and serve as input for fillShape. Drawing order matters, since each call
 * goes over what is already there, while fill discards it. Colours keep straight alpha throughout,
 * and rounding happens only in rgba8.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_easy_font.h>

namespace assetgen {

namespace {

float clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

// The bitmap font knows printable ASCII only; anything else (UTF-8 bytes of a name, control
// characters) is drawn as '?'.
std::string printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126) c = '?';
    }
    return out;
}

// stb_easy_font writes its vertices straight into this layout, three floats and four colour bytes,
// 16 bytes in all. The fields must not be reordered or resized.
struct FontVertex {
    float x, y, z;
    unsigned char colour[4];
};

// Quads of the text at scale 1, top-left at (0, 0), as x0, y0, x1, y1 per stroke.
std::vector<float> textStrokes(const std::string& text) {
    std::string s = printable(text);
    // 80 vertices give each character room for 20 quads; the extra 16 keep the buffer from being
    // empty for an empty text. The library stops writing when the buffer is full, so too small a
    // size would cut the text off.
    std::vector<FontVertex> buf(s.size() * 80 + 16);
    int quads = stb_easy_font_print(0.f, 0.f, s.data(), nullptr, buf.data(),
                                    static_cast<int>(buf.size() * sizeof(FontVertex)));
    std::vector<float> out;
    out.reserve(static_cast<size_t>(quads) * 4);
    for (int q = 0; q < quads; ++q) {
        const FontVertex* v = &buf[static_cast<size_t>(q) * 4];
        float x0 = std::min({v[0].x, v[1].x, v[2].x, v[3].x});
        float x1 = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
        float y0 = std::min({v[0].y, v[1].y, v[2].y, v[3].y});
        float y1 = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
        out.insert(out.end(), {x0, y0, x1, y1});
    }
    return out;
}

}  // namespace

Rgba hsv(float hueDeg, float sat, float val, float alpha) {
    // fmod keeps the sign of its input, so a hue of -30 stays -30 here and the next line brings it
    // to 330.
    float h = std::fmod(hueDeg, 360.f);
    if (h < 0.f) h += 360.f;
    float c = val * sat;
    float hp = h / 60.f;
    // The middle channel rises and falls within each pair of 60 degree sectors. Hue 210 at full
    // saturation and value gives hp 3.5 and x 0.5, hence (0, 0.5, 1).
    float x = c * (1.f - std::fabs(std::fmod(hp, 2.f) - 1.f));
    float r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    float m = val - c;
    return {r + m, g + m, b + m, alpha};
}

Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, float factor) {
    if (factor <= 1.f) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    // The part above 1 is the share of the way to white: factor 1.5 takes a channel of 0.2 to 0.6,
    // and 2 or more gives white.
    float t = clamp01(factor - 1.f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

float luminance(Rgba c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The alpha of 0 is spelled out because a default Rgba is opaque black, and a new canvas must
// start transparent.
Canvas::Canvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float sa = clamp01(c.a * coverage);
    if (sa <= 0.f) return;
    Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
    // Source-over for straight alpha: the colours are weighted by alpha and divided by the
    // resulting alpha. Half-covered white on an empty pixel thus stays pure white with alpha 0.5,
    // without a dark fringe.
    float oa = sa + d.a * (1.f - sa);
    if (oa <= 0.f) return;
    d.r = (c.r * sa + d.r * d.a * (1.f - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1.f - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1.f - sa)) / oa;
    d.a = oa;
}

void Canvas::fill(Rgba c) {
    std::fill(px_.begin(), px_.end(), c);
}

void Canvas::fillBox(float x0, float y0, float x1, float y1, Rgba c) {
    int ix0 = static_cast<int>(std::floor(x0)), ix1 = static_cast<int>(std::ceil(x1));
    int iy0 = static_cast<int>(std::floor(y0)), iy1 = static_cast<int>(std::ceil(y1));
    for (int y = std::max(iy0, 0); y < std::min(iy1, h_); ++y) {
        float cy = clamp01(std::min(y + 1.f, y1) - std::max(static_cast<float>(y), y0));
        for (int x = std::max(ix0, 0); x < std::min(ix1, w_); ++x) {
            float cx = clamp01(std::min(x + 1.f, x1) - std::max(static_cast<float>(x), x0));
            blend(x, y, c, cx * cy);
        }
    }
}

std::vector<uint8_t> Canvas::rgba8(uint8_t minRed) const {
    std::vector<uint8_t> out(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& p = px_[i];
        auto q = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f)); };
        uint8_t a = q(p.a);
        uint8_t r = q(p.r);
        // The test uses the rounded alpha, so a pixel too faint to reach alpha 1 of 255 is written
        // as four zeros and not given a red value.
        if (a > 0 && r < minRed) r = minRed;
        out[i * 4 + 0] = a ? r : 0;
        out[i * 4 + 1] = a ? q(p.g) : 0;
        out[i * 4 + 2] = a ? q(p.b) : 0;
        out[i * 4 + 3] = a;
    }
    return out;
}

float sdRoundBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    // A radius above the shorter half side would make the inner box negative, so it is cut down
    // and the shape becomes a capsule or circle.
    radius = std::min({radius, halfW, halfH});
    float qx = std::fabs(x - cx) - (halfW - radius);
    float qy = std::fabs(y - cy) - (halfH - radius);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

float sdCircle(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

float sdPolygon(float x, float y, const std::vector<float>& pts) {
    size_t n = pts.size() / 2;
    // Fewer than three points enclose nothing; the huge positive distance makes fillShape skip
    // every pixel.
    if (n < 3) return 1e9f;
    auto P = [&](size_t i) { return std::pair<float, float>{pts[i * 2], pts[i * 2 + 1]}; };
    auto [v0x, v0y] = P(0);
    float d = (x - v0x) * (x - v0x) + (y - v0y) * (y - v0y);
    float s = 1.f;
    // j trails i and starts at the last point, so the closing edge is included without repeating
    // the first point in the list.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        auto [ix, iy] = P(i);
        auto [jx, jy] = P(j);
        float ex = jx - ix, ey = jy - iy;
        float wx = x - ix, wy = y - iy;
        float t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        bool c1 = y >= iy, c2 = y<jy, c3 = ex * wy> ey * wx;
        // Each edge crossed by a ray along the row flips the sign, so an odd number means inside,
        // whichever way the points run. Comparing with >= at one end and < at the other counts a
        // corner shared by two edges once.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<float> regularPolygon(float cx, float cy, float radius, int sides, float turnDeg) {
    std::vector<float> pts;
    for (int i = 0; i < sides; ++i) {
        float a = (turnDeg + 360.f * i / sides) * 3.14159265f / 180.f;
        // Sine for x and minus cosine for y put angle 0 straight up and turn clockwise, as y
        // points down.
        pts.push_back(cx + radius * std::sin(a));
        pts.push_back(cy - radius * std::cos(a));
    }
    return pts;
}

std::vector<float> starPolygon(float cx, float cy, float outer, float inner, int points) {
    std::vector<float> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        // Outer and inner points alternate at half steps: five points give ten corners, 36 degrees
        // apart.
        float a = (180.f * i / points) * 3.14159265f / 180.f;
        pts.push_back(cx + r * std::sin(a));
        pts.push_back(cy - r * std::cos(a));
    }
    return pts;
}

float textWidth(const std::string& text) {
    std::string s = printable(text);
    // The font's advance includes one unit of spacing after the last letter.
    float w = static_cast<float>(stb_easy_font_width(s.data()));
    return w > 0.f ? w - 1.f : 0.f;
}

void drawText(Canvas& canvas, const std::string& text, float x, float y, float scale, Rgba colour) {
    // Strokes are widened a little so that small labels stay legible when scaled.
    const float grow = scale >= 2.f ? 0.15f : 0.f;
    std::vector<float> q = textStrokes(text);
    for (size_t i = 0; i + 3 < q.size(); i += 4) {
        canvas.fillBox(x + (q[i] - grow) * scale, y + (q[i + 1] - grow) * scale,
                       x + (q[i + 2] + grow) * scale, y + (q[i + 3] + grow) * scale, colour);
    }
}

void drawTextOutlined(Canvas& canvas, const std::string& text, float x, float y, float scale,
                      Rgba colour, Rgba outline) {
    // The outline is at least one pixel wide and grows with the text: 1 px at scale 1, 3 px at
    // scale 5.
    float o = std::max(1.f, scale * 0.6f);
    std::vector<float> q = textStrokes(text);
    for (size_t i = 0; i + 3 < q.size(); i += 4) {
        canvas.fillBox(x + q[i] * scale - o, y + q[i + 1] * scale - o, x + q[i + 2] * scale + o,
                       y + q[i + 3] * scale + o, outline);
    }
    // The letters come after all the outline boxes; drawn stroke by stroke, the outline of one
    // stroke would cover its neighbours.
    drawText(canvas, text, x, y, scale, colour);
}

}  // namespace assetgen
