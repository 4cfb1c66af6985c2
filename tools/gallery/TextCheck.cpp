/*
 * Turns a described frame into a list of findings by arithmetic on boxes and colours. Check takes
 * the texts in turn and holds each against the texts after it, its container, the ground pixels
 * under it and the pictures drawn later; the helpers return a measure or a verdict and keep no
 * state. Totals sorts findings into counters, one add per frame, and line prints what has been
 * added so far.
 */
#include "tools/gallery/TextCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace textcheck {

namespace {

// Boxes touching by a pixel are apart: anti-aliased edges and rounding meet there.
constexpr float kSlack = 1.f;

// Undoes the sRGB curve so that channels can be summed as light. Bytes up to 10 (10 / 255 =
// 0.0392) take the straight part, larger ones the power.
double Linear(uint8_t v) {
    double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

// Both axes must share more than the slack: x ranges 0-10 and 9-20 share exactly 1 px and count as
// apart. Separate boxes give a negative difference.
bool Overlaps(const Box& a, const Box& b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack &&
           std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}

bool Inside(const Box& in, const Box& out) {
    return in.x0 >= out.x0 - kSlack && in.y0 >= out.y0 - kSlack && in.x1 <= out.x1 + kSlack &&
           in.y1 <= out.y1 + kSlack;
}

// Sums the three channel differences: 20 + 20 + 19 = 59 is near, 20 in each is not.
bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60;
}

std::string Describe(const Text& t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " at (%.0f,%.0f)-(%.0f,%.0f)", t.box.x0, t.box.y0, t.box.x1,
                  t.box.y1);
    return "\"" + t.what + "\"" + buf;
}

// The contrast of the text's fill to the ground under its box, over the worst fifth of the
// pixels there: text on rays or on a patterned picture reads only where it stands out.
double GroundContrast(const Text& t, const Ground& g) {
    if (t.caption && t.captionGroundShare >= 0.5) return t.captionContrast;
    // 21 is the highest ratio there is, so a frame without ground raises no contrast fault.
    if (g.width <= 0 || g.height <= 0) return 21;
    // Rounds outwards to whole pixels, then clamps, because at() checks no bounds. A box wholly
    // off the frame leaves an empty range.
    int x0 = std::clamp(static_cast<int>(std::floor(t.box.x0)), 0, g.width);
    int x1 = std::clamp(static_cast<int>(std::ceil(t.box.x1)), 0, g.width);
    int y0 = std::clamp(static_cast<int>(std::floor(t.box.y0)), 0, g.height);
    int y1 = std::clamp(static_cast<int>(std::ceil(t.box.y1)), 0, g.height);
    std::vector<double> ratios;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Rgb p = g.at(x, y);
            // A caption is part of its picture, so the ground shows its own letters: those
            // are left out.
            if (t.caption && (Near(p, t.fill) || (t.outlinePixels > 0 && Near(p, t.outline))))
                continue;
            ratios.push_back(Contrast(t.fill, p));
        }
    }
    if (ratios.empty()) return t.caption ? t.captionContrast : 21;
    // Of 100 ratios k is 20, the 21st lowest, so 20 pixels may be worse without deciding the
    // result. Under five ratios k is 0, the very lowest.
    size_t k = ratios.size() / 5;
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(k), ratios.end());
    return ratios[k];
}

// The share of the text's box a picture covers, on a grid of 2 px.
double CoveredShare(const Text& t, const Picture& p) {
    float x0 = std::max(t.box.x0, p.box.x0), x1 = std::min(t.box.x1, p.box.x1);
    float y0 = std::max(t.box.y0, p.box.y0), y1 = std::min(t.box.y1, p.box.y1);
    if (x1 - x0 <= kSlack || y1 - y0 <= kSlack) return 0;
    int all = 0, covered = 0;
    // Samples the whole text box, not just the shared part, so the share is of the text: a 10 by
    // 10 box gives 25 points.
    for (float y = t.box.y0 + 1; y < t.box.y1; y += 2) {
        for (float x = t.box.x0 + 1; x < t.box.x1; x += 2) {
            ++all;
            if (x < x0 || x >= x1 || y < y0 || y >= y1) continue;
            if (!p.coversAt || p.coversAt(x, y)) ++covered;
        }
    }
    return all > 0 ? static_cast<double>(covered) / all : 0;
}

}  // namespace

double Contrast(Rgb a, Rgb b) {
    double la = Luminance(a), lb = Luminance(b);
    // The 0.05 keeps black from dividing by zero; white on black is 1.05 / 0.05 = 21, in either
    // order.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<Finding> Check(const Frame& frame) {
    std::vector<Finding> out;
    char buf[160];
    const std::vector<Text>& texts = frame.texts;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Text& t = texts[i];
        // Starting past i reports each pair once.
        for (size_t j = i + 1; j < texts.size(); ++j) {
            // An empty group means none, so two ungrouped texts are still compared.
            if (!t.group.empty() && t.group == texts[j].group) continue;
            if (Overlaps(t.box, texts[j].box))
                out.push_back({Fault::Overlap, Describe(t) + " overlaps " + Describe(texts[j])});
        }
        if (t.container >= 0 && static_cast<size_t>(t.container) < frame.pictures.size()) {
            const Picture& c = frame.pictures[static_cast<size_t>(t.container)];
            if (!Inside(t.box, c.box)) {
                std::snprintf(buf, sizeof buf, " (%.0f,%.0f)-(%.0f,%.0f)", c.box.x0, c.box.y0,
                              c.box.x1, c.box.y1);
                out.push_back({Fault::Outside, Describe(t) + " runs out of " + c.what + buf});
            }
        }
        // Text that is too small skips the contrast measure, so a text gets at most one
        // LowContrast finding.
        if (t.pixels < kMinPixels) {
            std::snprintf(buf, sizeof buf, " is %.1f px, under %.0f px", t.pixels, kMinPixels);
            out.push_back({Fault::LowContrast, Describe(t) + buf});
        } else {
            // A thick enough outline that contrasts with the fill carries the text on any ground,
            // so the pixels are not read.
            bool outlined =
                t.outlinePixels >= kMinOutline && Contrast(t.fill, t.outline) >= kMinContrast;
            double ground = outlined ? 21 : GroundContrast(t, frame.ground);
            if (ground < kMinContrast) {
                std::snprintf(buf, sizeof buf, " has %.1f:1 to what is under it", ground);
                out.push_back({Fault::LowContrast, Describe(t) + buf});
            }
        }
        if (t.topLayer) {
            for (const Picture& p : frame.pictures) {
                if (p.order <= t.order || (!t.pictureGroup.empty() && t.pictureGroup == p.group))
                    continue;
                double share = CoveredShare(t, p);
                // With 200 sample points, one covered point (0.5%) passes and two are reported.
                // The first such picture ends the search, giving one Covered finding per text.
                if (share >= 0.01) {
                    std::snprintf(buf, sizeof buf, " is %.0f%% covered by ", share * 100);
                    out.push_back({Fault::Covered, Describe(t) + buf + p.what});
                    break;
                }
            }
        }
    }
    return out;
}

void Totals::add(const std::vector<Finding>& findings) {
    // Counts the frame even when it has no findings.
    ++shots;
    for (const Finding& f : findings) {
        switch (f.fault) {
            case Fault::Overlap:
                ++overlaps;
                break;
            case Fault::Outside:
                ++outside;
                break;
            case Fault::LowContrast:
                ++lowContrast;
                break;
            case Fault::Covered:
                ++covered;
                break;
        }
    }
}

std::string Totals::line() const {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "text check: %d shots, %d overlaps, %d outside, %d low contrast, %d covered",
                  shots, overlaps, outside, lowContrast, covered);
    return buf;
}

}  // namespace textcheck
