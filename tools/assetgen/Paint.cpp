/*
 * Provides the drawing layer on top of cairo, FreeType and librsvg: colour arithmetic and
 * palettes, an owned image surface, shape and fill helpers, fitted text, SVG icons and
 * whole-surface recolouring. Shape helpers such as roundRect and star only add to the current
 * path, and the fill and stroke helpers then consume it unless told to preserve it. Fonts::draw
 * fits the text, reports it through noteCaption to the CaptionSink open on the same thread, and
 * paints it afterwards. That order matters, since the sink measures contrast from the pixels
 * already under the letters.
 */
#include "tools/assetgen/Paint.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo-ft.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

namespace assetgen {

namespace {

// One innermost sink per thread, so captions drawn on one thread don't land in a sink opened on
// another.
thread_local CaptionSink* gSink = nullptr;

constexpr double kPi = 3.14159265358979;

Rgb hex(uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

// Hue is in degrees from 0 up to 360, saturation and value follow the input's 0 to 1. Greys have
// no hue and report 0. Pure red with half blue gives (0 - 0.5) / 1 * 60 = -30, which the last step
// wraps to 330.
void rgbToHsv(Rgb c, double& h, double& s, double& v) {
    double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    v = mx;
    double d = mx - mn;
    s = mx > 0 ? d / mx : 0;
    if (d <= 1e-9) {
        h = 0;
        return;
    }
    if (mx == c.r)
        h = 60 * std::fmod((c.g - c.b) / d, 6.0);
    else if (mx == c.g)
        h = 60 * ((c.b - c.r) / d + 2);
    else
        h = 60 * ((c.r - c.g) / d + 4);
    if (h < 0) h += 360;
}

Rgb hsvToRgb(double h, double s, double v) {
    // Accepts any angle, negative or beyond a full turn, so hueShift can add degrees without
    // wrapping them.
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360;
    double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60, 2.0) - 1)), m = v - c;
    Rgb o;
    if (h < 60)
        o = {c, x, 0};
    else if (h < 120)
        o = {x, c, 0};
    else if (h < 180)
        o = {0, c, x};
    else if (h < 240)
        o = {0, x, c};
    else if (h < 300)
        o = {x, 0, c};
    else
        o = {c, 0, x};
    return {o.r + m, o.g + m, o.b + m};
}

// Applies f to every unpremultiplied colour of the surface.
template <class F>
void eachPixel(Surface& s, F f) {
    // cairo needs the flush before direct pixel access and the dirty mark after it; otherwise
    // pending drawing or cached copies may disagree with the memory.
    s.flush();
    uint32_t* px = s.pixels();
    // Walks the image as one run of pixels, which holds because ARGB32 rows are four bytes per
    // pixel without padding.
    size_t n = static_cast<size_t>(s.width()) * s.height();
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = px[i];
        uint32_t a = p >> 24;
        // Fully transparent pixels hold no colour, and dividing by their alpha would be a division
        // by zero.
        if (a == 0) continue;
        Rgb c{((p >> 16) & 0xff) / (double)a, ((p >> 8) & 0xff) / (double)a,
              (p & 0xff) / (double)a};
        c = f(c);
        auto q = [&](double v) {
            // Multiplies the colour by alpha again. The clamp lets f return values outside 0 to 1
            // and keeps each channel at or below alpha, as the premultiplied format requires: 0.5
            // at alpha 128 is stored as 64.
            return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a));
        };
        px[i] = (a << 24) | (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
    }
    s.markDirty();
}

}  // namespace

// t = 0 gives a and t = 1 gives b. Nothing is clamped, so a t outside that range extrapolates.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double amount) {
    return mix(c, {1, 1, 1}, amount);
}
Rgb darker(Rgb c, double amount) {
    return mix(c, {0, 0, 0}, amount);
}
// Greys come back unchanged, since their saturation is 0 whatever the hue.
Rgb hueShift(Rgb c, double degrees) {
    double h, s, v;
    rgbToHsv(c, h, s, v);
    return hsvToRgb(h + degrees, s, v);
}

const Palette& paletteNamed(const std::string& name) {
    // top, bottom, edge, ink, accent
    static const std::map<std::string, Palette> palettes = {
        {"sea", {hex(0x6fd3f2), hex(0x1f86c9), hex(0x0b3f6e), hex(0xffffff), hex(0xffd34d)}},
        {"deep", {hex(0x2a6fb8), hex(0x0d2f66), hex(0x061a3a), hex(0xffffff), hex(0x59e0d0)}},
        {"coral", {hex(0xffa07a), hex(0xf0566a), hex(0x8c1c3a), hex(0xffffff), hex(0xffe08a)}},
        {"gold", {hex(0xffe27a), hex(0xf5a623), hex(0x8a4b0b), hex(0x6b3206), hex(0xfff4c2)}},
        {"green", {hex(0x9be86a), hex(0x3fae3a), hex(0x1d5e1f), hex(0xffffff), hex(0xfff17a)}},
        {"red", {hex(0xff8a7a), hex(0xe0343a), hex(0x7a1118), hex(0xffffff), hex(0xffd34d)}},
        {"purple", {hex(0xc9a0ff), hex(0x7b4bd6), hex(0x3a1c7a), hex(0xffffff), hex(0xffd6f5)}},
        {"cream", {hex(0xfffaf0), hex(0xf3e2c3), hex(0xa0764a), hex(0x7a4a22), hex(0x4fb3e8)}},
        {"wood", {hex(0xe0a86a), hex(0xa8672e), hex(0x5a3311), hex(0xfff4e0), hex(0xffd34d)}},
        {"night", {hex(0x3b3f7a), hex(0x161a3a), hex(0x0a0c20), hex(0xffffff), hex(0xffd34d)}},
        {"grey", {hex(0xd8dde3), hex(0x8d98a5), hex(0x3f4852), hex(0xffffff), hex(0xffffff)}},
        {"pink", {hex(0xffc2e2), hex(0xf06fb0), hex(0x8a1f5c), hex(0xffffff), hex(0xfff17a)}},
        {"teal", {hex(0x8ff0d8), hex(0x1fb3a0), hex(0x0b5a52), hex(0xffffff), hex(0xffe08a)}},
        {"orange", {hex(0xffc46b), hex(0xf57c1f), hex(0x7a3508), hex(0xffffff), hex(0xfff0b0)}},
        {"sky", {hex(0xbfe9ff), hex(0x5ab8f0), hex(0x1d5a8a), hex(0xffffff), hex(0x7ccf5a)}},
        {"black", {hex(0x05060a), hex(0x05060a), hex(0x000000), hex(0xffffff), hex(0xffffff)}},
    };
    auto it = palettes.find(name);
    // An unknown name gets the "sea" palette, not an error. The reference points into the static
    // map and stays valid for the rest of the run.
    return it == palettes.end() ? palettes.at("sea") : it->second;
}

Surface::Surface(int w, int h) : w_(w), h_(h) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
}

Surface::~Surface() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Each value is a native-endian word with alpha in the top byte, then red, green and blue,
// premultiplied by alpha. Call flush() before reading or writing here and markDirty() after
// writing.
uint32_t* Surface::pixels() {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
}
void Surface::flush() {
    cairo_surface_flush(surface_);
}
void Surface::markDirty() {
    cairo_surface_mark_dirty(surface_);
}

void setRgb(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is limited to half the shorter side, so an oversized one gives a pill shape and
    // not crossing arcs.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Starts a fresh sub-path; without it the first arc would be joined by a line to whatever
    // point was current.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The colours run only along y, from y0 to y1, and the end colours continue beyond them. With
// preserve the path stays for a following stroke, as chromeBox uses it.
void linearFill(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool preserve) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // The context holds its own reference to the pattern, so ours can go at once.
    cairo_pattern_destroy(g);
}

void radialFill(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, bool preserve) {
    // The radius is at least 1, so a zero or negative one can't produce a degenerate gradient.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(1.0, r));
    cairo_pattern_add_color_stop_rgb(g, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(g, 1, outer.r, outer.g, outer.b);
    cairo_set_source(cr, g);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Paints a shadow of the current path and leaves that path in place, so the caller can fill the
// shape itself next.
void softShadow(cairo_t* cr, double dx, double dy, double alpha, double spread) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, dx, dy);
    // cairo fixes path points in device space as they are added, so the copy is appended after the
    // translation in order to move with it.
    cairo_append_path(cr, path);
    int steps = std::max(1, static_cast<int>(std::ceil(spread)));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Strokes overlap from wide to narrow, so the dark builds up towards the shape. With spread 3
    // and alpha 0.3, widths 6, 4 and 2 are each painted at alpha 0.1.
    for (int i = steps; i >= 1; --i) {
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
        cairo_set_line_width(cr, 2.0 * i);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
    // cairo_restore doesn't bring a path back, because the path is not part of the saved state. It
    // has to be rebuilt here under the original transform.
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

void strokeWith(cairo_t* cr, Rgb c, double width, double alpha, bool preserve) {
    setRgb(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (preserve)
        cairo_stroke_preserve(cr);
    else
        cairo_stroke(cr);
}

// A white sheen over the upper half of the box, fading to nothing at mid height. It paints with
// its own path, so any current path is lost.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double alpha) {
    cairo_save(cr);
    roundRect(cr, x, y, w, h * 0.5, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void chromeBox(cairo_t* cr, double x, double y, double w, double h, double r, const Palette& p,
               bool shadow) {
    double m = std::min(w, h);
    double bw = std::clamp(m * 0.06, 1.5, 7.0);
    // The foot's depth is taken out of the body's height, so box and foot together stay within h.
    // For 200 x 100 with a shadow, edge and drop are both 6 and the body is 94 high.
    double drop = shadow ? std::clamp(m * 0.06, 1.0, 8.0) : 0;
    // The body stands on its darker foot, which reads as depth.
    double bodyH = h - drop;
    if (shadow) {
        roundRect(cr, x + bw / 2, y + drop + bw / 2, w - bw, bodyH - bw, r);
        setRgb(cr, darker(p.bottom, 0.45));
        cairo_fill(cr);
    }
    // A stroke lies half on each side of its path, so insetting by half the edge width keeps the
    // outer half inside the box.
    roundRect(cr, x + bw / 2, y + bw / 2, w - bw, bodyH - bw, r);
    linearFill(cr, y, y + bodyH, p.top, p.bottom, true);
    strokeWith(cr, p.edge, bw);
    double in = bw * 1.6;
    // Small boxes skip the inner line and sheen, for which the insets leave too little room. With
    // an edge of 6 the inset is 9.6, so both sides must exceed 38.4.
    if (w > 4 * in && bodyH > 4 * in) {
        roundRect(cr, x + in, y + in, w - 2 * in, bodyH - 2 * in, std::max(0.0, r - in));
        strokeWith(cr, lighter(p.top, 0.5), std::max(1.0, bw * 0.4), 0.55);
        gloss(cr, x + in, y + in, w - 2 * in, bodyH - 2 * in, std::max(0.0, r - in), 0.45);
    }
}

void chromeDisc(cairo_t* cr, double cx, double cy, double r, const Palette& p, bool shadow) {
    double bw = std::clamp(r * 0.1, 1.5, 6.0);
    double drop = shadow ? std::clamp(r * 0.08, 1.0, 6.0) : 0;
    // Shrinks and lifts the disc so that edge and foot stay inside radius r. For r = 50 with a
    // shadow, the edge is 5, the drop 4 and rr 45.5; the top of the stroke lands exactly 50 above
    // cy.
    double rr = r - bw / 2 - drop / 2;
    double y = cy - drop / 2;
    if (shadow) {
        cairo_arc(cr, cx, y + drop, rr, 0, 2 * kPi);
        setRgb(cr, darker(p.bottom, 0.45));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, y, rr, 0, 2 * kPi);
    linearFill(cr, y - rr, y + rr, p.top, p.bottom, true);
    strokeWith(cr, p.edge, bw);
    cairo_save(cr);
    cairo_scale(cr, 1, 1);
    // A little less than the upper half circle; closing it with a chord makes the cap-shaped
    // highlight.
    cairo_arc(cr, cx, y - rr * 0.38, rr * 0.62, kPi * 1.05, kPi * 1.95);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - rr, 0, y - rr * 0.2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Adds the outline only; the caller fills or strokes it. Corners alternate between the outer and
// inner radius, starting with an outer one at the given angle. As y grows downwards, -90 degrees
// points that corner up.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotationDegrees) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = (rotationDegrees + i * 180.0 / points) * kPi / 180;
        double rad = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + std::cos(a) * rad, cy + std::sin(a) * rad);
    }
    cairo_close_path(cr);
}

Fonts::~Fonts() {
    // Released from the top down: the cairo face uses the FreeType face, which belongs to the
    // library. The checks cover an object whose load() failed or never ran.
    if (cairoFace_) cairo_font_face_destroy(cairoFace_);
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool Fonts::load(const std::string& file) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return false;
    // Stored as soon as it exists, as is the face below, so the destructor frees it even when a
    // later step fails.
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0) return false;
    face_ = face;
    cairoFace_ = cairo_ft_font_face_create_for_ft_face(face, 0);
    return cairo_font_face_status(cairoFace_) == CAIRO_STATUS_SUCCESS;
}

// Without a loaded face the text falls back to the system's bold sans-serif, so drawing still
// works after a failed load().
void Fonts::select(cairo_t* cr) {
    if (cairoFace_)
        cairo_set_font_face(cr, cairoFace_);
    else
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
}

namespace {
// Widens [x0, x1] x [y0, y1] (device space) by the user-space box (a0, b0)-(a1, b1) as drawn.
void growByDeviceBox(cairo_t* cr, double a0, double b0, double a1, double b1, double& x0,
                     double& y0, double& x1, double& y1) {
    // All four corners are transformed, because under a rotation any of them may become the
    // outermost.
    const double xs[2] = {a0, a1}, ys[2] = {b0, b1};
    for (double px : xs)
        for (double py : ys) {
            double dx = px, dy = py;
            cairo_user_to_device(cr, &dx, &dy);
            x0 = std::min(x0, dx);
            x1 = std::max(x1, dx);
            y0 = std::min(y0, dy);
            y1 = std::max(y1, dy);
        }
}

// Notes the box the letters of `lines` will take (their outline included) in the open caption
// sink, before they are painted, so the ground under them is the picture's own.
template <class WidthOf>
void noteCaption(cairo_t* cr, const std::string& text, const std::vector<std::string>& lines,
                 double cx, double cy, double size, double outline, const Fonts::Style& style,
                 WidthOf widthOf) {
    if (!CaptionSink::open()) return;
    // The line height and vertical start must match those in draw(), or the noted box would not
    // lie where the letters are painted.
    double lineH = size * 1.12;
    double y = cy - lines.size() * lineH / 2 + lineH / 2;
    cairo_text_extents_t ex;
    cairo_text_extents(cr, "H", &ex);
    // Starts inside out, so the first box replaces it whole. If no line has ink it stays inverted,
    // and the test before the mark is built returns without a note.
    double inkX0 = 1e9, inkY0 = 1e9, inkX1 = -1e9, inkY1 = -1e9;
    for (const std::string& l : lines) {
        // y_bearing of "H" is negative, its height above the baseline. With a bearing of -20 and a
        // line centre of 50, the baseline is 60 and the capitals span 40 to 60.
        double baseline = y - ex.y_bearing / 2;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - widthOf(l) / 2, baseline);
        cairo_text_path(cr, l.c_str());
        double a0, b0, a1, b1;
        cairo_path_extents(cr, &a0, &b0, &a1, &b1);
        if (a1 > a0 && b1 > b0) {
            double pad = outline / 2;
            growByDeviceBox(cr, a0 - pad, b0 - pad, a1 + pad, b1 + pad, inkX0, inkY0, inkX1, inkY1);
        }
        y += lineH;
    }
    cairo_new_path(cr);
    {
        // A picture that shows only a share of its caption (a piece of a title) carries that
        // share.
        double a0, b0, a1, b1;
        cairo_clip_extents(cr, &a0, &b0, &a1, &b1);
        double cx0 = 1e9, cy0 = 1e9, cx1 = -1e9, cy1 = -1e9;
        growByDeviceBox(cr, a0, b0, a1, b1, cx0, cy0, cx1, cy1);
        inkX0 = std::max(inkX0, cx0);
        inkY0 = std::max(inkY0, cy0);
        inkX1 = std::min(inkX1, cx1);
        inkY1 = std::min(inkY1, cy1);
    }
    if (!(inkX1 > inkX0) || !(inkY1 > inkY0)) return;
    CaptionMark m;
    m.text = text;
    m.x0 = inkX0;
    m.y0 = inkY0;
    m.x1 = inkX1;
    m.y1 = inkY1;
    double ux = 1, uy = 0;
    // The length of a transformed unit step is the scale from user space to pixels, so under a
    // scale of 2 a size of 30 is noted as 60.
    cairo_user_to_device_distance(cr, &ux, &uy);
    double scale = std::hypot(ux, uy);
    m.size = size * scale;
    m.fill = mix(style.fill, style.fill2, 0.5);
    m.outline = style.outline;
    // Only the outer half of the stroke shows beyond the letter, and the 0.2 limit is the one
    // draw() uses to skip the outline.
    m.outlinePx = outline > 0.2 ? outline / 2 * scale : 0;
    CaptionSink::note(cr, m);
}
}  // namespace

void Fonts::draw(cairo_t* cr, const std::string& text, double cx, double cy, double boxW,
                 double boxH, double maxSize, const Style& style) {
    if (text.empty() || boxW < 2 || boxH < 2) return;
    // One face serves draw() and boundaries(), and both hold this lock throughout. The mutex is
    // not recursive, so neither may call the other.
    std::lock_guard<std::mutex> lock(mutex_);
    cairo_save(cr);
    select(cr);
    cairo_font_options_t* opts = cairo_font_options_create();
    // Without hinting, text widths scale smoothly with the size, which the search by small steps
    // below relies on.
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, opts);
    cairo_font_options_destroy(opts);

    std::vector<std::string> paragraphs;
    {
        std::stringstream ss(text);
        std::string p;
        while (std::getline(ss, p, '\n')) paragraphs.push_back(p);
    }
    auto widthOf = [&](const std::string& s) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        return e.x_advance;
    };
    std::vector<std::string> lines;
    double size = std::max(4.0, maxSize);
    // Shrinks by 7 percent and wraps anew until everything fits: 40, 37.2, 34.6 and so on. The
    // search ends at the first size under 6 even when the text is still too big, so long captions
    // may overflow the box but the loop terminates.
    for (;; size *= 0.93) {
        cairo_set_font_size(cr, size);
        double outline = size * style.outlineRatio * 2;
        double usable = boxW - outline;
        lines.clear();
        bool fits = true;
        for (const std::string& para : paragraphs) {
            std::stringstream words(para);
            std::string word, line;
            while (words >> word) {
                std::string joined = line.empty() ? word : line + " " + word;
                // A single word wider than the box still gets its line instead of being cut; the
                // width check below then forces a smaller size.
                if (widthOf(joined) <= usable || line.empty()) {
                    line = joined;
                } else {
                    lines.push_back(line);
                    line = word;
                }
            }
            // A paragraph without words adds an empty line, so a blank line in the caption keeps
            // its height.
            lines.push_back(line);
        }
        for (const std::string& l : lines) fits = fits && widthOf(l) <= usable;
        double total = lines.size() * size * 1.12 + outline;
        if ((fits && total <= boxH) || size < 6) break;
    }
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double lineH = size * 1.12;
    double total = lines.size() * lineH;
    // y is the centre of the current line, and the block of lines is centred on cy.
    double y = cy - total / 2 + lineH / 2;
    double outline = size * style.outlineRatio * 2;
    noteCaption(cr, text, lines, cx, cy, size, outline, style, widthOf);
    for (const std::string& l : lines) {
        double w = widthOf(l);
        // Centre the line on its cap height.
        cairo_text_extents_t ex;
        cairo_text_extents(cr, "H", &ex);
        double baseline = y - ex.y_bearing / 2;
        double x = cx - w / 2;
        cairo_new_path(cr);
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, l.c_str());
        if (style.shadow) {
            cairo_save(cr);
            cairo_translate(cr, 0, size * 0.07 + outline * 0.3);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
            cairo_set_line_width(cr, outline);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
            cairo_fill_preserve(cr);
            cairo_restore(cr);
        }
        // The outline goes first and the fill covers its inner half, so the letters keep their
        // full weight. The path must survive the stroke for that fill.
        if (outline > 0.2) strokeWith(cr, style.outline, outline, 1.0, true);
        // The gradient runs from cap height to baseline, so descenders take the second fill
        // colour.
        linearFill(cr, baseline + ex.y_bearing, baseline, style.fill, style.fill2);
        y += lineH;
    }
    cairo_restore(cr);
}

namespace {
double linear(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(Rgb c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
}  // namespace

// The contrast ratio of WCAG, from relative luminance. The order of the colours doesn't matter:
// equal ones give 1, black and white give 1.05 / 0.05 = 21.
double contrastRatio(Rgb a, Rgb b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Sinks nest: the new one takes over and its destructor puts the previous one back. They must
// therefore end in reverse order, on the thread that opened them. The surface is kept as a bare
// pointer and has to stay alive while captions are noted.
CaptionSink::CaptionSink(cairo_surface_t* target) : target_(target), previous_(gSink) {
    gSink = this;
}

CaptionSink::~CaptionSink() {
    gSink = previous_;
}

bool CaptionSink::open() {
    return gSink != nullptr;
}

void CaptionSink::note(cairo_t* cr, CaptionMark m) {
    CaptionSink* sink = gSink;
    // Captions drawn on another surface, such as a scratch layer, are ignored, since their
    // coordinates would not fit this target.
    if (!sink || cairo_get_target(cr) != sink->target_) return;
    cairo_surface_t* s = sink->target_;
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    // The box is rounded outwards to whole pixels and cut to the surface, so the loops below stay
    // within the image.
    int x0 = std::max(0, static_cast<int>(std::floor(m.x0)));
    int y0 = std::max(0, static_cast<int>(std::floor(m.y0)));
    int x1 = std::min(w, static_cast<int>(std::ceil(m.x1)));
    int y1 = std::min(h, static_cast<int>(std::ceil(m.y1)));
    std::vector<double> ratios;
    int all = 0;
    for (int y = y0; data && y < y1; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = x0; x < x1; ++x) {
            ++all;
            uint32_t p = row[x];
            double a = (p >> 24) / 255.0;
            // Pixels less than half opaque count towards the area but give no ratio, so
            // groundShare tells how much of the caption has solid ground.
            if (a < 0.5) continue;
            Rgb c{((p >> 16) & 0xff) / 255.0 / a, ((p >> 8) & 0xff) / 255.0 / a,
                  (p & 0xff) / 255.0 / a};
            ratios.push_back(contrastRatio(m.fill, c));
        }
    }
    m.groundShare = all > 0 ? static_cast<double>(ratios.size()) / all : 0;
    if (!ratios.empty()) {
        // Takes the value a fifth of the way up from the lowest contrast, so a few stray pixels
        // don't decide it. Of 50 ratios it is the one at index 10, and nth_element finds it
        // without a full sort.
        size_t k = ratios.size() / 5;
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(k), ratios.end());
        m.groundContrast = ratios[k];
    }
    sink->marks_.push_back(std::move(m));
}

// Gives the x offset after each prefix of the text at its fitted size, starting with the empty
// prefix, so there are text.size() + 1 values. Positions count bytes, not characters. The text is
// treated as one line and never wrapped.
std::vector<double> Fonts::boundaries(cairo_t* cr, const std::string& text, double boxW,
                                      double boxH, double maxSize, const Style& style) {
    std::lock_guard<std::mutex> lock(mutex_);
    cairo_save(cr);
    select(cr);
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, opts);
    cairo_font_options_destroy(opts);
    auto widthOf = [&](const std::string& s) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        return e.x_advance;
    };
    // The same size search as draw() for a line that fits.
    double size = std::max(4.0, maxSize);
    // The start size, the shrink factor, the line height and the lower limit repeat those of
    // draw(); change them together, or the offsets stop matching the painted letters.
    for (;; size *= 0.93) {
        cairo_set_font_size(cr, size);
        double outline = size * style.outlineRatio * 2;
        if ((widthOf(text) <= boxW - outline && size * 1.12 + outline <= boxH) || size < 6) break;
    }
    std::vector<double> out;
    for (size_t i = 0; i <= text.size(); ++i) out.push_back(widthOf(text.substr(0, i)));
    cairo_restore(cr);
    return out;
}

bool Icons::available(const std::string& code) const {
    std::error_code ec;
    // The error_code overload doesn't throw, so a missing folder or unreadable path simply counts
    // as not available.
    return !code.empty() && std::filesystem::is_regular_file(dir_ + "/" + code + ".svg", ec);
}

bool Icons::draw(cairo_t* cr, const std::string& code, double x, double y, double w,
                 double h) const {
    if (!available(code)) return false;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file((dir_ + "/" + code + ".svg").c_str(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return false;
    }
    // The icon gets the largest square that fits, centred: in a 100 x 60 box it is 60 wide and
    // starts 20 from the left.
    double side = std::min(w, h);
    RsvgRectangle viewport{x + (w - side) / 2, y + (h - side) / 2, side, side};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    g_object_unref(handle);
    return ok;
}

// amount blends from the original at 0 to the warm grey at 1, and darken is then applied to the
// blended colour.
void desaturate(Surface& s, double amount, double darken) {
    eachPixel(s, [&](Rgb c) {
        double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
        Rgb grey{l, l * 0.96, l * 0.88};  // a touch of sepia: old and worn
        return darker(mix(c, grey, amount), darken);
    });
}

void hueRotate(Surface& s, double degrees) {
    eachPixel(s, [&](Rgb c) { return hueShift(c, degrees); });
}

void tintTowards(Surface& s, Rgb colour, double amount) {
    eachPixel(s, [&](Rgb c) {
        double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
        // The target colour is scaled by the pixel's brightness, so light and dark areas stay
        // apart: brightness 0.5 gives 0.8 of the colour. Bright pixels may exceed 1 here, which
        // eachPixel clamps.
        return mix(c, {colour.r * l * 1.6, colour.g * l * 1.6, colour.b * l * 1.6}, amount);
    });
}

// Raises red from 0 to 1 in each pixel that isn't fully transparent. Alpha is at least 1 there, so
// the premultiplied value stays valid. A recolouring run afterwards can round red back to 0, so
// this pass belongs after those.
void keepRed(Surface& s) {
    s.flush();
    uint32_t* px = s.pixels();
    size_t n = static_cast<size_t>(s.width()) * s.height();
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = px[i];
        if ((p >> 24) != 0 && ((p >> 16) & 0xff) == 0) px[i] = p | (1u << 16);
    }
    s.markDirty();
}

}  // namespace assetgen
