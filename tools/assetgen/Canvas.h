// A small RGBA raster for the generated art: anti-aliased shapes from signed distances,
// boxes, and text in a tiny built-in bitmap font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;  // 0..1, straight alpha
};

Rgba hsv(float hueDeg, float sat, float val, float alpha = 1.f);
Rgba mix(Rgba a, Rgba b, float t);
Rgba shade(Rgba c, float factor);  // factor < 1 darkens, > 1 lightens (towards white)
float luminance(Rgba c);

class Canvas {
  public:
    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    // Blends colour c over pixel (x, y) with coverage 0..1; out-of-range pixels are ignored.
    void blend(int x, int y, Rgba c, float coverage);
    void fill(Rgba c);  // replaces every pixel
    // Axis-aligned box with fractional edges (pixel units, y down).
    void fillBox(float x0, float y0, float x1, float y1, Rgba c);

    // Fills the shape whose signed distance (pixels, negative inside) `sdf(x, y)` returns,
    // over the pixels of the box [x0, x1) x [y0, y1); the outermost `border` pixels take
    // the border colour; `paint(x, y)` gives the inside colour.
    template <class Sdf, class Paint>
    void fillShape(Sdf sdf, Paint paint, Rgba border, float borderWidth, int x0 = 0, int y0 = 0,
                   int x1 = -1, int y1 = -1);

    // 8-bit RGBA rows, top row first. Every pixel that is drawn at all keeps a red value of at
    // least `minRed`: the game's pixel tests treat a drawn pixel without red as empty.
    std::vector<uint8_t> rgba8(uint8_t minRed = 8) const;

  private:
    int w_, h_;
    std::vector<Rgba> px_;
};

template <class Sdf, class Paint>
void Canvas::fillShape(Sdf sdf, Paint paint, Rgba border, float borderWidth, int x0, int y0, int x1,
                       int y1) {
    if (x1 < 0) x1 = w_;
    if (y1 < 0) y1 = h_;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > w_) x1 = w_;
    if (y1 > h_) y1 = h_;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = sdf(px, py);
            float cov = 0.5f - d;
            if (cov <= 0.f) continue;
            if (cov > 1.f) cov = 1.f;
            Rgba c = paint(px, py);
            if (borderWidth > 0.f) {
                float t = -d - borderWidth + 0.5f;  // 0 at the border's inner edge
                t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
                c = mix(border, c, t);
            }
            blend(x, y, c, cov);
        }
    }
}

// Signed distances (pixels, negative inside).
float sdRoundBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius);
float sdCircle(float x, float y, float cx, float cy, float radius);
// Closed polygon, points as x0, y0, x1, y1, ...
float sdPolygon(float x, float y, const std::vector<float>& pts);

// Regular and star polygons around (cx, cy); the first point is straight up.
std::vector<float> regularPolygon(float cx, float cy, float radius, int sides, float turnDeg = 0.f);
std::vector<float> starPolygon(float cx, float cy, float outer, float inner, int points);

// Text in the built-in bitmap font: one text unit is one pixel at scale 1; a line is about
// 7 units high above its baseline offset.
float textWidth(const std::string& text);  // at scale 1
constexpr float kTextLineHeight = 10.f;    // line advance at scale 1
constexpr float kTextCapHeight = 7.f;      // visible height of capitals at scale 1
// Draws text with its top-left corner at (x, y).
void drawText(Canvas& canvas, const std::string& text, float x, float y, float scale, Rgba colour);
// Same, with a one-step outline of `outline` colour around every stroke.
void drawTextOutlined(Canvas& canvas, const std::string& text, float x, float y, float scale,
                      Rgba colour, Rgba outline);

}  // namespace assetgen
