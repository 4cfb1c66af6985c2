// The picture recipes. A picture's look row names its role; the role decides the shape (chrome
// drawn with cairo, objects from the icon set) and the look's icons, palette and caption fill it
// in. Numbered names ("LCS_Title_3.png") pick their icon and caption by their last number.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "tools/assetgen/Art.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979;

// A small deterministic random stream per picture.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 1u) {}
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xffffff) / double(0x1000000);
    }
};

struct Ctx {
    const Kit& kit;
    const std::string& name;
    const Look* look;
    std::vector<int> nums;
    int index = 0;  // the last number of the name, 0 without one
    Palette pal;
    Surface& s;
    cairo_t* cr;
    double w, h;
    // The frame of a sequence (a name with "_Ani_"), 1 and up; 0 for a still picture.
    int frame = 0;
    int frames = 0;  // how many frames its sequence has, when the look knows it

    const std::string& icon(int n) const {
        static const std::string none;
        return look ? pick(look->icons, n) : none;
    }
    const std::string& icon() const { return icon(index); }
    const std::string& caption(int n) const {
        static const std::string none;
        return look ? pick(look->captions, n) : none;
    }
    const std::string& caption() const { return caption(index); }
    size_t iconCount() const { return look ? look->icons.size() : 0; }
};

Fonts::Style inkStyle(const Palette& p) {
    Fonts::Style st;
    st.fill = p.ink;
    st.fill2 = p.ink.r > 0.8 ? lighter(p.accent, 0.6) : p.ink;
    st.outline = p.edge;
    return st;
}

Fonts::Style titleStyle(const Palette& p) {
    Fonts::Style st;
    st.fill = {1, 0.98, 0.8};
    st.fill2 = p.accent;
    st.outline = p.edge;
    st.outlineRatio = 0.16;
    return st;
}

// Drawn shapes that stand where the icon set has no fitting object.
void drawnShape(Ctx& c, const std::string& shape, double x, double y, double w, double h) {
    cairo_t* cr = c.cr;
    const Palette& p = c.pal;
    cairo_save(cr);
    if (shape == "@rug") {
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, y + h / 2);
        cairo_scale(cr, w / 2, h / 2);
        cairo_arc(cr, 0, 0, 0.98, 0, 2 * kPi);
        cairo_restore(cr);
        radialFill(cr, x + w / 2, y + h / 2, w / 2, p.top, p.bottom, true);
        strokeWith(cr, p.edge, std::max(2.0, h * 0.04));
        for (double k : {0.72, 0.45}) {
            cairo_save(cr);
            cairo_translate(cr, x + w / 2, y + h / 2);
            cairo_scale(cr, w / 2 * k, h / 2 * k);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            strokeWith(cr, p.accent, std::max(2.0, h * 0.05), 0.9);
        }
    } else if (shape == "@table") {
        double top = y + h * 0.18, th = h * 0.16;
        for (double lx : {x + w * 0.16, x + w * 0.78}) {
            roundRect(cr, lx, top + th * 0.5, w * 0.06, h * 0.78 - th, 3);
            linearFill(cr, top, y + h, p.bottom, darker(p.bottom, 0.3), true);
            strokeWith(cr, p.edge, 2);
        }
        roundRect(cr, x + w * 0.04, top, w * 0.92, th, th * 0.4);
        linearFill(cr, top, top + th, p.top, p.bottom, true);
        strokeWith(cr, p.edge, std::max(2.0, h * 0.03));
    } else if (shape == "@glass") {
        roundRect(cr, x + 2, y + 2, w - 4, h - 4, std::min(w, h) * 0.18);
        cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w, y + h);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.85, 0.97, 1, 0.75);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.45, 0.78, 0.95, 0.6);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        strokeWith(cr, {0.9, 1, 1}, std::max(2.0, w * 0.05), 0.95);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (double k : {0.25, 0.45}) {
            cairo_move_to(cr, x + w * k, y + h * 0.2);
            cairo_line_to(cr, x + w * (k - 0.12), y + h * 0.45);
            strokeWith(cr, {1, 1, 1}, std::max(2.0, w * 0.06), 0.8);
        }
        cairo_move_to(cr, x + w * 0.62, y + h * 0.55);
        cairo_line_to(cr, x + w * 0.75, y + h * 0.4);
        cairo_line_to(cr, x + w * 0.8, y + h * 0.62);
        strokeWith(cr, {1, 1, 1}, std::max(1.0, w * 0.025), 0.7);
        if (c.frame >= 2 && c.look && c.look->role == "overlay") {
            // Each hit cracks the ice further: a star of cracks from the point struck, longer
            // and with more arms in each later frame.
            int arms = c.frame == 2 ? 4 : 7;
            double reach = c.frame == 2 ? 0.32 : 0.5;
            double cx = x + w * 0.56, cy = y + h * 0.48;
            Rng r(41u + static_cast<uint32_t>(c.frame));
            for (int i = 0; i < arms; ++i) {
                double a = i * 2 * kPi / arms + (r.next() - 0.5) * 0.6;
                double len = std::min(w, h) * reach * (0.7 + 0.5 * r.next());
                cairo_move_to(cr, cx, cy);
                double mx = cx + std::cos(a) * len * 0.5 + (r.next() - 0.5) * w * 0.06;
                double my = cy + std::sin(a) * len * 0.5 + (r.next() - 0.5) * h * 0.06;
                cairo_line_to(cr, mx, my);
                cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
                strokeWith(cr, {0.15, 0.35, 0.55}, std::max(1.2, w * 0.03), 0.85, true);
                strokeWith(cr, {1, 1, 1}, std::max(0.8, w * 0.012), 0.9);
            }
            if (c.frame >= 3) {
                // A chipped corner: the ice has started to come away.
                cairo_move_to(cr, x + w, y + h * 0.62);
                cairo_line_to(cr, x + w * 0.8, y + h);
                cairo_line_to(cr, x + w, y + h);
                cairo_close_path(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                cairo_fill(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            }
        }
    } else if (shape == "@curtain") {
        // A tile's curtains close over frames 1 to 5: frame 1 has them drawn back to the sides
        // (the tile shows between them), frame 5 has them shut. Other curtains hang shut.
        bool tile = c.frame > 0 && c.look && c.look->role == "overlay";
        double shut = tile ? 0.18 + 0.82 * std::clamp(c.frame - 1, 0, 4) / 4.0 : 1.0;
        double cw = w / 2 * shut;
        // On a tile the curtains hang inside the tile's rounded frame.
        double tr = std::min(w, h) * 0.18;
        if (tile) {
            roundRect(cr, x + 1, y + 1, w - 2, h - 2, tr);
            cairo_clip(cr);
        }
        for (int side = 0; side < 2; ++side) {
            double x0 = side ? x + w - cw : x;
            cairo_new_path(cr);
            cairo_move_to(cr, x0, y);
            for (int f = 0; f <= 4; ++f) {
                double fx = x0 + cw * f / 4.0;
                cairo_line_to(cr, fx, y + h * (f % 2 ? 0.96 : 1.0));
            }
            cairo_line_to(cr, x0 + cw, y);
            cairo_close_path(cr);
            cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x0 + cw, 0);
            for (int f = 0; f <= 4; ++f) {
                Rgb col = f % 2 ? darker(p.bottom, 0.25) : p.top;
                cairo_pattern_add_color_stop_rgb(g, f / 4.0, col.r, col.g, col.b);
            }
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            strokeWith(cr, p.edge, 2);
        }
        roundRect(cr, x, y, w, h * 0.14, 3);
        linearFill(cr, y, y + h * 0.14, p.accent, darker(p.accent, 0.3), true);
        strokeWith(cr, p.edge, 1.5);
        if (tile) {
            cairo_reset_clip(cr);
            roundRect(cr, x + 1, y + 1, w - 2, h - 2, tr);
            strokeWith(cr, p.edge, std::max(1.5, std::min(w, h) * 0.035));
        }
    } else if (shape == "@grass") {
        Rng r(nameHash(c.name));
        for (int i = 0; i < 16; ++i) {
            double bx = x + w * (i + 0.5) / 16 + (r.next() - 0.5) * w * 0.04;
            double bh = h * (0.45 + 0.5 * r.next());
            cairo_move_to(cr, bx - w * 0.05, y + h);
            cairo_curve_to(cr, bx - w * 0.02, y + h - bh * 0.6, bx + (r.next() - 0.5) * w * 0.15,
                           y + h - bh, bx + (r.next() - 0.5) * w * 0.1, y + h - bh);
            cairo_curve_to(cr, bx + w * 0.01, y + h - bh * 0.5, bx + w * 0.04, y + h - bh * 0.3,
                           bx + w * 0.05, y + h);
            cairo_close_path(cr);
            Rgb g = mix({0.35, 0.75, 0.2}, {0.15, 0.5, 0.12}, r.next());
            linearFill(cr, y, y + h, lighter(g, 0.3), g, true);
            strokeWith(cr, {0.08, 0.3, 0.06}, 1);
        }
    } else if (shape == "@valance") {
        // A curtain's top: a gathered pelmet with tassels along the top edge.
        double vh = h * 0.16;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y);
        cairo_line_to(cr, x + w, y + vh);
        for (int i = 12; i >= 0; --i) {
            double fx = x + w * i / 12.0;
            cairo_curve_to(cr, fx + w / 48, y + vh * 1.5, fx + w / 48, y + vh * 1.5, fx, y + vh);
        }
        cairo_close_path(cr);
        linearFill(cr, y, y + vh * 1.4, p.top, p.bottom, true);
        strokeWith(cr, p.edge, 3);
    } else if (shape == "@bunting") {
        // Strings of flags across the top.
        for (int row = 0; row < 2; ++row) {
            double y0 = y + h * (0.04 + row * 0.08);
            double sag = h * 0.05;
            cairo_move_to(cr, x, y0);
            cairo_curve_to(cr, x + w / 3, y0 + sag, x + 2 * w / 3, y0 + sag, x + w, y0);
            strokeWith(cr, {0.35, 0.25, 0.2}, 3);
            for (int i = 1; i < 18; ++i) {
                double t = i / 18.0, fx = x + w * t;
                double fy = y0 + sag * 4 * t * (1 - t) * 0.75;
                cairo_move_to(cr, fx - w / 60, fy);
                cairo_line_to(cr, fx + w / 60, fy);
                cairo_line_to(cr, fx, fy + h * 0.06);
                cairo_close_path(cr);
                const char* names[4] = {"red", "gold", "sea", "green"};
                const Palette& fp = paletteNamed(names[(i + row) % 4]);
                setRgb(cr, fp.bottom);
                cairo_fill_preserve(cr);
                strokeWith(cr, fp.edge, 1.5);
            }
        }
    } else if (shape == "@arrowdown" || shape == "@arrowup" || shape == "@arrowright") {
        // A fat pointing arrow in the palette with a dark outline and a shine along its shaft.
        cairo_translate(cr, x + w / 2, y + h / 2);
        double len = h, wid = w;
        if (shape == "@arrowright") {
            cairo_rotate(cr, -kPi / 2);
            std::swap(len, wid);
        } else if (shape == "@arrowup") {
            cairo_rotate(cr, kPi);
        }
        double lw = std::max(1.5, std::min(w, h) * 0.07);
        double l2 = len / 2 - lw, w2 = wid / 2 - lw, shaft = w2 * 0.48, head = l2 * 0.1;
        cairo_move_to(cr, -shaft, -l2);
        cairo_line_to(cr, shaft, -l2);
        cairo_line_to(cr, shaft, head);
        cairo_line_to(cr, w2, head);
        cairo_line_to(cr, 0, l2);
        cairo_line_to(cr, -w2, head);
        cairo_line_to(cr, -shaft, head);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        linearFill(cr, -l2, l2, lighter(p.top, 0.3), p.bottom, true);
        strokeWith(cr, p.edge, lw);
        cairo_rectangle(cr, -shaft * 0.55, -l2 + lw, shaft * 0.4, l2 * 0.9);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill(cr);
    } else if (shape == "@dust") {
        Rng r(nameHash(c.name) ^ 77u);
        for (int i = 0; i < 90; ++i) {
            cairo_arc(cr, x + r.next() * w, y + r.next() * h, 6 + r.next() * 22, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 0.5, 0.42, 0.3, 0.18 + 0.2 * r.next());
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Draws an icon (or a drawn shape) into the box with a soft shadow; `effect` may change the
// icon's pixels first (old items, locked cards). The icon's drawn part is fitted to the box;
// `stretch` lets the longer side of the box stretch it by up to that factor.
void paintIcon(Ctx& c, const std::string& code, double x, double y, double w, double h,
               bool shadow = true, const std::function<void(Surface&)>& effect = nullptr,
               double rotation = 0, double stretch = 1.0) {
    bool shape = !code.empty() && code[0] == '@';
    int side = std::max(1, static_cast<int>(std::ceil(std::max(w, h))));
    int tw = shape ? std::max(1, static_cast<int>(std::ceil(w))) : side;
    int th = shape ? std::max(1, static_cast<int>(std::ceil(h))) : side;
    Surface tmp(tw, th);
    bool drawn = false;
    if (shape) {
        Ctx sub{c.kit, c.name, c.look, c.nums, c.index, c.pal, tmp, tmp.cr(), w, h};
        sub.frame = c.frame;
        sub.frames = c.frames;
        drawnShape(sub, code, 0, 0, w, h);
        drawn = true;
    } else if (!code.empty()) {
        drawn = c.kit.icons.draw(tmp.cr(), code, 0, 0, side, side);
    }
    if (!drawn) {
        // The icon set is missing: a plain star in the palette keeps the picture usable.
        double r = side / 2.0 * 0.9;
        star(tmp.cr(), side / 2.0, side / 2.0, r, r * 0.5, 5);
        linearFill(tmp.cr(), side / 2.0 - r, side / 2.0 + r, c.pal.accent, c.pal.bottom, true);
        strokeWith(tmp.cr(), c.pal.edge, std::max(1.0, r * 0.08));
    }
    if (effect) effect(tmp);
    tmp.flush();
    // The drawn part's bounds.
    int bx0 = 0, by0 = 0, bx1 = tw, by1 = th;
    if (!shape) {
        bx0 = tw, by0 = th, bx1 = 0, by1 = 0;
        const uint32_t* px = tmp.pixels();
        for (int yy = 0; yy < th; ++yy)
            for (int xx = 0; xx < tw; ++xx)
                if ((px[static_cast<size_t>(yy) * tw + xx] >> 24) > 8) {
                    bx0 = std::min(bx0, xx), by0 = std::min(by0, yy);
                    bx1 = std::max(bx1, xx + 1), by1 = std::max(by1, yy + 1);
                }
        if (bx1 <= bx0) return;
    }
    double bw = bx1 - bx0, bh = by1 - by0;
    double sx = w / bw, sy = h / bh, sc = std::min(sx, sy);
    sx = std::min(sx, sc * stretch);
    sy = std::min(sy, sc * stretch);
    double dw = bw * sx, dh = bh * sy;
    double dx = x + (w - dw) / 2, dy = y + (h - dh) / 2;
    cairo_t* cr = c.cr;
    auto place = [&](double ox, double oy) {
        cairo_translate(cr, dx + ox, dy + oy);
        cairo_scale(cr, sx, sy);
        cairo_translate(cr, -bx0, -by0);
    };
    cairo_save(cr);
    if (rotation != 0) {
        cairo_translate(cr, x + w / 2, y + h / 2);
        cairo_rotate(cr, rotation * kPi / 180);
        cairo_translate(cr, -(x + w / 2), -(y + h / 2));
    }
    if (shadow) {
        double d = std::max(1.0, std::min(w, h) * 0.04);
        cairo_save(cr);
        place(d * 0.4, d);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
        cairo_mask_surface(cr, tmp.surface(), 0, 0);
        cairo_restore(cr);
    }
    place(0, 0);
    cairo_set_source_surface(cr, tmp.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Roles ---------------------------------------------------------------------------------------

void roleFill(Ctx& c) {
    setRgb(c.cr, c.pal.bottom);
    cairo_paint(c.cr);
}

void roleProbe(Ctx& c) {
    cairo_set_source_rgba(c.cr, 1, 1, 1, 0.12);
    cairo_paint(c.cr);
}

void bubbles(Ctx& c, int count, double maxR, double alpha) {
    Rng r(nameHash(c.name) ^ 0x9e3779b9u);
    for (int i = 0; i < count; ++i) {
        double bx = r.next() * c.w, by = r.next() * c.h, br = 2 + r.next() * maxR;
        cairo_arc(c.cr, bx, by, br, 0, 2 * kPi);
        cairo_set_source_rgba(c.cr, 1, 1, 1, alpha * 0.35);
        cairo_fill_preserve(c.cr);
        strokeWith(c.cr, {1, 1, 1}, std::max(1.0, br * 0.15), alpha);
        cairo_arc(c.cr, bx - br * 0.35, by - br * 0.35, br * 0.25, 0, 2 * kPi);
        cairo_set_source_rgba(c.cr, 1, 1, 1, alpha);
        cairo_fill(c.cr);
    }
}

void lightBeams(Ctx& c, int count, double alpha) {
    Rng r(nameHash(c.name) ^ 0x51ed27u);
    for (int i = 0; i < count; ++i) {
        double x0 = c.w * (0.1 + 0.8 * r.next()), spread = c.w * (0.04 + 0.05 * r.next());
        double slant = c.w * (r.next() - 0.5) * 0.4;
        cairo_move_to(c.cr, x0 - spread * 0.3, 0);
        cairo_line_to(c.cr, x0 + spread * 0.3, 0);
        cairo_line_to(c.cr, x0 + slant + spread, c.h);
        cairo_line_to(c.cr, x0 + slant - spread, c.h);
        cairo_close_path(c.cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.h);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(c.cr, g);
        cairo_fill(c.cr);
        cairo_pattern_destroy(g);
    }
}

// A full-screen backdrop: the palette's gradient, light from above, bubbles, a seabed or
// ground line with the look's icons standing on it, and the caption (a splash's name).
void roleScene(Ctx& c) {
    cairo_rectangle(c.cr, 0, 0, c.w, c.h);
    linearFill(c.cr, 0, c.h, c.pal.top, c.pal.bottom);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, 0, 0, c.w, c.h);
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(c.w * 0.5, -c.h * 0.1, 0, c.w * 0.5, -c.h * 0.1, c.h * 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(c.cr, glow);
    cairo_fill(c.cr);
    cairo_pattern_destroy(glow);
    cairo_restore(c.cr);
    lightBeams(c, 6, 0.12);
    bubbles(c, static_cast<int>(c.w * c.h / 40000) + 6, std::min(c.w, c.h) * 0.025, 0.45);
    // The ground: a soft hill line along the bottom.
    double gy = c.h * 0.86;
    cairo_move_to(c.cr, 0, c.h);
    cairo_line_to(c.cr, 0, gy);
    for (int i = 1; i <= 8; ++i) {
        double x = c.w * i / 8.0;
        cairo_curve_to(c.cr, x - c.w / 12, gy - c.h * 0.04 * ((i % 2) ? 1 : -0.3), x - c.w / 24,
                       gy + c.h * 0.02, x, gy);
    }
    cairo_line_to(c.cr, c.w, c.h);
    cairo_close_path(c.cr);
    linearFill(c.cr, gy - c.h * 0.05, c.h, lighter(c.pal.accent, 0.2), darker(c.pal.accent, 0.35));
    size_t n = c.iconCount();
    if (n > 0) {
        Rng r(nameHash(c.name));
        double size = std::min(c.h * 0.16, c.w / (n + 1.0));
        for (size_t i = 0; i < n; ++i) {
            double x = c.w * (i + 0.5) / n - size / 2 + (r.next() - 0.5) * size * 0.5;
            double s2 = size * (0.75 + 0.4 * r.next());
            // "@gap" leaves its place on the ground empty (room for a caption over it).
            const std::string& code = c.icon(static_cast<int>(i + 1));
            if (code == "@gap") continue;
            // Standing on the ground, clear of the picture's bottom edge.
            paintIcon(c, code, x, c.h * 0.975 - s2, s2, s2, true);
        }
    }
    if (!c.caption().empty()) {
        c.kit.fonts.draw(c.cr, c.caption(), c.w / 2, c.h * 0.42, c.w * 0.7, c.h * 0.3, c.h * 0.16,
                         titleStyle(c.pal));
    }
}

// A popup panel: an outlined frame in the palette around a cream inner card; a caption
// becomes a ribbon across the top.
void rolePanel(Ctx& c) {
    std::string title = c.caption(), body;
    size_t split = title.find("::");
    if (split != std::string::npos) {
        body = title.substr(split + 2);
        title = title.substr(0, split);
    }
    double m = std::min(c.w, c.h);
    double r = std::min(m * 0.12, 36.0);
    chromeBox(c.cr, 0, 0, c.w, c.h, r, c.pal, true);
    double drop = std::clamp(m * 0.06, 1.0, 8.0);
    double in = std::clamp(m * 0.06, 5.0, 22.0);
    double top = title.empty() ? in : std::max(in, std::min(c.h * 0.2, 64.0));
    if (c.w > 3 * in && c.h > top + 2 * in) {
        roundRect(c.cr, in, top, c.w - 2 * in, c.h - drop - top - in, std::max(2.0, r - in / 2));
        const Palette& cream = paletteNamed("cream");
        linearFill(c.cr, top, c.h, cream.top, cream.bottom, true);
        strokeWith(c.cr, darker(c.pal.bottom, 0.2), std::max(1.0, in * 0.2), 0.6);
    }
    if (!title.empty()) {
        // Popups put their close button on the panel's top right corner: the title keeps
        // clear of it on both sides, so it stays centred.
        double titleW = c.w >= 240 ? std::min(c.w * 0.8, c.w - 130) : c.w * 0.8;
        c.kit.fonts.draw(c.cr, title, c.w / 2, (top + drop) / 2, titleW, top * 0.9, top * 0.6,
                         inkStyle(c.pal));
    }
    if (!body.empty()) {
        // The body sits in the upper part of the card, clear of the buttons below.
        Fonts::Style st;
        st.fill = st.fill2 = paletteNamed("cream").ink;
        st.outlineRatio = 0;
        st.shadow = false;
        double bh = (c.h - top) * 0.42;
        c.kit.fonts.draw(c.cr, body, c.w / 2, top + in + bh / 2, c.w - 4 * in, bh,
                         std::min(30.0, c.w * 0.07), st);
    }
}

// Buttons whose right end the game fills (a price label, a sticker): their icon and caption
// keep to the width given here.
double buttonContentWidth(const std::string& name, double w) {
    static const std::map<std::string, double> widths = {
        {"WatchAds_BuyNow2.png", 150}, {"MG_LF_Continue.png", 152}, {"LCS_WatchAdsBtn.png", 165}};
    auto it = widths.find(name);
    return it == widths.end() ? w : std::min(w, it->second);
}

// A button: a glossy pill with its caption, and the look's icon at the left when it has one.
void roleButton(Ctx& c) {
    double r = std::min(c.w, c.h) / 2;
    chromeBox(c.cr, 0, 0, c.w, c.h, r, c.pal, true);
    double drop = std::clamp(std::min(c.w, c.h) * 0.06, 1.0, 8.0);
    double bodyH = c.h - drop;
    const double cw = buttonContentWidth(c.name, c.w);
    double textX = cw / 2, textW = cw * 0.82;
    if (c.icon() == "@badge") {
        // A round badge at the left for the game's number, the caption on the right.
        double br = bodyH * 0.36, bx = c.w * 0.29;
        cairo_arc(c.cr, bx, bodyH / 2, br, 0, 2 * kPi);
        linearFill(c.cr, 0, bodyH, darker(c.pal.bottom, 0.35), darker(c.pal.top, 0.25), true);
        strokeWith(c.cr, c.pal.edge, std::max(1.5, bodyH * 0.04));
        double left = bx + br * 1.1;
        textX = (left + cw - r * 0.3) / 2;
        textW = cw - left - r * 0.4;
    } else if (!c.icon().empty()) {
        double is = bodyH * 0.72;
        bool alone = c.caption().empty() && c.w < c.h * 2.2;
        double ix = alone ? (c.w - is) / 2 : r * 0.45;
        paintIcon(c, c.icon(), ix, (bodyH - is) / 2, is, is, true);
        textX = (ix + is + cw - r * (cw < c.w ? 0.1 : 0.3)) / 2;
        textW = cw - ix - is - r * (cw < c.w ? 0.1 : 0.4);
    }
    const std::string& caption = c.caption();
    size_t space = caption.find(' ');
    if (c.name == "SpinBackRound.png" && space != std::string::npos) {
        // The wheel's title plate: the wheel's pointer hangs over its middle, so its two words
        // stand either side of a gap for it.
        double gap = 26, half = (c.w - gap) / 2 - r * 0.3;
        Fonts::Style st = inkStyle(c.pal);
        c.kit.fonts.draw(c.cr, caption.substr(0, space), r * 0.3 + half / 2, bodyH / 2, half,
                         bodyH * 0.78, bodyH * 0.5, st);
        c.kit.fonts.draw(c.cr, caption.substr(space + 1), c.w - r * 0.3 - half / 2, bodyH / 2, half,
                         bodyH * 0.78, bodyH * 0.5, st);
    } else if (!caption.empty()) {
        c.kit.fonts.draw(c.cr, caption, textX, bodyH / 2, textW, bodyH * 0.78, bodyH * 0.5,
                         inkStyle(c.pal));
    }
    if (c.look && c.look->palette.size() > 0 && c.index > 0 && globMatch("*_*Btn_*", c.name)) {
        // Frames of a button's shine: a bright band sweeping across, one step a frame.
        double t = (c.index - 1) / 13.0;
        double bx = -c.h + t * (c.w + 2 * c.h);
        cairo_save(c.cr);
        roundRect(c.cr, 2, 2, c.w - 4, bodyH - 4, r);
        cairo_clip(c.cr);
        cairo_move_to(c.cr, bx, bodyH);
        cairo_line_to(c.cr, bx + c.h * 0.35, bodyH);
        cairo_line_to(c.cr, bx + c.h * 0.85, 0);
        cairo_line_to(c.cr, bx + c.h * 0.5, 0);
        cairo_close_path(c.cr);
        cairo_set_source_rgba(c.cr, 1, 1, 1, 0.45);
        cairo_fill(c.cr);
        cairo_restore(c.cr);
    }
}

// A round button or badge: a glossy disc with the icon (or caption) in it.
void roleRound(Ctx& c) {
    double r = std::min(c.w, c.h) / 2;
    chromeDisc(c.cr, c.w / 2, c.h / 2, r, c.pal, true);
    double is = r * 1.25;
    if (!c.icon().empty())
        paintIcon(c, c.icon(), c.w / 2 - is / 2, c.h / 2 - is / 2 - r * 0.06, is, is, true);
    if (!c.caption().empty()) {
        c.kit.fonts.draw(c.cr, c.caption(), c.w / 2, c.h / 2, r * 1.5, r * 1.2, r * 0.7,
                         inkStyle(c.pal));
    }
}

// A coin turning about its upright axis: frame k shows it turned a further 30 degrees.
void roleSpinCoin(Ctx& c) {
    double m = std::min(c.w, c.h) * 0.8;
    double squeeze = std::max(0.12, std::fabs(std::cos((c.index - 1) * kPi / 6)));
    double w = m * squeeze;
    paintIcon(c, c.icon(), (c.w - w) / 2, (c.h - m) / 2, w, m, true, nullptr, 0, 8.0);
}

// A smaller round badge in the upper part of its box (a ribbon runs under it).
void roleRoundHigh(Ctx& c) {
    double r = std::min(c.w, c.h) / 2 * 0.8;
    chromeDisc(c.cr, c.w / 2, r + 1, r, c.pal, true);
    double is = r * 1.25;
    if (!c.icon().empty())
        paintIcon(c, c.icon(), c.w / 2 - is / 2, r + 1 - is / 2 - r * 0.06, is, is, true);
}

// A booster button: the disc with its icon; the second picture adds a "new" star, the third is
// greyed under a padlock.
void roleBooster(Ctx& c) {
    int state = c.index;
    Palette p = state == 3 ? paletteNamed("grey") : c.pal;
    double r = std::min(c.w, c.h) / 2;
    chromeDisc(c.cr, c.w / 2, c.h / 2, r, p, true);
    double is = r * 1.2;
    std::function<void(Surface&)> fx;
    if (state == 3) fx = [](Surface& s) { desaturate(s, 0.9, 0.2); };
    paintIcon(c, pick(c.look->icons, 1), c.w / 2 - is / 2, c.h / 2 - is / 2 - r * 0.05, is, is,
              true, fx);
    if (state == 3) {
        double ls = r * 0.8;
        paintIcon(c, "1f512", c.w - ls * 1.05, c.h - ls * 1.1, ls, ls, true);
    } else if (state == 2) {
        star(c.cr, c.w - r * 0.42, r * 0.42, r * 0.4, r * 0.2, 5);
        linearFill(c.cr, 0, r * 0.8, {1, 0.95, 0.5}, {1, 0.6, 0.1}, true);
        strokeWith(c.cr, {0.5, 0.25, 0.05}, std::max(1.0, r * 0.05));
    }
}

// An icon in the upper two thirds of its box (a prize rising out of a box stands clear of it).
void roleIconHigh(Ctx& c) {
    double side = std::min(c.w, c.h) * 0.64;
    paintIcon(c, c.icon(), (c.w - side) / 2, c.h * 0.02, side, side, true);
}

// One half of a broken heart: the first picture its right half, the second its left (the two
// fly apart to either side).
void roleHeartHalf(Ctx& c) {
    double side = std::min(2 * c.w, c.h) * 0.96;
    // The heart's middle (its crack) on the picture's inner edge.
    double x = c.index == 1 ? -side / 2 : c.w - side / 2;
    cairo_save(c.cr);
    cairo_rectangle(c.cr, 0, 0, c.w, c.h);
    cairo_clip(c.cr);
    paintIcon(c, c.icon(), x, (c.h - side) / 2, side, side, true);
    cairo_restore(c.cr);
}

// A prize: its icon, with the amount it pays in outlined figures under it.
void rolePrizeIcon(Ctx& c) {
    const std::string& amount = c.caption();
    double textH = amount.empty() ? 0 : c.h * 0.3;
    double side = std::min(c.w, c.h - textH) * 0.96;
    paintIcon(c, c.icon(), (c.w - side) / 2, (c.h - textH - side) / 2, side, side, true);
    if (!amount.empty()) {
        Fonts::Style st = titleStyle(c.pal);
        c.kit.fonts.draw(c.cr, amount, c.w / 2, c.h - textH / 2, c.w * 0.9, textH * 0.95,
                         textH * 0.8, st);
    }
}

void roleIcon(Ctx& c) {
    double m = std::min(c.w, c.h);
    double pad = m * 0.04;
    paintIcon(c, c.icon(), pad, pad, c.w - 2 * pad, c.h - 2 * pad, m >= 24);
}

// A big caption on its own (titles, headings): gradient letters with a thick outline and a
// pair of sparkles.
void roleTitle(Ctx& c) {
    c.kit.fonts.draw(c.cr, c.caption(), c.w / 2, c.h / 2, c.w * 0.94, c.h * 0.9, c.h * 0.62,
                     titleStyle(c.pal));
    if (c.h >= 60) {
        for (int i = 0; i < 2; ++i) {
            double sx = i ? c.w * 0.93 : c.w * 0.06, sy = i ? c.h * 0.22 : c.h * 0.72;
            star(c.cr, sx, sy, c.h * 0.1, c.h * 0.025, 4);
            cairo_set_source_rgba(c.cr, 1, 1, 0.85, 0.95);
            cairo_fill(c.cr);
        }
    }
}

// One of the pieces of a title that bounce in turn: every piece lays out the same phrase (the
// first caption) and shows only its share of the letters, so the pieces stacked make the title.
void roleTitlePart(Ctx& c) {
    const std::string& phrase = c.caption(1);
    int pieces = std::max<int>(
        1, static_cast<int>(c.look->captions.size() > 1 ? std::stoi(c.look->captions[1]) : 8));
    int piece = std::clamp(c.index, 1, pieces);
    double boxW = c.w * 0.94, boxH = c.h * 0.9, maxSize = c.h * 0.62;
    Fonts::Style st = titleStyle(c.pal);
    std::vector<double> x = c.kit.fonts.boundaries(c.cr, phrase, boxW, boxH, maxSize, st);
    double width = x.back(), left = c.w / 2 - width / 2;
    // Letters (not spaces) split into equal runs.
    std::vector<size_t> letters;
    for (size_t i = 0; i < phrase.size(); ++i)
        if (phrase[i] != ' ') letters.push_back(i);
    if (letters.empty()) return;
    size_t from = letters.size() * (piece - 1) / pieces, to = letters.size() * piece / pieces;
    if (from >= to) return;
    double x0 = from == 0 ? 0 : left + (x[letters[from]] + x[letters[from - 1] + 1]) / 2;
    double x1 = to == letters.size() ? c.w : left + (x[letters[to - 1] + 1] + x[letters[to]]) / 2;
    cairo_save(c.cr);
    cairo_rectangle(c.cr, x0, 0, x1 - x0, c.h);
    cairo_clip(c.cr);
    c.kit.fonts.draw(c.cr, phrase, c.w / 2, c.h / 2, boxW, boxH, maxSize, st);
    cairo_restore(c.cr);
}

// A name on a ribbon low in its box, under a picture that stands over the box's upper part.
void roleSubtitle(Ctx& c) {
    double rh = c.h * 0.42, ry = c.h - rh - 2, rw = c.w * 0.8, rx = (c.w - rw) / 2;
    // Ribbon tails, then the band.
    for (int side = 0; side < 2; ++side) {
        double tx = side ? rx + rw - rh * 0.3 : rx - rh * 0.7;
        cairo_move_to(c.cr, tx, ry + rh * 0.25);
        cairo_line_to(c.cr, tx + rh, ry + rh * 0.25);
        cairo_line_to(c.cr, tx + rh, ry + rh * 1.0);
        cairo_line_to(c.cr, tx, ry + rh * 1.0);
        cairo_line_to(c.cr, side ? tx + rh * 0.7 : tx + rh * 0.3, ry + rh * 0.62);
        cairo_close_path(c.cr);
        setRgb(c.cr, darker(c.pal.bottom, 0.3));
        cairo_fill_preserve(c.cr);
        strokeWith(c.cr, c.pal.edge, 1.5);
    }
    roundRect(c.cr, rx, ry, rw, rh * 0.8, rh * 0.2);
    linearFill(c.cr, ry, ry + rh, c.pal.top, c.pal.bottom, true);
    strokeWith(c.cr, c.pal.edge, 2);
    Fonts::Style st = inkStyle(c.pal);
    st.outlineRatio = 0.1;
    c.kit.fonts.draw(c.cr, c.caption(), c.w / 2, ry + rh * 0.4, rw * 0.9, rh * 0.75, rh * 0.6, st);
}

// Smaller text (instructions, links, loading dots), the palette's ink on nothing.
void roleText(Ctx& c) {
    Fonts::Style st = inkStyle(c.pal);
    st.outlineRatio = 0.1;
    if (!c.icon().empty()) {
        double is = c.h * 0.8;
        paintIcon(c, c.icon(), c.h * 0.1, c.h * 0.1, is, is, true);
        c.kit.fonts.draw(c.cr, c.caption(), (is + c.w) / 2 + c.h * 0.05, c.h / 2,
                         c.w - is - c.h * 0.3, c.h * 0.9, c.h * 0.34, st);
        return;
    }
    if (c.h > c.w * 0.6) {
        // A card-sized caption (a theme's name over its card): the name sits in the card's
        // bottom band, clear of the icon in the middle.
        double band = std::min(c.h * 0.14, 56.0);
        c.kit.fonts.draw(c.cr, c.caption(), c.w / 2, c.h * 0.85, c.w * 0.82, band, band * 0.8, st);
        return;
    }
    c.kit.fonts.draw(c.cr, c.caption(), c.w / 2, c.h / 2, c.w * 0.96, c.h * 0.9, c.h * 0.55, st);
}

// A link: ink text with an underline.
void roleLink(Ctx& c) {
    Fonts::Style st = inkStyle(c.pal);
    st.outlineRatio = 0.05;
    st.shadow = false;
    cairo_save(c.cr);
    roundRect(c.cr, 1, 1, c.w - 2, c.h - 2, c.h / 2);
    cairo_set_source_rgba(c.cr, 1, 1, 1, 0.85);
    cairo_fill(c.cr);
    cairo_restore(c.cr);
    c.kit.fonts.draw(c.cr, c.caption(), c.w / 2, c.h * 0.46, c.w * 0.9, c.h * 0.6, c.h * 0.42, st);
    cairo_move_to(c.cr, c.w * 0.18, c.h * 0.8);
    cairo_line_to(c.cr, c.w * 0.82, c.h * 0.8);
    strokeWith(c.cr, c.pal.ink, std::max(1.0, c.h * 0.04));
}

// A speech bubble with a tail at the lower left; text, when it has any, in dark ink.
void roleBubble(Ctx& c) {
    double tail = std::min(c.h * 0.22, 26.0);
    double bw = std::clamp(std::min(c.w, c.h) * 0.04, 1.5, 5.0);
    double bh = c.h - tail;
    double r = std::min(bh * 0.35, 40.0);
    auto path = [&]() {
        roundRect(c.cr, bw, bw, c.w - 2 * bw, bh - 2 * bw, r);
        cairo_move_to(c.cr, c.w * 0.16, bh - bw * 2);
        cairo_line_to(c.cr, c.w * 0.1, c.h - bw);
        cairo_line_to(c.cr, c.w * 0.28, bh - bw * 2);
        cairo_close_path(c.cr);
    };
    path();
    linearFill(c.cr, 0, c.h, c.pal.top, c.pal.bottom, true);
    strokeWith(c.cr, c.pal.edge, bw);
    roundRect(c.cr, bw * 2, bw * 2, c.w - 4 * bw, bh - 4 * bw, r);
    linearFill(c.cr, 0, bh, c.pal.top, c.pal.bottom);
    double textX = c.w / 2, textW = c.w * 0.86;
    if (!c.icon().empty()) {
        double is = bh * 0.7;
        paintIcon(c, c.icon(), bh * 0.15, bh * 0.15, is, is, true);
        textX = (is + bh * 0.2 + c.w) / 2;
        textW = c.w - is - bh * 0.5;
    }
    if (!c.caption().empty()) {
        Fonts::Style st;
        st.fill = st.fill2 = c.pal.ink;
        st.outlineRatio = 0;
        st.shadow = false;
        c.kit.fonts.draw(c.cr, c.caption(), textX, bh / 2, textW, bh * 0.8, bh * 0.36, st);
    }
}

void roleBarBack(Ctx& c) {
    double r = c.h / 2;
    roundRect(c.cr, 1, 1, c.w - 2, c.h - 2, r);
    linearFill(c.cr, 0, c.h, darker(c.pal.bottom, 0.55), darker(c.pal.top, 0.3), true);
    strokeWith(c.cr, c.pal.edge, std::clamp(c.h * 0.1, 1.5, 5.0));
    roundRect(c.cr, c.h * 0.18, c.h * 0.2, c.w - c.h * 0.36, c.h * 0.25, r);
    cairo_set_source_rgba(c.cr, 0, 0, 0, 0.25);
    cairo_fill(c.cr);
}

void roleBarFill(Ctx& c) {
    double r = c.h / 2;
    roundRect(c.cr, 0.5, 0.5, c.w - 1, c.h - 1, r);
    linearFill(c.cr, 0, c.h, lighter(c.pal.top, 0.2), c.pal.bottom, true);
    cairo_save(c.cr);
    cairo_clip_preserve(c.cr);
    for (double x = -c.h; x < c.w + c.h; x += c.h * 1.2) {
        cairo_move_to(c.cr, x, c.h);
        cairo_line_to(c.cr, x + c.h * 0.5, c.h);
        cairo_line_to(c.cr, x + c.h * 1.1, 0);
        cairo_line_to(c.cr, x + c.h * 0.6, 0);
        cairo_close_path(c.cr);
    }
    cairo_set_source_rgba(c.cr, 1, 1, 1, 0.18);
    cairo_fill(c.cr);
    cairo_restore(c.cr);
    strokeWith(c.cr, darker(c.pal.bottom, 0.3), std::clamp(c.h * 0.08, 1.0, 3.0));
    gloss(c.cr, c.h * 0.2, c.h * 0.08, c.w - c.h * 0.4, c.h * 0.8, r * 0.6, 0.5);
}

// A tile: a cream face on a deeper bottom edge; the dark one is the shade over covered tiles.
void roleTile(Ctx& c, bool dark) {
    double m = std::min(c.w, c.h);
    double r = m * 0.18, edge = std::max(2.0, c.h * 0.08), bw = std::clamp(m * 0.03, 1.0, 3.0);
    if (dark) {
        roundRect(c.cr, 0.5, 0.5, c.w - 1, c.h - 1, r);
        cairo_set_source_rgba(c.cr, 0.05, 0.07, 0.15, 0.55);
        cairo_fill(c.cr);
        return;
    }
    roundRect(c.cr, bw / 2, bw / 2, c.w - bw, c.h - bw, r);
    linearFill(c.cr, 0, c.h, c.pal.bottom, darker(c.pal.bottom, 0.3), true);
    strokeWith(c.cr, c.pal.edge, bw);
    roundRect(c.cr, bw * 1.5, bw * 1.5, c.w - bw * 3, c.h - edge - bw * 2, r * 0.85);
    linearFill(c.cr, 0, c.h - edge, lighter(c.pal.top, 0.4), c.pal.top, true);
    strokeWith(c.cr, lighter(c.pal.top, 0.7), std::max(1.0, bw * 0.6), 0.8);
}

// The rack: a tray of wells, one per slot (seven, or eight with the extra slot).
void roleRack(Ctx& c) {
    double slots = c.h > c.w ? std::max(1.0, std::round(c.h / 60.0)) : 7;
    chromeBox(c.cr, 0, 0, c.w, c.h, std::min(c.w, c.h) * 0.25, c.pal, true);
    double pad = c.w * 0.1;
    double step = (c.h - 2 * pad) / slots;
    for (int i = 0; i < static_cast<int>(slots); ++i) {
        double y = pad + i * step;
        roundRect(c.cr, pad, y + step * 0.06, c.w - 2 * pad, step * 0.88, step * 0.2);
        linearFill(c.cr, y, y + step, darker(c.pal.bottom, 0.5), darker(c.pal.top, 0.35), true);
        strokeWith(c.cr, lighter(c.pal.top, 0.4), 1.5, 0.6);
    }
}

// Rays: soft wedges fading out from the centre.
void roleRays(Ctx& c) {
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2;
    int count = 12;
    for (int i = 0; i < count; ++i) {
        double a0 = (i * 360.0 / count) * kPi / 180, a1 = a0 + kPi / count * 0.9;
        cairo_move_to(c.cr, cx, cy);
        cairo_arc(c.cr, cx, cy, R, a0, a1);
        cairo_close_path(c.cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R);
    Rgb a = c.pal.accent;
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, a.r, a.g, a.b, 0);
    cairo_set_source(c.cr, g);
    cairo_fill(c.cr);
    cairo_pattern_destroy(g);
}

// The prize wheel: eight segments, prize r centred where the wheel's rest angle for r brings
// it under the pointer at the top (the wheel turns clockwise), each with its prize's icon.
void roleWheel(Ctx& c) {
    static const double restAngle[8] = {26, 68, 116, 158, 204, 248, 296, 338};
    // A clear margin round the wheel keeps its rim off the title plate above it.
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2 * 0.87 - 1;
    double rim = std::max(3.0, R * 0.08);
    cairo_arc(c.cr, cx, cy, R, 0, 2 * kPi);
    linearFill(c.cr, 0, c.h, {1, 0.85, 0.35}, {0.8, 0.45, 0.1}, true);
    strokeWith(c.cr, {0.45, 0.2, 0.05}, std::max(1.5, R * 0.02));
    double inner = R - rim;
    const char* colours[2] = {"coral", "sea"};
    // Segment centres clockwise from the top; each segment reaches halfway to its neighbours.
    double centres[8];
    for (int i = 0; i < 8; ++i) centres[i] = std::fmod(360.0 - restAngle[i], 360.0);
    for (int i = 0; i < 8; ++i) {
        double centre = centres[i];
        double before = centres[(i + 1) % 8], after = centres[(i + 7) % 8];  // counter-clockwise
        double from = centre - std::fmod(centre - before + 360.0, 360.0) / 2;
        double to = centre + std::fmod(after - centre + 360.0, 360.0) / 2;
        // In cairo's angles: 0 is to the right, clockwise with y down.
        double a0 = (from - 90) * kPi / 180, a1 = (to - 90) * kPi / 180;
        cairo_move_to(c.cr, cx, cy);
        cairo_arc(c.cr, cx, cy, inner, a0, a1);
        cairo_close_path(c.cr);
        const Palette& p = paletteNamed(i % 2 ? colours[1] : colours[0]);
        radialFill(c.cr, cx, cy, inner, lighter(p.top, 0.3), p.bottom, true);
        strokeWith(c.cr, {1, 0.95, 0.8}, std::max(1.0, R * 0.015));
        double mid = (centre - 90) * kPi / 180;
        double is = R * 0.3;
        double ix = cx + std::cos(mid) * inner * 0.64, iy = cy + std::sin(mid) * inner * 0.64;
        paintIcon(c, pick(c.look->icons, i + 1), ix - is / 2, iy - is / 2, is, is, true, nullptr,
                  centre);
    }
    // Bulbs on the rim.
    for (int i = 0; i < 16; ++i) {
        double a = (i * 22.5 + 11.25) * kPi / 180;
        cairo_arc(c.cr, cx + std::cos(a) * (R - rim / 2), cy + std::sin(a) * (R - rim / 2),
                  rim * 0.28, 0, 2 * kPi);
        setRgb(c.cr, {1, 1, 0.85});
        cairo_fill(c.cr);
    }
}

// Wheel lights: bulbs round a ring, alternate ones lit in the two frames.
void roleLights(Ctx& c) {
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2 * 0.96;
    for (int i = 0; i < 16; ++i) {
        double a = (i * 22.5) * kPi / 180;
        bool lit = (i + c.index) % 2 == 0;
        double bx = cx + std::cos(a) * R * 0.95, by = cy + std::sin(a) * R * 0.95;
        double br = R * 0.05;
        if (lit) {
            cairo_arc(c.cr, bx, by, br * 2.2, 0, 2 * kPi);
            radialFill(c.cr, bx, by, br * 2.2, {1, 1, 0.7}, {1, 0.8, 0.2});
            cairo_arc(c.cr, bx, by, br * 2.2, 0, 2 * kPi);
            cairo_set_source_rgba(c.cr, 1, 1, 1, 0);
            cairo_fill(c.cr);
        }
        cairo_arc(c.cr, bx, by, br, 0, 2 * kPi);
        setRgb(c.cr, lit ? Rgb{1, 1, 0.9} : Rgb{0.7, 0.5, 0.3});
        cairo_fill(c.cr);
    }
}

// A ring: the marker's halo (a bright ring round a clear middle) or the spin cap.
void roleRing(Ctx& c) {
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2;
    cairo_arc(c.cr, cx, cy, R * 0.92, 0, 2 * kPi);
    radialFill(c.cr, cx, cy, R, lighter(c.pal.top, 0.6), c.pal.top, true);
    strokeWith(c.cr, c.pal.edge, std::max(2.0, R * 0.1));
    cairo_arc(c.cr, cx, cy, R * 0.72, 0, 2 * kPi);
    strokeWith(c.cr, c.pal.accent, std::max(1.5, R * 0.06), 0.9);
    if (!c.icon().empty()) {
        double is = R * 1.1;
        paintIcon(c, c.icon(), cx - is / 2, cy - is / 2, is, is, true);
    }
}

// A spinner: a ring of dashes with one bright end (a loading wheel, the marker's turning rim).
void roleSpinner(Ctx& c) {
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2 * 0.86;
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        cairo_move_to(c.cr, cx + std::cos(a) * R * 0.62, cy + std::sin(a) * R * 0.62);
        cairo_line_to(c.cr, cx + std::cos(a) * R, cy + std::sin(a) * R);
        strokeWith(c.cr, mix(c.pal.bottom, c.pal.accent, i / 11.0), std::max(2.0, R * 0.14),
                   0.35 + 0.65 * i / 11.0);
    }
}

// The circling arrow of the tutorials, turned a step further in each frame.
void roleArrow(Ctx& c) {
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2 * 0.72;
    double turn = (c.index - 1) * 2 * kPi / 27;
    double a0 = turn, a1 = turn + kPi * 1.55;
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(c.cr, cx, cy, R, a0, a1);
    strokeWith(c.cr, c.pal.edge, R * 0.28, 1.0, true);
    strokeWith(c.cr, c.pal.accent, R * 0.18);
    double hx = cx + std::cos(a1) * R, hy = cy + std::sin(a1) * R;
    double t = a1 + kPi / 2;  // along the arc
    cairo_move_to(c.cr, hx + std::cos(t) * R * 0.35, hy + std::sin(t) * R * 0.35);
    cairo_line_to(c.cr, hx + std::cos(a1) * R * 0.3, hy + std::sin(a1) * R * 0.3);
    cairo_line_to(c.cr, hx - std::cos(a1) * R * 0.3, hy - std::sin(a1) * R * 0.3);
    cairo_close_path(c.cr);
    setRgb(c.cr, c.pal.accent);
    cairo_fill_preserve(c.cr);
    strokeWith(c.cr, c.pal.edge, R * 0.06);
}

// Expanding rings (a tile maker's pulse): ring n of three sits further out.
void roleRings(Ctx& c) {
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2;
    double rr = R * (0.45 + 0.17 * std::max(1, c.index));
    cairo_arc(c.cr, cx, cy, std::min(rr, R - 3), 0, 2 * kPi);
    strokeWith(c.cr, c.pal.accent, std::max(2.0, R * 0.08), 0.9);
}

// A glue blob, tearing further in each frame.
void roleGlue(Ctx& c) {
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2 * 0.85;
    int f = std::max(1, c.index);
    double split = (f - 1) * R * 0.12;
    for (int side = -1; side <= 1; side += 2) {
        if (f == 1 && side == 1) break;
        double ox = f == 1 ? 0 : side * split;
        cairo_save(c.cr);
        cairo_translate(c.cr, cx + ox, cy);
        cairo_scale(c.cr, f == 1 ? 1 : 0.6, 1);
        cairo_arc(c.cr, 0, 0, R, 0, 2 * kPi);
        cairo_restore(c.cr);
        radialFill(c.cr, cx + ox - R * 0.3, cy - R * 0.3, R * 1.3, {1, 0.75, 0.9}, {0.9, 0.3, 0.6},
                   true);
        strokeWith(c.cr, {0.5, 0.1, 0.3}, std::max(1.0, R * 0.1));
    }
}

void roleGlint(Ctx& c) {
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2, c.h / 2);
    cairo_scale(c.cr, c.w / 2, c.h / 2);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(c.cr);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(c.w / 2, c.h / 2, 0, c.w / 2, c.h / 2, c.w / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.95, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.8, 0);
    cairo_set_source(c.cr, g);
    cairo_fill(c.cr);
    cairo_pattern_destroy(g);
}

// A counter panel: a dark pill with the icon in a disc at the left (the number is the game's
// label).
void roleCounter(Ctx& c) {
    double r = c.h / 2;
    roundRect(c.cr, r * 0.6, c.h * 0.12, c.w - r * 0.6 - 2, c.h * 0.76, c.h * 0.38);
    linearFill(c.cr, 0, c.h, {0.12, 0.2, 0.4}, {0.05, 0.1, 0.25}, true);
    strokeWith(c.cr, c.pal.edge, std::max(2.0, c.h * 0.06));
    roundRect(c.cr, r * 0.9, c.h * 0.2, c.w - r * 1.3, c.h * 0.22, c.h * 0.1);
    cairo_set_source_rgba(c.cr, 1, 1, 1, 0.18);
    cairo_fill(c.cr);
    double is = c.h * 0.96;
    paintIcon(c, c.icon(), 0, (c.h - is) / 2, is, is, true);
    if (!c.caption().empty()) {
        // A plus button at the right end.
        double pr = c.h * 0.28;
        cairo_arc(c.cr, c.w - pr - 4, c.h / 2, pr, 0, 2 * kPi);
        linearFill(c.cr, 0, c.h, {0.6, 0.95, 0.4}, {0.2, 0.65, 0.15}, true);
        strokeWith(c.cr, {0.08, 0.3, 0.05}, 1.5);
        Fonts::Style st;
        st.outline = {0.08, 0.3, 0.05};
        st.outlineRatio = 0.1;  // a rim the white plus reads on against the green
        c.kit.fonts.draw(c.cr, c.caption(), c.w - pr - 4, c.h / 2, pr * 1.6, pr * 1.6, pr * 1.8,
                         st);
    }
}

// The game's name on tiles, one letter a tile, with a ribbon under them.
void roleLogo(Ctx& c) {
    const std::string& text = c.caption();
    int n = std::max<int>(1, static_cast<int>(text.size()));
    double tw = std::min(c.w * 0.96 / n, c.h * 0.62);
    double th = tw * 1.08;
    double x0 = (c.w - tw * n) / 2;
    double y0 = c.h * 0.08;
    Palette tileP = paletteNamed("cream");
    for (int i = 0; i < n; ++i) {
        double wob = std::sin(i * 1.3) * th * 0.06;
        double x = x0 + i * tw, y = y0 + wob;
        cairo_save(c.cr);
        cairo_translate(c.cr, x + tw / 2, y + th / 2);
        cairo_rotate(c.cr, std::sin(i * 2.1) * 0.08);
        cairo_translate(c.cr, -tw / 2, -th / 2);
        double r = tw * 0.2;
        roundRect(c.cr, 2, 2, tw - 4, th - 4, r);
        linearFill(c.cr, 0, th, tileP.bottom, darker(tileP.bottom, 0.3), true);
        strokeWith(c.cr, tileP.edge, 2.5);
        roundRect(c.cr, 4, 4, tw - 8, th - th * 0.12 - 6, r * 0.8);
        linearFill(c.cr, 0, th, {1, 1, 1}, tileP.top);
        Palette letter = paletteNamed(i % 3 == 0 ? "coral" : i % 3 == 1 ? "sea" : "green");
        Fonts::Style st = titleStyle(letter);
        st.fill = lighter(letter.top, 0.2);
        st.fill2 = letter.bottom;
        c.kit.fonts.draw(c.cr, std::string(1, text[i]), tw / 2, th * 0.45, tw * 0.9, th * 0.8,
                         th * 0.7, st);
        cairo_restore(c.cr);
    }
    // A ribbon with a subtitle.
    double ry = y0 + th + c.h * 0.04, rh = c.h - ry - 4;
    if (rh > 16 && c.look && c.look->captions.size() > 1) {
        double rw = c.w * 0.7;
        roundRect(c.cr, (c.w - rw) / 2, ry, rw, rh, rh / 2);
        linearFill(c.cr, ry, ry + rh, c.pal.top, c.pal.bottom, true);
        strokeWith(c.cr, c.pal.edge, 2.5);
        c.kit.fonts.draw(c.cr, c.look->captions[1], c.w / 2, ry + rh / 2, rw * 0.9, rh * 0.8,
                         rh * 0.6, inkStyle(c.pal));
    }
}

// Behind the title: a burst of light that grows over the frames (0 the faintest).
void roleGlow(Ctx& c) {
    double t = std::min(1.0, 0.25 + 0.25 * c.index);
    double cx = c.w / 2, cy = c.h / 2;
    cairo_save(c.cr);
    cairo_translate(c.cr, cx, cy);
    cairo_scale(c.cr, c.w / 2, c.h / 2);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(c.cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, c.w / 2);
    Rgb a = c.pal.accent;
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, 0.85 * t);
    cairo_pattern_add_color_stop_rgba(g, 0.6, a.r, a.g, a.b, 0.3 * t);
    cairo_pattern_add_color_stop_rgba(g, 1, a.r, a.g, a.b, 0);
    cairo_set_source(c.cr, g);
    cairo_fill(c.cr);
    cairo_pattern_destroy(g);
    Rng r(7);
    for (int i = 0; i < 10; ++i) {
        double sx = c.w * (0.1 + 0.8 * r.next()), sy = c.h * (0.1 + 0.8 * r.next());
        if (r.next() > t) continue;
        star(c.cr, sx, sy, c.h * 0.05, c.h * 0.012, 4);
        cairo_set_source_rgba(c.cr, 1, 1, 1, 0.9);
        cairo_fill(c.cr);
    }
}

// Tiles tumbling in over the title: frame k shows the first tiles of the row, the newest
// still dropping.
void roleTileRow(Ctx& c) {
    int total = static_cast<int>(std::max<size_t>(1, c.iconCount()));
    double shown = c.index * total / 12.0;
    double tw = std::min(c.w / (total + 1.0), c.h * 0.24), th = tw * 0.92;
    for (int i = 0; i < total; ++i) {
        double appear = shown - i;
        if (appear <= 0) break;
        double drop = appear >= 1 ? 0 : (1 - appear) * c.h * 0.3;
        double x = c.w / 2 + (i - (total - 1) / 2.0) * tw * 1.1 - tw / 2;
        double arch = std::fabs(i - (total - 1) / 2.0) * th * 0.12;
        double y = c.h * 0.04 + arch - drop + c.h * 0.0;
        if (y < 0) y = 0;
        Palette tp = paletteNamed("cream");
        double r = tw * 0.18;
        roundRect(c.cr, x, y, tw, th, r);
        linearFill(c.cr, y, y + th, tp.bottom, darker(tp.bottom, 0.3), true);
        strokeWith(c.cr, tp.edge, 2);
        roundRect(c.cr, x + 2, y + 2, tw - 4, th * 0.88 - 2, r * 0.85);
        linearFill(c.cr, y, y + th, {1, 1, 1}, tp.top);
        double is = tw * 0.74;
        paintIcon(c, c.icon(i + 1), x + (tw - is) / 2, y + (th * 0.9 - is) / 2, is, is, false);
    }
}

// The room's frame: coral-rock walls round the edges with portholes and a shell arch; the middle
// is left open for the floor picture (item 1) and the water (item 2) underneath.
void roleRoom(Ctx& c) {
    double w = c.w, h = c.h;
    cairo_t* cr = c.cr;
    // Outer frame, with a hole for the room.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_move_to(cr, w * 0.06, h);
    cairo_line_to(cr, w * 0.06, h * 0.3);
    cairo_curve_to(cr, w * 0.08, h * 0.05, w * 0.92, h * 0.05, w * 0.94, h * 0.3);
    cairo_line_to(cr, w * 0.94, h);
    cairo_close_path(cr);
    linearFill(cr, 0, h, c.pal.top, c.pal.bottom, true);
    strokeWith(cr, c.pal.edge, 6);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Rock texture: soft round stones along the frame.
    Rng r(11);
    for (int i = 0; i < 90; ++i) {
        double x = r.next() * w, y = r.next() * h;
        bool inFrame = x < w * 0.06 || x > w * 0.94 || y < h * 0.12 ||
                       (y < h * 0.3 && (x < w * 0.2 || x > w * 0.8));
        if (!inFrame) continue;
        double sr = 8 + r.next() * 22;
        // The room is taller than the screen: its top tenth is out of sight, so no stone is
        // left cut in half by the screen's edge.
        if (y - sr < h * 0.1) continue;
        cairo_arc(cr, x, y, sr, 0, 2 * kPi);
        radialFill(cr, x - sr * 0.3, y - sr * 0.3, sr * 1.4, lighter(c.pal.top, 0.25),
                   darker(c.pal.bottom, 0.15));
    }
    // Portholes in the upper corners.
    for (double px : {w * 0.03, w * 0.97}) {
        double py = h * 0.42, pr = w * 0.028;
        cairo_arc(cr, px, py, pr, 0, 2 * kPi);
        radialFill(cr, px - pr * 0.3, py - pr * 0.3, pr * 1.3, {0.7, 0.95, 1}, {0.1, 0.45, 0.7},
                   true);
        strokeWith(cr, {0.85, 0.65, 0.3}, pr * 0.3);
    }
    // The shell at the top of the arch, below the part the screen never shows.
    double ss = h * 0.12;
    paintIcon(c, c.icon(1), w / 2 - ss / 2, h * 0.1, ss, ss, true);
    // Corals at the foot of the walls.
    double cs = h * 0.16;
    paintIcon(c, c.icon(2), w * 0.0, h - cs * 1.02, cs, cs, true);
    paintIcon(c, c.icon(2), w - cs, h - cs * 1.02, cs, cs, true,
              [](Surface& s) { hueRotate(s, 40); });
}

// Full-room pictures, by the look's kind (its first icon): "@room" walls over a plank floor,
// "@floor" the floor alone, "@wall" the walls alone, "@water" a tint over the whole room,
// "@clean" a sparkle of a cleaned room. The old picture (variant 0) is worn and grey; the
// designs differ in colour.
void drawWalls(Ctx& c, double bottom, int variant) {
    static const double wallHues[4] = {0, 0, 155, 80};
    cairo_t* cr = c.cr;
    Rgb base = lighter(c.pal.top, 0.15);
    Rgb wall = variant == 0 ? Rgb{0.5, 0.52, 0.5} : hueShift(base, wallHues[variant % 4]);
    cairo_rectangle(cr, 0, 0, c.w, bottom);
    linearFill(cr, 0, bottom, lighter(wall, 0.25), wall);
    if (variant == 0) {
        // Cracks in the old wall.
        Rng r(3);
        for (int i = 0; i < 18; ++i) {
            double x = r.next() * c.w, y = r.next() * bottom;
            cairo_move_to(cr, x, y);
            for (int k = 0; k < 4; ++k) cairo_rel_line_to(cr, (r.next() - 0.3) * 40, r.next() * 30);
            strokeWith(cr, darker(wall, 0.45), 2, 0.7);
        }
    } else {
        // Waves painted along the new wall.
        for (double y = 40; y < bottom; y += 70) {
            cairo_move_to(cr, 0, y);
            for (double x = 0; x < c.w; x += 60)
                cairo_curve_to(cr, x + 15, y - 12, x + 45, y + 12, x + 60, y);
            strokeWith(cr, lighter(wall, 0.4), 3, 0.3);
        }
    }
}

void drawFloor(Ctx& c, double top, int variant) {
    cairo_t* cr = c.cr;
    Rgb wood =
        variant == 0 ? Rgb{0.55, 0.5, 0.42} : hueShift({0.78, 0.55, 0.32}, (variant - 1) * 12.0);
    cairo_rectangle(cr, 0, top, c.w, c.h - top);
    linearFill(cr, top, c.h, lighter(wood, 0.15), darker(wood, 0.2));
    for (double y = top; y < c.h; y += 34) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, c.w, y);
        strokeWith(cr, darker(wood, 0.4), 2, 0.6);
        double off = std::fmod(y * 1.7, 160.0);
        for (double x = off; x < c.w; x += 160) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 34);
            strokeWith(cr, darker(wood, 0.4), 2, 0.5);
        }
    }
    cairo_rectangle(cr, 0, top - 10, c.w, 14);
    linearFill(cr, top - 10, top + 4, lighter(wood, 0.3), darker(wood, 0.3));
}

void roleRoomFull(Ctx& c) {
    int item = c.nums.size() >= 2 ? c.nums[c.nums.size() - 2] : 1;
    int variant = c.index;
    std::string kind =
        c.look && !c.look->icons.empty() ? c.look->icons.front() : (item == 2 ? "@water" : "@room");
    double floorY = c.h * 0.62;
    cairo_t* cr = c.cr;
    if (kind == "@room") {
        drawWalls(c, floorY, variant);
        drawFloor(c, floorY, variant);
    } else if (kind == "@wall") {
        drawWalls(c, floorY, variant);
    } else if (kind == "@floor") {
        drawFloor(c, floorY, variant);
    } else if (kind == "@clean") {
        if (variant == 0) {
            Rng r(9);
            for (int i = 0; i < 60; ++i) {
                cairo_arc(cr, r.next() * c.w, r.next() * c.h, 4 + r.next() * 14, 0, 2 * kPi);
                cairo_set_source_rgba(cr, 0.45, 0.38, 0.28, 0.35);
                cairo_fill(cr);
            }
        } else {
            Rng r(10 + variant);
            for (int i = 0; i < 30; ++i) {
                star(cr, r.next() * c.w, r.next() * c.h, 10, 2.5, 4);
                cairo_set_source_rgba(cr, 1, 1, 0.9, 0.8);
                cairo_fill(cr);
            }
        }
    } else {
        Rgb water =
            variant == 0 ? Rgb{0.35, 0.45, 0.2} : hueShift({0.2, 0.6, 0.9}, (variant - 1) * 25.0);
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.h);
        cairo_pattern_add_color_stop_rgba(g, 0, water.r, water.g, water.b,
                                          variant == 0 ? 0.45 : 0.18);
        cairo_pattern_add_color_stop_rgba(g, 1, water.r * 0.6, water.g * 0.6, water.b * 0.6,
                                          variant == 0 ? 0.55 : 0.28);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        if (variant != 0) lightBeams(c, 5, 0.1);
        bubbles(c, variant == 0 ? 8 : 24, 9, variant == 0 ? 0.25 : 0.5);
    }
}

// A placed item: its object from the icon set. The old picture is faded, worn and a little
// askew; the designs are the object in three colourways on a soft shadow.
void drawItem(Ctx& c) {
    int item = c.nums.size() >= 2 ? c.nums[c.nums.size() - 2] : c.index;
    int variant = c.nums.size() >= 2 ? c.index : 1;
    if (c.name.find("_Ani_") != std::string::npos && c.nums.size() >= 3) {
        // Animation frames of a design: item, design, frame.
        item = c.nums[c.nums.size() - 3];
        variant = c.nums[c.nums.size() - 2];
    }
    const std::string& code = pick(c.look->icons, item);
    double iw = c.w * 0.96, ih = c.h * 0.9;
    double x = (c.w - iw) / 2, y = c.h - ih - c.h * 0.06;
    // Floor shadow.
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2, c.h - c.h * 0.06);
    cairo_scale(c.cr, iw * 0.42, std::max(2.0, c.h * 0.05));
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(c.cr);
    cairo_set_source_rgba(c.cr, 0, 0, 0, 0.25);
    cairo_fill(c.cr);
    std::function<void(Surface&)> fx;
    double tilt = 0;
    if (variant == 0) {
        fx = [](Surface& s) { desaturate(s, 0.85, 0.25); };
        tilt = (nameHash(c.name) % 2 ? 1 : -1) * 6;
    } else if (variant == 2 || variant == 3) {
        // The other designs: the object in another colourway, softened so a turned hue doesn't
        // come out garish (a hot-pink sheet, a lime frame).
        const double hue = variant == 2 ? 40 : 200;
        fx = [hue](Surface& s) {
            hueRotate(s, hue);
            desaturate(s, 0.35, 0.0);
        };
    }
    paintIcon(c, code, x, y, iw, ih, true, fx, tilt, 1.35);
    if (variant == 0) {
        // Cobwebs of dust in a corner.
        cairo_move_to(c.cr, c.w * 0.15, c.h * 0.2);
        cairo_line_to(c.cr, c.w * 0.3, c.h * 0.35);
        cairo_move_to(c.cr, c.w * 0.2, c.h * 0.15);
        cairo_line_to(c.cr, c.w * 0.33, c.h * 0.3);
        strokeWith(c.cr, {0.85, 0.85, 0.8}, std::max(1.0, c.h * 0.015), 0.5);
    }
}

// Draws `draw` into a group and lays it down at the given opacity.
void withAlpha(Ctx& c, double alpha, const std::function<void()>& draw) {
    cairo_push_group(c.cr);
    draw();
    cairo_pop_group_to_source(c.cr);
    cairo_paint_with_alpha(c.cr, alpha);
}

// The frame's place in its sequence, 0 at the first frame and 1 at the last.
double progressOf(const Ctx& c) {
    int n = std::max(c.frames, 1);
    return n <= 1 ? 1.0 : std::clamp((c.frame - 1) / double(n - 1), 0.0, 1.0);
}

// An item's reveal pieces: piece j of n is the j-th band of the item from the bottom, so the
// pieces dropping in one after another build it up from the floor. Still pictures are whole.
void roleItem(Ctx& c) {
    if (c.frame == 0 || c.frames < 2) {
        drawItem(c);
        return;
    }
    int n = c.frames, j = std::clamp(c.frame, 1, n);
    double y1 = c.h * (n - j + 1) / n, y0 = c.h * (n - j) / n;
    cairo_save(c.cr);
    // Whole pixel rows, so neighbouring pieces neither overlap nor leave a seam.
    cairo_rectangle(c.cr, 0, std::round(y0), c.w, std::round(y1) - std::round(y0));
    cairo_clip(c.cr);
    drawItem(c);
    cairo_restore(c.cr);
}

// A rug rolled out over its frames: frame k shows the part unrolled so far, with the roll at
// its edge; the last frame lies flat.
void roleItemUnroll(Ctx& c) {
    double t = c.frame == 0 ? 1.0 : std::clamp(c.frame / double(std::max(c.frames, 1)), 0.0, 1.0);
    double edge = c.w * (0.12 + 0.88 * t);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, 0, 0, edge, c.h);
    cairo_clip(c.cr);
    drawItem(c);
    cairo_restore(c.cr);
    if (t < 1.0) {
        double rw = std::max(6.0, c.w * 0.07), top = c.h * 0.12, bottom = c.h * 0.9;
        roundRect(c.cr, edge - rw / 2, top, rw, bottom - top, rw / 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(edge - rw / 2, 0, edge + rw / 2, 0);
        Rgb a = lighter(c.pal.top, 0.3), b = darker(c.pal.bottom, 0.3);
        cairo_pattern_add_color_stop_rgb(g, 0, b.r, b.g, b.b);
        cairo_pattern_add_color_stop_rgb(g, 0.45, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
        cairo_set_source(c.cr, g);
        cairo_fill_preserve(c.cr);
        cairo_pattern_destroy(g);
        strokeWith(c.cr, c.pal.edge, 1.5);
    }
}

// Water that moves: the item with ripples spreading on it and glints that travel, a step
// further in each frame, so the frames loop.
void roleItemLoop(Ctx& c) {
    drawItem(c);
    double t = c.frame == 0 ? 0.0 : (c.frame - 1) / double(std::max(c.frames, 1));
    double cx = c.w / 2, cy = c.h * 0.62;
    for (int i = 0; i < 2; ++i) {
        double phase = std::fmod(t + i * 0.5, 1.0);
        cairo_save(c.cr);
        cairo_translate(c.cr, cx, cy);
        cairo_scale(c.cr, c.w * (0.12 + 0.3 * phase), c.h * (0.05 + 0.12 * phase));
        cairo_arc(c.cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(c.cr);
        strokeWith(c.cr, {1, 1, 1}, std::max(1.5, c.h * 0.02), 0.8 * (1 - phase) + 0.1);
    }
    for (int i = 0; i < 3; ++i) {
        double a = (t + i / 3.0) * 2 * kPi;
        double sx = cx + std::cos(a) * c.w * 0.3, sy = c.h * 0.45 + std::sin(a) * c.h * 0.18;
        star(c.cr, sx, sy, std::min(c.w, c.h) * 0.07, std::min(c.w, c.h) * 0.018, 4);
        cairo_set_source_rgba(c.cr, 1, 1, 0.9, 0.95);
        cairo_fill(c.cr);
    }
}

// A creature hopping: crouched in the first frame, up in the air halfway, landing after, each
// frame a little turned, so the frames loop as a hop.
void roleHop(Ctx& c) {
    int n = std::max(c.frames, 1);
    double phase = c.frame == 0 ? 0.0 : 2 * kPi * (c.frame - 1) / n;
    double lift = std::max(0.0, std::sin(phase)) * c.h * 0.2;
    double squash = 1 - 0.14 * std::cos(phase);
    double tilt = 9 * std::sin(2 * phase + 0.6);
    double iw = c.w * 0.78, ih = c.h * 0.74 * squash;
    double x = (c.w - iw) / 2, y = c.h - ih - lift - c.h * 0.04;
    // Its shadow stays on the ground and shrinks as it rises.
    double k = 1 - lift / (c.h * 0.3);
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2, c.h - c.h * 0.05);
    cairo_scale(c.cr, iw * 0.4 * k, std::max(1.5, c.h * 0.04));
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(c.cr);
    cairo_set_source_rgba(c.cr, 0, 0, 0, 0.25);
    cairo_fill(c.cr);
    paintIcon(c, c.icon(1), x, y, iw, ih, false, nullptr, tilt, 1.3);
}

// A blast growing out from the bomb and fading at its end, with sparks flying further out.
void roleBlast(Ctx& c) {
    double t = progressOf(c);
    double m = std::min(c.w, c.h);
    double size = m * (0.3 + 0.62 * t);
    double alpha = t < 0.99 ? 1.0 : 0.45;
    withAlpha(c, alpha, [&] {
        paintIcon(c, c.icon(1), (c.w - size) / 2, (c.h - size) / 2, size, size, false, nullptr,
                  20 * t);
        for (int i = 0; i < 10; ++i) {
            double a = i * 2 * kPi / 10 + 0.3;
            double r0 = m * (0.12 + 0.36 * t), r1 = r0 + m * 0.08;
            cairo_move_to(c.cr, c.w / 2 + std::cos(a) * r0, c.h / 2 + std::sin(a) * r0);
            cairo_line_to(c.cr, c.w / 2 + std::cos(a) * r1, c.h / 2 + std::sin(a) * r1);
            cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
            strokeWith(c.cr, {1, 0.85, 0.3}, std::max(2.0, m * 0.025), 0.95);
        }
    });
}

// A pinching hand: the fingers spread a little more in each frame, between two arrows that
// move apart (zoom in).
void roleZoomHand(Ctx& c) {
    double t = progressOf(c);
    double m = std::min(c.w, c.h);
    double is = m * (0.58 + 0.14 * t);
    paintIcon(c, c.icon(1), (c.w - is) / 2, (c.h - is) / 2, is, is, true, nullptr, -10 + 20 * t);
    for (int side = -1; side <= 1; side += 2) {
        double d = m * (0.3 + 0.14 * t);
        double ax = c.w / 2 + side * d * 0.7, ay = c.h / 2 - side * d * 0.7;
        double dx = side * 0.7, dy = -side * 0.7;
        double hl = m * 0.1;
        cairo_move_to(c.cr, ax + dx * hl, ay + dy * hl);
        cairo_line_to(c.cr, ax - dy * hl * 0.7, ay + dx * hl * 0.7);
        cairo_line_to(c.cr, ax + dy * hl * 0.7, ay - dx * hl * 0.7);
        cairo_close_path(c.cr);
        setRgb(c.cr, {1, 1, 1});
        cairo_fill_preserve(c.cr);
        strokeWith(c.cr, {0.15, 0.25, 0.5}, std::max(1.0, m * 0.015));
    }
}

// A tick that pops in: it grows, overshoots and settles, with a ring of light spreading out
// behind it in the later frames.
void roleTickIn(Ctx& c) {
    static const double grow[9] = {0.2, 0.38, 0.56, 0.74, 0.92, 1.08, 1.14, 1.04, 1.0};
    int n = std::max(c.frames, 1);
    int k = std::clamp(c.frame == 0 ? n : c.frame, 1, n);
    double t = n <= 1 ? 1.0 : (k - 1) / double(n - 1);
    double s = grow[std::clamp(static_cast<int>(std::lround(t * 8)), 0, 8)];
    double m = std::min(c.w, c.h);
    if (t > 0.5) {
        double rt = (t - 0.5) / 0.5;
        cairo_arc(c.cr, c.w / 2, c.h / 2, m * (0.3 + 0.18 * rt), 0, 2 * kPi);
        strokeWith(c.cr, {1, 0.95, 0.6}, std::max(1.5, m * 0.05), 0.9 * (1 - rt) + 0.05);
    }
    double is = m * 0.72 * s;
    paintIcon(c, c.icon(1), (c.w - is) / 2, (c.h - is) / 2, is, is, true);
}

// A tutorial hand: the first picture points, the second presses (lower, a little smaller,
// with a tap mark at the fingertip).
void roleHand(Ctx& c) {
    bool pressed = c.index == 2;
    double m = std::min(c.w, c.h);
    double iw = c.w * (pressed ? 0.8 : 0.88), ih = c.h * (pressed ? 0.76 : 0.84);
    double x = (c.w - iw) / 2, y = pressed ? c.h - ih : c.h * 0.02;
    paintIcon(c, c.icon(1), x, y, iw, ih, true, nullptr, pressed ? 8 : -6);
    if (pressed) {
        cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
        double fx = c.w * 0.5, fy = y + ih * 0.04;
        for (int i = -1; i <= 1; ++i) {
            double a = -kPi / 2 + i * 0.7;
            cairo_move_to(c.cr, fx + std::cos(a) * m * 0.12, fy + std::sin(a) * m * 0.12);
            cairo_line_to(c.cr, fx + std::cos(a) * m * 0.22, fy + std::sin(a) * m * 0.22);
            strokeWith(c.cr, {1, 1, 1}, std::max(1.5, m * 0.05), 1.0, true);
            strokeWith(c.cr, {0.2, 0.3, 0.6}, std::max(1.0, m * 0.025));
        }
    }
}

// The pieces of an event button: 1 the round plate, 2 the figure standing on it, 3 a small
// companion that hops about, and the last the figure lit up (it flashes between the two).
void roleEventPiece(Ctx& c) {
    double m = std::min(c.w, c.h);
    int piece = c.index;
    if (piece == 1) {
        chromeDisc(c.cr, c.w / 2, c.h / 2, m / 2, c.pal, true);
        cairo_arc(c.cr, c.w / 2, c.h / 2, m * 0.36, 0, 2 * kPi);
        strokeWith(c.cr, lighter(c.pal.top, 0.5), std::max(1.5, m * 0.03), 0.8);
        return;
    }
    if (piece == 3) {
        double is = m * 0.36;
        paintIcon(c, c.icon(2), c.w * 0.6, c.h * 0.06, is, is, true);
        return;
    }
    bool lit = piece > 3;
    double is = m * (lit ? 0.7 : 0.66);
    double x = (c.w - is) / 2, y = c.h - is - m * 0.06;
    if (lit) {
        cairo_arc(c.cr, c.w / 2, y + is / 2, is * 0.62, 0, 2 * kPi);
        cairo_pattern_t* g =
            cairo_pattern_create_radial(c.w / 2, y + is / 2, 0, c.w / 2, y + is / 2, is * 0.62);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.7, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.4, 0);
        cairo_set_source(c.cr, g);
        cairo_fill(c.cr);
        cairo_pattern_destroy(g);
    }
    std::function<void(Surface&)> fx;
    if (lit) fx = [](Surface& s) { tintTowards(s, {1, 1, 0.75}, 0.3); };
    paintIcon(c, c.icon(1), x, y, is, is, true, fx);
    if (lit) {
        for (int i = 0; i < 3; ++i) {
            double sx = c.w * (0.2 + 0.3 * i), sy = c.h * (0.3 - 0.1 * (i % 2));
            star(c.cr, sx, sy, m * 0.08, m * 0.02, 4);
            cairo_set_source_rgba(c.cr, 1, 1, 0.9, 1);
            cairo_fill(c.cr);
        }
    }
}

// An opened gift: the box in the lower half with its lid off and leaning on its side, and
// light rising out of it.
void roleOpenBox(Ctx& c) {
    cairo_t* cr = c.cr;
    double m = std::min(c.w, c.h);
    double bw = m * 0.62, bh = m * 0.36, bx = (c.w - bw) / 2, by = c.h - bh - m * 0.05;
    // Light from the open box.
    cairo_move_to(cr, bx + bw * 0.08, by);
    cairo_line_to(cr, bx + bw * 0.92, by);
    cairo_line_to(cr, bx + bw * 1.1, c.h * 0.1);
    cairo_line_to(cr, bx - bw * 0.1, c.h * 0.1);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, by, 0, c.h * 0.1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.6, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The box: its dark inside, then the front with the ribbon down the middle.
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, bx + bw * 0.1, by - bh * 0.22);
    cairo_line_to(cr, bx + bw * 0.9, by - bh * 0.22);
    cairo_line_to(cr, bx + bw, by);
    cairo_close_path(cr);
    setRgb(cr, {0.35, 0.05, 0.12});
    cairo_fill_preserve(cr);
    strokeWith(cr, {0.3, 0.02, 0.08}, 2);
    roundRect(cr, bx, by, bw, bh, m * 0.03);
    linearFill(cr, by, by + bh, {0.95, 0.3, 0.35}, {0.7, 0.1, 0.2}, true);
    strokeWith(cr, {0.35, 0.02, 0.08}, std::max(2.0, m * 0.015));
    cairo_rectangle(cr, c.w / 2 - bw * 0.08, by, bw * 0.16, bh);
    linearFill(cr, by, by + bh, {1, 0.9, 0.45}, {0.85, 0.6, 0.15}, true);
    strokeWith(cr, {0.5, 0.3, 0.05}, 1.5);
    // The lid, off and leaning against the box's left side (the top stays clear for what
    // comes out of it).
    cairo_save(cr);
    cairo_translate(cr, bx - bw * 0.02, by + bh * 0.62);
    cairo_rotate(cr, -1.25);
    roundRect(cr, -bw * 0.08, -bh * 0.2, bw * 0.75, bh * 0.32, m * 0.03);
    linearFill(cr, -bh * 0.2, bh * 0.12, {1, 0.4, 0.42}, {0.75, 0.12, 0.22}, true);
    strokeWith(cr, {0.35, 0.02, 0.08}, std::max(2.0, m * 0.015));
    cairo_rectangle(cr, bw * 0.22, -bh * 0.2, bw * 0.14, bh * 0.32);
    linearFill(cr, -bh * 0.2, bh * 0.12, {1, 0.9, 0.45}, {0.85, 0.6, 0.15}, true);
    strokeWith(cr, {0.5, 0.3, 0.05}, 1.5);
    cairo_restore(cr);
    for (int i = 0; i < 4; ++i) {
        double sx = c.w * (0.3 + 0.14 * i), sy = c.h * (0.25 + 0.12 * (i % 2));
        star(cr, sx, sy, m * 0.05, m * 0.013, 4);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 1);
        cairo_fill(cr);
    }
}

// The line over a progress bar: a shine along its top and notches, with the middle left clear
// so the fill under it shows how far the bar has come.
void roleBarLine(Ctx& c) {
    double r = c.h / 2;
    roundRect(c.cr, c.h * 0.3, c.h * 0.14, c.w - c.h * 0.6, c.h * 0.2, r * 0.2);
    cairo_set_source_rgba(c.cr, 1, 1, 1, 0.45);
    cairo_fill(c.cr);
    for (int i = 1; i < 10; ++i) {
        double x = c.w * i / 10.0;
        cairo_move_to(c.cr, x, c.h * 0.55);
        cairo_line_to(c.cr, x, c.h * 0.92);
        strokeWith(c.cr, {0.1, 0.1, 0.2}, std::max(1.0, c.h * 0.07), 0.45);
    }
}

// A treasure chest with a keyhole and its key beside it.
void roleChest(Ctx& c) {
    cairo_t* cr = c.cr;
    double m = std::min(c.w, c.h);
    double bw = c.w * 0.86, bx = (c.w - bw) / 2;
    double lidTop = c.h * 0.16, lidH = c.h * 0.3, bodyTop = lidTop + lidH, bodyH = c.h * 0.44;
    Rgb wood = {0.62, 0.36, 0.16}, woodDark = {0.38, 0.2, 0.08}, band = {1, 0.8, 0.3};
    // The body.
    roundRect(cr, bx, bodyTop, bw, bodyH, m * 0.04);
    linearFill(cr, bodyTop, bodyTop + bodyH, wood, woodDark, true);
    strokeWith(cr, {0.25, 0.12, 0.04}, std::max(2.0, m * 0.02));
    // The domed lid.
    cairo_move_to(cr, bx, bodyTop);
    cairo_line_to(cr, bx, lidTop + lidH * 0.5);
    cairo_curve_to(cr, bx, lidTop - lidH * 0.2, bx + bw, lidTop - lidH * 0.2, bx + bw,
                   lidTop + lidH * 0.5);
    cairo_line_to(cr, bx + bw, bodyTop);
    cairo_close_path(cr);
    linearFill(cr, lidTop, bodyTop, lighter(wood, 0.2), wood, true);
    strokeWith(cr, {0.25, 0.12, 0.04}, std::max(2.0, m * 0.02));
    // Gold bands and the lock plate.
    for (double fx : {0.14, 0.8}) {
        cairo_rectangle(cr, bx + bw * fx, lidTop + lidH * 0.05, bw * 0.06, bodyH + lidH * 0.95);
        linearFill(cr, lidTop, bodyTop + bodyH, band, darker(band, 0.35), true);
        strokeWith(cr, {0.45, 0.3, 0.05}, 1.5);
    }
    double px = c.w / 2, py = bodyTop + bodyH * 0.1, pw = bw * 0.2, ph = bodyH * 0.45;
    roundRect(cr, px - pw / 2, py - ph * 0.3, pw, ph, pw * 0.2);
    linearFill(cr, py - ph * 0.3, py + ph, band, darker(band, 0.35), true);
    strokeWith(cr, {0.45, 0.3, 0.05}, 1.5);
    cairo_arc(cr, px, py + ph * 0.15, pw * 0.14, 0, 2 * kPi);
    cairo_move_to(cr, px - pw * 0.07, py + ph * 0.2);
    cairo_line_to(cr, px + pw * 0.07, py + ph * 0.2);
    cairo_line_to(cr, px + pw * 0.1, py + ph * 0.5);
    cairo_line_to(cr, px - pw * 0.1, py + ph * 0.5);
    cairo_close_path(cr);
    setRgb(cr, {0.15, 0.08, 0.02});
    cairo_fill(cr);
    // The key leans against the chest.
    if (!c.icon().empty()) {
        double ks = m * 0.34;
        paintIcon(c, c.icon(1), c.w - ks * 1.02, c.h - ks * 1.02, ks, ks, true, nullptr, 30);
    }
}

// The box ladder's characters stand in the panel's frame, each in a corner of its own: the
// first at the lower left, the second at the lower right, the third at the upper left.
void roleCornerCharacter(Ctx& c) {
    double m = std::min(c.w, c.h);
    double is = m * 0.23;
    int k = std::clamp(c.index, 1, 3);
    double x = k == 2 ? c.w - is * 1.02 : is * 0.02;
    double y = k == 3 ? c.h * 0.1 : c.h - is * 1.02;
    paintIcon(c, c.icon(k), x, y, is, is, true, nullptr, k == 2 ? 8 : -8);
}

// The chooser's area cards: the area's scene with its object and name; the locked card is
// greyed under a padlock.
void roleCard(Ctx& c, bool locked) {
    static const char* palettes[3] = {"sea", "teal", "orange"};
    int area = std::clamp(c.index, 1, 3);
    Palette p = paletteNamed(locked ? "grey" : palettes[area - 1]);
    double r = std::min(c.w, c.h) * 0.1;
    chromeBox(c.cr, 0, 0, c.w, c.h, r, p, true);
    double in = std::min(c.w, c.h) * 0.06;
    double drop = std::clamp(std::min(c.w, c.h) * 0.06, 1.0, 8.0);
    cairo_save(c.cr);
    roundRect(c.cr, in, in, c.w - 2 * in, c.h - drop - 2 * in, r * 0.7);
    cairo_clip_preserve(c.cr);
    linearFill(c.cr, 0, c.h, lighter(p.top, 0.4), p.bottom);
    lightBeams(c, 4, 0.15);
    bubbles(c, 12, 10, 0.4);
    cairo_restore(c.cr);
    double is = c.h * 0.5;
    std::function<void(Surface&)> fx;
    if (locked) fx = [](Surface& s) { desaturate(s, 0.95, 0.3); };
    paintIcon(c, pick(c.look->icons, area), c.w / 2 - is / 2, c.h * 0.12, is, is, true, fx);
    if (locked) {
        double ls = c.h * 0.3;
        paintIcon(c, "1f512", c.w / 2 - ls / 2, c.h * 0.25, ls, ls, true);
    }
    double bh = c.h * 0.2;
    // A locked card's unlock hint opens over its right half, so its name plate keeps to the
    // left half.
    double px = locked ? c.w * 0.06 : c.w * 0.1, pw = locked ? c.w * 0.4 : c.w * 0.8;
    roundRect(c.cr, px, c.h - drop - in - bh * 1.15, pw, bh, bh / 2);
    linearFill(c.cr, 0, c.h, p.accent, darker(p.accent, 0.3), true);
    strokeWith(c.cr, p.edge, 3);
    Fonts::Style st = inkStyle(p);
    c.kit.fonts.draw(c.cr, c.caption(area), px + pw / 2, c.h - drop - in - bh * 0.65, pw * 0.92,
                     bh * 0.8, bh * 0.6, st);
}

// A story character: the figure from the icon set standing in a soft spotlight; the talking
// picture leans in (no speech balloon of its own: the story's bubble is the balloon, and a
// second one would peek out under it).
void roleCharacter(Ctx& c) {
    bool talking = c.index == 2;
    double cx = c.w / 2;
    cairo_save(c.cr);
    cairo_translate(c.cr, cx, c.h * 0.92);
    cairo_scale(c.cr, c.w * 0.45, c.h * 0.05);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(c.cr);
    cairo_set_source_rgba(c.cr, 0, 0, 0, 0.3);
    cairo_fill(c.cr);
    double is = std::min(c.w * 0.98, c.h * 0.6);
    paintIcon(c, c.icon(c.nums.empty() ? 1 : c.nums[0]), cx - is / 2, c.h * 0.9 - is, is, is, true,
              nullptr, talking ? -6 : 0);
}

// A frame of a sticker that rocks: the look's icon on a burst.
void roleSticker(Ctx& c) {
    double m = std::min(c.w, c.h);
    star(c.cr, c.w / 2, c.h / 2, m * 0.5, m * 0.4, 12);
    linearFill(c.cr, 0, c.h, c.pal.top, c.pal.bottom, true);
    strokeWith(c.cr, c.pal.edge, std::max(1.5, m * 0.04));
    if (!c.caption().empty()) {
        c.kit.fonts.draw(c.cr, c.caption(), c.w / 2, c.h / 2, m * 0.7, m * 0.6, m * 0.35,
                         inkStyle(c.pal));
    } else if (!c.icon().empty()) {
        paintIcon(c, c.icon(), c.w / 2 - m * 0.3, c.h / 2 - m * 0.3, m * 0.6, m * 0.6, false);
    }
}

// A tile overlay (ice, chains, grass, fog, curtain, wool): the icon or drawn shape over the
// whole tile.
void roleOverlay(Ctx& c) {
    const std::string& code = c.icon();
    if (code.empty()) return;
    if (code[0] == '@') {
        drawnShape(c, code, 0, 0, c.w, c.h);
        return;
    }
    double m = std::min(c.w, c.h);
    if (c.caption() == "veil") {
        // A soft veil over the whole tile under the icon (fog, wool).
        roundRect(c.cr, 1, 1, c.w - 2, c.h - 2, m * 0.18);
        radialFill(c.cr, c.w / 2, c.h / 2, m * 0.7, lighter(c.pal.top, 0.5), c.pal.top, true);
        strokeWith(c.cr, c.pal.edge, std::max(1.0, m * 0.03));
    }
    paintIcon(c, code, c.w * 0.06, c.h * 0.06, c.w * 0.88, c.h * 0.88, true);
}

// Two chains of steel links crossing over the tile corner to corner, held by a padlock where
// they cross: dark outlines so the chain reads against a light tile.
void roleChain(Ctx& c) {
    cairo_t* cr = c.cr;
    double m = std::min(c.w, c.h);
    double link = m * 0.2, thick = std::max(1.5, m * 0.055);
    for (int diag = 0; diag < 2; ++diag) {
        double x0 = diag ? c.w * 0.06 : c.w * 0.94, y0 = c.h * 0.06;
        double x1 = diag ? c.w * 0.94 : c.w * 0.06, y1 = c.h * 0.94;
        double len = std::hypot(x1 - x0, y1 - y0), ang = std::atan2(y1 - y0, x1 - x0);
        int links = std::max(3, static_cast<int>(len / (link * 0.8)));
        for (int i = 0; i < links; ++i) {
            double t = (i + 0.5) / links;
            cairo_save(cr);
            cairo_translate(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            cairo_rotate(cr, ang);
            cairo_scale(cr, link * 0.55, link * (i % 2 ? 0.16 : 0.3));
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            strokeWith(cr, {0.12, 0.13, 0.16}, thick * 1.8, 1.0, true);
            strokeWith(cr, i % 2 ? Rgb{0.62, 0.66, 0.72} : Rgb{0.8, 0.83, 0.88}, thick);
        }
    }
    // The padlock where they cross.
    double lw = m * 0.3, lh = m * 0.24, lx = (c.w - lw) / 2, ly = c.h / 2 - lh * 0.25;
    cairo_arc(cr, c.w / 2, ly, lw * 0.28, kPi, 2 * kPi);
    strokeWith(cr, {0.12, 0.13, 0.16}, thick * 1.8, 1.0, true);
    strokeWith(cr, {0.75, 0.78, 0.84}, thick);
    roundRect(cr, lx, ly, lw, lh, lh * 0.2);
    linearFill(cr, ly, ly + lh, {1, 0.82, 0.3}, {0.8, 0.5, 0.1}, true);
    strokeWith(cr, {0.3, 0.18, 0.02}, std::max(1.0, m * 0.025));
    cairo_arc(cr, c.w / 2, ly + lh * 0.45, lh * 0.14, 0, 2 * kPi);
    setRgb(cr, {0.2, 0.1, 0.02});
    cairo_fill(cr);
}

// The seabed in front of the title: a sandy bank along the bottom with corals and shells, open
// above so the title shows through.
void roleSeabed(Ctx& c) {
    // A sandbank with soft, rounded ends.
    double gy = c.h * 0.68, x0 = c.w * 0.03, x1 = c.w * 0.97;
    cairo_move_to(c.cr, x0, c.h * 0.97);
    cairo_curve_to(c.cr, x0 - c.w * 0.02, gy + c.h * 0.1, x0 + c.w * 0.05, gy + c.h * 0.02,
                   c.w * 0.2, gy + c.h * 0.03);
    cairo_curve_to(c.cr, c.w * 0.35, gy - c.h * 0.06, c.w * 0.45, gy + c.h * 0.06, c.w * 0.58,
                   gy - c.h * 0.01);
    cairo_curve_to(c.cr, c.w * 0.7, gy - c.h * 0.07, c.w * 0.85, gy + c.h * 0.02, x1 - c.w * 0.04,
                   gy + c.h * 0.04);
    cairo_curve_to(c.cr, x1 + c.w * 0.02, gy + c.h * 0.08, x1 + c.w * 0.01, c.h * 0.9,
                   x1 - c.w * 0.02, c.h * 0.97);
    cairo_close_path(c.cr);
    linearFill(c.cr, gy - c.h * 0.05, c.h, lighter(c.pal.top, 0.3), c.pal.bottom, true);
    strokeWith(c.cr, c.pal.edge, 3, 0.6);
    Rng dots(5);
    for (int i = 0; i < 60; ++i) {
        double x = x0 + (x1 - x0) * dots.next(), y = gy + c.h * 0.08 + dots.next() * c.h * 0.2;
        cairo_arc(c.cr, x, y, 1.5 + dots.next() * 2, 0, 2 * kPi);
        cairo_set_source_rgba(c.cr, 1, 1, 1, 0.35);
        cairo_fill(c.cr);
    }
    size_t n = c.iconCount();
    Rng r(nameHash(c.name));
    for (size_t i = 0; i < n; ++i) {
        double s2 = c.h * (0.16 + 0.1 * r.next());
        double x = c.w * (i + 0.5) / n - s2 / 2;
        double y = gy + c.h * 0.02 - s2 * 0.6 + r.next() * c.h * 0.1;
        paintIcon(c, c.icon(static_cast<int>(i + 1)), x, y, s2, s2, true);
    }
}

// A row of icons on a soft pill.
void roleIconRow(Ctx& c) {
    roundRect(c.cr, 2, 2, c.w - 4, c.h - 4, c.h * 0.3);
    cairo_set_source_rgba(c.cr, 1, 1, 1, 0.55);
    cairo_fill_preserve(c.cr);
    strokeWith(c.cr, c.pal.edge, 2, 0.5);
    size_t n = std::max<size_t>(1, c.iconCount());
    double is = std::min(c.h * 0.8, c.w / (n + 0.5));
    for (size_t i = 0; i < n; ++i) {
        double x = c.w * (i + 0.5) / n - is / 2;
        paintIcon(c, c.icon(static_cast<int>(i + 1)), x, (c.h - is) / 2, is, is, true);
    }
}

// A glowing frame round a tile (the magnet's pick, a chosen design).
void roleHalo(Ctx& c) {
    double m = std::min(c.w, c.h);
    double bw = std::max(3.0, m * 0.08);
    for (int i = 3; i >= 1; --i) {
        roundRect(c.cr, bw, bw, c.w - 2 * bw, c.h - 2 * bw, m * 0.2);
        strokeWith(c.cr, c.pal.accent, bw * i * 0.7, 0.25);
    }
    roundRect(c.cr, bw, bw, c.w - 2 * bw, c.h - 2 * bw, m * 0.2);
    strokeWith(c.cr, c.pal.bottom, bw * 0.6);
}

void roleDimIcon(Ctx& c) {
    double m = std::min(c.w, c.h), pad = m * 0.04;
    paintIcon(c, c.icon(), pad, pad, c.w - 2 * pad, c.h - 2 * pad, true,
              [](Surface& s) { desaturate(s, 0.9, 0.35); });
}

void roleDimRound(Ctx& c) {
    double r = std::min(c.w, c.h) / 2;
    chromeDisc(c.cr, c.w / 2, c.h / 2, r, c.pal, true);
    double is = r * 1.2;
    paintIcon(c, c.icon(), c.w / 2 - is / 2, c.h / 2 - is / 2, is, is, true,
              [](Surface& s) { desaturate(s, 1.0, 0.3); });
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(c.cr, c.w / 2 - r * 0.55, c.h / 2 + r * 0.55);
    cairo_line_to(c.cr, c.w / 2 + r * 0.55, c.h / 2 - r * 0.55);
    strokeWith(c.cr, {0.85, 0.15, 0.15}, r * 0.16);
}

// The wheel's cover: the hub in the middle and the pointer at the top.
void roleWheelCap(Ctx& c) {
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2;
    cairo_move_to(c.cr, cx - R * 0.12, R * 0.02);
    cairo_line_to(c.cr, cx + R * 0.12, R * 0.02);
    cairo_line_to(c.cr, cx, R * 0.3);
    cairo_close_path(c.cr);
    linearFill(c.cr, 0, R * 0.3, {1, 0.4, 0.4}, {0.75, 0.1, 0.15}, true);
    strokeWith(c.cr, {0.4, 0.05, 0.05}, std::max(1.5, R * 0.02));
    chromeDisc(c.cr, cx, cy, R * 0.16, c.pal, false);
    star(c.cr, cx, cy - R * 0.01, R * 0.08, R * 0.035, 5);
    setRgb(c.cr, {1, 1, 0.9});
    cairo_fill(c.cr);
}

// A card: a framed face in the palette with its icon large in the middle and its caption
// (a count or a name) at the bottom.
void roleCardFace(Ctx& c) {
    double m = std::min(c.w, c.h);
    chromeBox(c.cr, 0, 0, c.w, c.h, m * 0.14, c.pal, true);
    double in = m * 0.09, drop = std::clamp(m * 0.06, 1.0, 8.0);
    roundRect(c.cr, in, in, c.w - 2 * in, c.h - drop - 2 * in, m * 0.09);
    const Palette& cream = paletteNamed("cream");
    linearFill(c.cr, 0, c.h, cream.top, cream.bottom);
    bool hasCaption = !c.caption().empty();
    double area = c.h - drop - 2 * in - (hasCaption ? c.h * 0.22 : 0);
    double is = std::min(c.w - 3 * in, area * 0.86);
    if (!c.icon().empty())
        paintIcon(c, c.icon(), c.w / 2 - is / 2, in + (area - is) / 2, is, is, true);
    if (hasCaption) {
        c.kit.fonts.draw(c.cr, c.caption(), c.w / 2, c.h - drop - in - c.h * 0.12, c.w * 0.8,
                         c.h * 0.2, c.h * 0.16, inkStyle(c.pal));
    }
}

// The back of a card: a lattice of small stars over the palette's colour, with the icon (a
// question mark) in the middle, so it reads as a card still face down.
void roleCardBack(Ctx& c) {
    double m = std::min(c.w, c.h);
    chromeBox(c.cr, 0, 0, c.w, c.h, m * 0.14, c.pal, true);
    double in = m * 0.09, drop = std::clamp(m * 0.06, 1.0, 8.0);
    cairo_save(c.cr);
    roundRect(c.cr, in, in, c.w - 2 * in, c.h - drop - 2 * in, m * 0.09);
    cairo_clip_preserve(c.cr);
    linearFill(c.cr, 0, c.h, lighter(c.pal.top, 0.15), darker(c.pal.bottom, 0.2));
    double step = m * 0.2;
    for (double y = in; y < c.h; y += step)
        for (double x = in + std::fmod(y / step, 2.0) * step / 2; x < c.w; x += step) {
            star(c.cr, x, y, step * 0.18, step * 0.07, 4);
            cairo_set_source_rgba(c.cr, 1, 1, 1, 0.22);
            cairo_fill(c.cr);
        }
    cairo_restore(c.cr);
    roundRect(c.cr, in * 1.6, in * 1.6, c.w - 3.2 * in, c.h - drop - 3.2 * in, m * 0.07);
    strokeWith(c.cr, lighter(c.pal.accent, 0.3), std::max(1.5, m * 0.015), 0.8);
    double is = m * 0.5;
    if (!c.icon().empty())
        paintIcon(c, c.icon(), (c.w - is) / 2, (c.h - drop - is) / 2, is, is, true);
}

// A gift over a tile, torn a little more by each hit: the first picture is whole, the second
// has a tear across its front, the third has lost its lid as well; the tile shows through.
void roleGiftCover(Ctx& c) {
    double m = std::min(c.w, c.h), pad = m * 0.04;
    paintIcon(c, c.icon(1), pad, pad, c.w - 2 * pad, c.h - 2 * pad, m >= 24);
    int hits = std::clamp(c.index, 1, 3) - 1;
    if (hits == 0) return;
    cairo_t* cr = c.cr;
    Rng r(nameHash(c.name));
    auto tear = [&](double y0, double depth) {
        cairo_move_to(cr, 0, y0);
        int teeth = 7;
        for (int i = 1; i <= teeth; ++i) {
            double x = c.w * i / teeth;
            cairo_line_to(cr, x - c.w / teeth / 2, y0 + depth * (0.6 + 0.8 * r.next()));
            cairo_line_to(cr, x, y0 + depth * 0.2 * r.next());
        }
        cairo_line_to(cr, c.w, y0 - depth);
        for (int i = teeth; i >= 0; --i)
            cairo_line_to(cr, c.w * i / teeth, y0 - depth * (0.6 + 0.6 * r.next()));
        cairo_close_path(cr);
    };
    // Holes are cut out of the picture, with a pale torn edge round each.
    auto cut = [&](bool edge) {
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        setRgb(cr, {0, 0, 0});
        cairo_fill_preserve(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        if (edge)
            strokeWith(cr, {1, 0.95, 0.85}, std::max(1.0, m * 0.03), 0.9);
        else
            cairo_new_path(cr);
    };
    tear(c.h * 0.64, c.h * 0.07);
    cut(true);
    if (hits >= 2) {
        // The lid is gone: everything above a ragged line across the top.
        cairo_rectangle(cr, 0, 0, c.w, c.h * 0.3);
        cut(false);
        tear(c.h * 0.32, c.h * 0.05);
        cut(true);
    }
}

}  // namespace

std::string sequenceStem(const std::string& name, int* frame) {
    size_t ani = name.find("_Ani_");
    size_t dot = name.rfind('.');
    if (ani == std::string::npos || dot == std::string::npos || dot <= ani + 5) return {};
    size_t digits = dot;
    while (digits > ani + 5 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    if (digits == dot) return {};
    if (frame) *frame = std::atoi(name.substr(digits, dot - digits).c_str());
    return name.substr(0, digits);
}

uint32_t nameHash(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    return h;
}

void drawPicture(const Kit& kit, const std::string& name, Surface& out) {
    const Look* look = kit.book.find(name);
    std::string role = look ? look->role : "panel";
    Ctx c{kit,
          name,
          look,
          numbersOf(name),
          0,
          paletteNamed(look ? look->palette : ""),
          out,
          out.cr(),
          static_cast<double>(out.width()),
          static_cast<double>(out.height())};
    c.index = c.nums.empty() ? 0 : c.nums.back();
    int frame = 0;
    std::string stem = sequenceStem(name, &frame);
    if (!stem.empty()) {
        c.frame = frame;
        if (kit.sequences) {
            auto seq = kit.sequences->find(stem);
            if (seq != kit.sequences->end()) c.frames = seq->second;
        }
    }
    static const std::map<std::string, std::function<void(Ctx&)>> roles = {
        {"fill", roleFill},
        {"clear", [](Ctx&) {}},
        {"probe", roleProbe},
        {"scene", roleScene},
        {"panel", rolePanel},
        {"button", roleButton},
        {"round", roleRound},
        {"roundhigh", roleRoundHigh},
        {"spincoin", roleSpinCoin},
        {"booster", roleBooster},
        {"icon", roleIcon},
        {"title", roleTitle},
        {"subtitle", roleSubtitle},
        {"titlepart", roleTitlePart},
        {"text", roleText},
        {"link", roleLink},
        {"bubble", roleBubble},
        {"barback", roleBarBack},
        {"barfill", roleBarFill},
        {"tile", [](Ctx& x) { roleTile(x, false); }},
        {"tileshade", [](Ctx& x) { roleTile(x, true); }},
        {"tileicon", roleIcon},
        {"rack", roleRack},
        {"rays", roleRays},
        {"wheel", roleWheel},
        {"lights", roleLights},
        {"ring", roleRing},
        {"spinner", roleSpinner},
        {"arrow", roleArrow},
        {"rings", roleRings},
        {"glue", roleGlue},
        {"glint", roleGlint},
        {"counter", roleCounter},
        {"logo", roleLogo},
        {"glow", roleGlow},
        {"tilerow", roleTileRow},
        {"room", roleRoom},
        {"roomfull", roleRoomFull},
        {"item", roleItem},
        {"card", [](Ctx& x) { roleCard(x, false); }},
        {"lockedcard", [](Ctx& x) { roleCard(x, true); }},
        {"character", roleCharacter},
        {"sticker", roleSticker},
        {"overlay", roleOverlay},
        {"chain", roleChain},
        {"seabed", roleSeabed},
        {"iconrow", roleIconRow},
        {"halo", roleHalo},
        {"dimicon", roleDimIcon},
        {"dimround", roleDimRound},
        {"wheelcap", roleWheelCap},
        {"cardface", roleCardFace},
        {"itemunroll", roleItemUnroll},
        {"itemloop", roleItemLoop},
        {"hop", roleHop},
        {"blast", roleBlast},
        {"zoomhand", roleZoomHand},
        {"tickin", roleTickIn},
        {"hand", roleHand},
        {"eventpiece", roleEventPiece},
        {"openbox", roleOpenBox},
        {"barline", roleBarLine},
        {"chest", roleChest},
        {"cornerchar", roleCornerCharacter},
        {"cardback", roleCardBack},
        {"giftcover", roleGiftCover},
        {"iconhigh", roleIconHigh},
        {"prizeicon", rolePrizeIcon},
        {"hearthalf", roleHeartHalf},
    };
    // "role^f": the look is painted in the picture's top part and its lowest fraction f stays
    // clear, so a picture anchored at a fixed place shows its look raised above what lies there.
    const size_t lift = role.find('^');
    if (lift != std::string::npos) {
        const double f = std::clamp(std::atof(role.c_str() + lift + 1), 0.0, 0.9);
        role.resize(lift);
        c.h *= 1.0 - f;
    }
    auto it = roles.find(role);
    if (it == roles.end()) it = roles.find("panel");
    cairo_save(c.cr);
    it->second(c);
    cairo_restore(c.cr);
    keepRed(out);
}

}  // namespace assetgen
