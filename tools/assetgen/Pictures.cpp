#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "tools/assetgen/Art.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

std::string stemOf(const std::string& name) {
    size_t slash = name.rfind('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// Angle of (x, y) around (cx, cy), in degrees clockwise from straight up (y grows downwards).
float clockAngle(float x, float y, float cx, float cy) {
    float a = std::atan2(x - cx, -(y - cy)) * 180.f / kPi;
    return a < 0.f ? a + 360.f : a;
}

void drawCentredText(Canvas& c, const std::string& text, float cx, float cy, float scale,
                     Rgba colour, Rgba outline, bool outlined) {
    float w = textWidth(text) * scale;
    float x = cx - w * 0.5f;
    float y = cy - kTextCapHeight * scale * 0.5f;
    if (outlined)
        drawTextOutlined(c, text, x, y, scale, colour, outline);
    else
        drawText(c, text, x, y, scale, colour);
}

// Word-wraps `label` into lines no wider than maxWidth at scale 1; false if a word is too long.
bool wrap(const std::string& label, float maxWidth, std::vector<std::string>& lines) {
    lines.clear();
    std::string line, word;
    auto flushWord = [&]() -> bool {
        if (word.empty()) return true;
        if (textWidth(word) > maxWidth) return false;
        std::string joined = line.empty() ? word : line + " " + word;
        if (textWidth(joined) <= maxWidth) {
            line = joined;
        } else {
            lines.push_back(line);
            line = word;
        }
        word.clear();
        return true;
    };
    for (char ch : label) {
        if (ch == ' ') {
            if (!flushWord()) return false;
        } else {
            word += ch;
        }
    }
    if (!flushWord()) return false;
    if (!line.empty()) lines.push_back(line);
    return true;
}

// Draws the label as large as fits in the box (w x h around cx, cy), smaller down to scale 1;
// a label that doesn't fit even then is cut to what fits on one line, or left out.
void drawLabel(Canvas& c, const std::string& label, float cx, float cy, float w, float h,
               Rgba colour) {
    if (label.empty() || w < 4.f || h < kTextCapHeight) return;
    float scale = std::min({4.f, h * 0.3f / kTextCapHeight, 28.f / kTextCapHeight});
    std::vector<std::string> lines;
    for (; scale >= 1.f; scale = scale > 1.f && scale / 1.25f < 1.f ? 1.f : scale / 1.25f) {
        if (wrap(label, w / scale, lines)) {
            float total = (lines.size() - 1) * kTextLineHeight * scale + kTextCapHeight * scale;
            if (total <= h) break;
        }
        lines.clear();
        if (scale == 1.f) break;
    }
    if (lines.empty()) {
        scale = 1.f;
        std::string cut;
        for (char ch : label) {
            if (textWidth(cut + ch) > w) break;
            cut += ch;
        }
        if (cut.empty()) return;
        lines.push_back(cut);
    }
    float total = (lines.size() - 1) * kTextLineHeight * scale + kTextCapHeight * scale;
    float y = cy - total * 0.5f + kTextCapHeight * scale * 0.5f;
    for (const std::string& l : lines) {
        drawCentredText(c, l, cx, y, scale, colour, colour, false);
        y += kTextLineHeight * scale;
    }
}

Canvas solidBackdrop(int w, int h) {
    Canvas c(w, h);
    c.fill({0.02f, 0.02f, 0.04f, 1.f});
    return c;
}

// The plain tile face (and, dark, the overlay of a blocked tile): a rounded block with a
// deeper bottom edge.
Canvas tileFace(int w, int h, bool dark) {
    Canvas c(w, h);
    float r = std::min(w, h) * 0.18f;
    float edge = std::max(1.f, h * 0.06f);
    Rgba face = dark ? Rgba{0.05f, 0.05f, 0.08f, 1.f} : Rgba{0.98f, 0.94f, 0.82f, 1.f};
    Rgba side = dark ? Rgba{0.03f, 0.03f, 0.05f, 1.f} : Rgba{0.80f, 0.66f, 0.45f, 1.f};
    Rgba border = dark ? Rgba{0.1f, 0.1f, 0.12f, 1.f} : Rgba{0.52f, 0.40f, 0.26f, 1.f};
    float bw = std::clamp(std::min(w, h) * 0.035f, 1.f, 4.f);
    c.fillShape(
        [&](float x, float y) { return sdRoundBox(x, y, w / 2.f, h / 2.f, w / 2.f, h / 2.f, r); },
        [&](float, float) { return side; }, border, bw);
    c.fillShape(
        [&](float x, float y) {
            return sdRoundBox(x, y, w / 2.f, (h - edge) / 2.f, w / 2.f - bw, (h - edge) / 2.f - bw,
                              r);
        },
        [&](float, float y) { return shade(face, 1.f + 0.08f * (1.f - y / h)); }, face, 0.f);
    return c;
}

Canvas rays(int w, int h, Rgba colour) {
    Canvas c(w, h);
    float cx = w / 2.f, cy = h / 2.f, R = std::min(w, h) / 2.f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = std::hypot(px - cx, py - cy) / R;
            if (d >= 1.f) continue;
            float a = clockAngle(px, py, cx, cy);
            float band = std::fabs(std::fmod(a, 30.f) - 15.f) / 15.f;  // 0 mid-ray, 1 between
            float cov = std::clamp((0.55f - band) * 4.f, 0.f, 1.f) * (1.f - d) * 0.85f;
            c.blend(x, y, colour, cov);
        }
    }
    return c;
}

// The prize wheel: eight segments, prize r centred where the wheel's rest angle for r brings
// it under the pointer at the top (the wheel turns clockwise).
Canvas prizeWheel(int w, int h) {
    static const float restAngle[8] = {26, 68, 116, 158, 204, 248, 296, 338};
    float centre[8];
    for (int i = 0; i < 8; ++i) centre[i] = std::fmod(360.f - restAngle[i], 360.f);
    Canvas c(w, h);
    float cx = w / 2.f, cy = h / 2.f, R = std::min(w, h) / 2.f - 1.f;
    auto segmentAt = [&](float x, float y) {
        float a = clockAngle(x, y, cx, cy);
        int best = 0;
        float bestD = 1e9f;
        for (int i = 0; i < 8; ++i) {
            float d = std::fabs(a - centre[i]);
            d = std::min(d, 360.f - d);
            if (d < bestD) bestD = d, best = i;
        }
        return best;
    };
    float bw = std::clamp(R * 0.05f, 1.f, 8.f);
    c.fillShape([&](float x, float y) { return sdCircle(x, y, cx, cy, R); },
                [&](float x, float y) {
                    int s = segmentAt(x, y);
                    return hsv(s * 45.f + 10.f, 0.55f, s % 2 ? 0.95f : 0.85f);
                },
                Rgba{0.45f, 0.2f, 0.1f, 1.f}, bw);
    float scale = std::max(1.f, R * 0.22f / kTextCapHeight);
    for (int i = 0; i < 8; ++i) {
        float a = centre[i] * kPi / 180.f;
        float lx = cx + std::sin(a) * R * 0.66f, ly = cy - std::cos(a) * R * 0.66f;
        drawCentredText(c, std::to_string(i + 1), lx, ly, scale, {1, 1, 1, 1},
                        {0.3f, 0.1f, 0.05f, 1.f}, true);
    }
    return c;
}

// Shape of a generic picture: a pill for buttons, a disc for square icons, a rounded panel
// for everything else.
Canvas panel(const std::string& name, int w, int h) {
    Canvas c(w, h);
    std::string stem = stemOf(name);
    Rgba fill = familyColour(familyOf(name));
    // Pictures of one family still differ a little in tone, so that neighbours stand apart.
    fill = shade(fill, 0.9f + 0.2f * static_cast<float>(nameHash(name) % 100) / 100.f);
    Rgba border = shade(fill, 0.5f);
    float m = static_cast<float>(std::min(w, h));
    float bw = std::clamp(m * 0.05f, 1.f, 6.f);
    float aspect = static_cast<float>(w) / h;
    bool button = contains(stem, "Btn") || contains(stem, "Button");
    bool icon = contains(stem, "Icon") && aspect > 0.8f && aspect < 1.25f;
    float radius = button ? m / 2.f : std::min(m * 0.2f, 40.f);
    float cx = w / 2.f, cy = h / 2.f;
    auto paint = [&](float, float y) { return shade(fill, 1.12f - 0.22f * y / h); };
    if (icon) {
        c.fillShape([&](float x, float y) { return sdCircle(x, y, cx, cy, m / 2.f); }, paint,
                    border, bw);
    } else {
        c.fillShape(
            [&](float x, float y) { return sdRoundBox(x, y, cx, cy, w / 2.f, h / 2.f, radius); },
            paint, border, bw);
    }
    Rgba ink = luminance(fill) > 0.55f ? shade(fill, 0.22f) : Rgba{1.f, 1.f, 0.96f, 1.f};
    float inset = bw + std::max(2.f, radius * 0.3f);
    float boxW = icon ? m * 0.7f : w - 2.f * inset;
    float boxH = icon ? m * 0.7f : h - 2.f * (bw + 1.f);
    drawLabel(c, labelOf(name), cx, cy, boxW, boxH, ink);
    return c;
}

bool parseTileIcon(const std::string& name, int& theme, int& kind) {
    char tail = 0;
    int n = std::sscanf(name.c_str(), "CPA_PA_Icon_%d_%d.pn%c", &theme, &kind, &tail);
    return n == 3 && tail == 'g' && name.size() > 4 &&
           name.compare(name.size() - 4, 4, ".png") == 0;
}

}  // namespace

uint32_t nameHash(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    return h;
}

std::string familyOf(const std::string& name) {
    std::string stem = stemOf(name);
    size_t us = stem.find('_');
    if (us != std::string::npos && us > 0) return stem.substr(0, us);
    std::string f;
    for (char ch : stem) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) f += ch;
    }
    return f.empty() ? stem : f;
}

Rgba familyColour(const std::string& family) {
    uint32_t h = nameHash(family);
    // Golden-ratio steps over the hue circle keep families apart.
    float hue = std::fmod((h % 1000) * 0.618034f * 360.f, 360.f);
    float sat = 0.45f + 0.25f * ((h >> 10) % 3) / 2.f;
    float val = 0.72f + 0.2f * ((h >> 14) % 3) / 2.f;
    return hsv(hue, sat, val);
}

std::string labelOf(const std::string& name) {
    std::string stem = stemOf(name);
    size_t us = stem.find('_');
    if (us != std::string::npos && us > 0 && us <= 4 && us + 1 < stem.size()) {
        std::string prefix = stem.substr(0, us);
        bool capitals = std::all_of(prefix.begin(), prefix.end(), [](char ch) {
            return std::isupper(static_cast<unsigned char>(ch)) ||
                   std::isdigit(static_cast<unsigned char>(ch));
        });
        if (capitals) stem = stem.substr(us + 1);
    }
    std::replace(stem.begin(), stem.end(), '_', ' ');
    return stem;
}

Canvas drawTileIcon(int theme, int kind, int w, int h) {
    Canvas c(w, h);
    theme = std::clamp(theme, 1, 3);
    int k = std::max(kind, 1);
    float cx = w / 2.f, cy = h / 2.f;
    float m = static_cast<float>(std::min(w, h));
    float R = m * 0.42f;
    // Kinds that share a shape (k, k + 12) sit far apart on the colour wheel, and kinds
    // of neighbouring hues alternate between light and dark.
    int hueStep = ((k - 1) * 5) % 23;
    float hue = hueStep * 360.f / 23.f + (theme - 1) * 6.f;
    float sat = theme == 3 ? 0.9f : 0.75f;
    float val = (hueStep % 2) ? 0.97f : 0.68f;
    Rgba fill = hsv(hue, sat, val);
    Rgba border = shade(fill, 0.4f);
    float bw = std::clamp(m * 0.05f, 1.f, 5.f);

    std::vector<float> poly;
    int shape = (k - 1) % 12;
    switch (shape) {
        case 2:
            poly = regularPolygon(cx, cy + R * 0.15f, R * 1.12f, 3);
            break;
        case 9:
            poly = starPolygon(cx, cy, R * 1.1f, R * 0.4f, 4);
            break;
        case 11:
            poly = regularPolygon(cx, cy - R * 0.15f, R * 1.12f, 3, 180.f);
            break;
        case 3:
            poly = regularPolygon(cx, cy, R * 1.08f, 4);
            break;
        case 4:
            poly = starPolygon(cx, cy + R * 0.05f, R * 1.1f, R * 0.55f, 5);
            break;
        case 5:
            poly = regularPolygon(cx, cy, R, 6, 30.f);
            break;
        case 7:
            for (int i = 0; i < 48; ++i) {
                float t = 2.f * kPi * i / 48.f;
                float hx = 16.f * std::pow(std::sin(t), 3.f);
                float hy = 13.f * std::cos(t) - 5.f * std::cos(2 * t) - 2.f * std::cos(3 * t) -
                           std::cos(4 * t);
                poly.push_back(cx + hx * R / 16.f);
                poly.push_back(cy - (hy + 2.5f) * R / 15.f);
            }
            break;
        default:
            break;
    }
    auto sdf = [&](float x, float y) {
        switch (shape) {
            case 0:
                return sdCircle(x, y, cx, cy, R);
            case 1:
                return sdRoundBox(x, y, cx, cy, R * 0.9f, R * 0.9f, R * 0.25f);
            case 6:
                return std::min(sdRoundBox(x, y, cx, cy, R, R * 0.38f, R * 0.12f),
                                sdRoundBox(x, y, cx, cy, R * 0.38f, R, R * 0.12f));
            case 8:
                return std::fabs(sdCircle(x, y, cx, cy, R * 0.72f)) - R * 0.28f;
            case 10:
                return std::max(sdCircle(x, y, cx, cy, R),
                                -sdCircle(x, y, cx + R * 0.5f, cy - R * 0.25f, R * 0.78f));
            default:
                return sdPolygon(x, y, poly);
        }
    };
    // Where the glyph sits: the middle of the shape's body.
    float glyphX = cx - (shape == 10 ? R * 0.45f : 0.f);
    float glyphY = cy + (shape == 2 ? R * 0.25f : shape == 11 ? -R * 0.25f : 0.f);
    // Theme 2 has a light inner ring, theme 3 light diagonal stripes.
    auto paint = [&](float x, float y) {
        Rgba base = shade(fill, 1.1f - 0.2f * y / h);
        if (theme == 2) {
            float d = sdf(x, y);
            if (std::fabs(d + R * 0.2f) < std::max(1.f, m * 0.03f)) return shade(base, 1.6f);
        } else if (theme == 3) {
            float period = std::max(4.f, m * 0.16f);
            if (std::fmod(x + y, period) < period * 0.35f) return shade(base, 1.3f);
        }
        return base;
    };
    c.fillShape(sdf, paint, border, bw);

    // Digits in theme 1, capitals in theme 2, small letters in theme 3.
    std::string glyph =
        theme == 1 ? std::to_string(k)
                   : std::string(1, static_cast<char>((theme == 2 ? 'A' : 'a') + (k - 1) % 26));
    float scale = std::max(1.f, m * 0.3f / kTextCapHeight);
    while (scale > 1.f && textWidth(glyph) * scale > R * 1.2f) scale *= 0.9f;
    if (shape == 10) scale *= 0.8f;
    drawCentredText(c, glyph, glyphX, glyphY, scale, {1, 1, 1, 1}, {0.08f, 0.06f, 0.1f, 1.f}, true);
    return c;
}

Canvas drawPicture(const std::string& name, int width, int height) {
    int theme = 0, kind = 0;
    if (parseTileIcon(name, theme, kind)) return drawTileIcon(theme, kind, width, height);
    std::string stem = stemOf(name);
    if (contains(stem, "BlackBG")) return solidBackdrop(width, height);
    if (contains(stem, "Black_Box")) return tileFace(width, height, true);
    if (contains(stem, "Blank_Box")) return tileFace(width, height, false);
    if (stem == "Spin_Round") return prizeWheel(width, height);
    if (contains(stem, "_Ray") || contains(stem, "Ray_")) {
        return rays(width, height, {1.f, 0.93f, 0.55f, 1.f});
    }
    return panel(name, width, height);
}

}  // namespace assetgen
