// The text check of a drawn frame: every piece of text a player is meant to read (the game's
// labels and the captions set into its pictures) keeps clear of other text, stays inside the
// panel or button it belongs to, is large enough, stands out from what is drawn under it and,
// on the top layer, is not covered by a picture drawn after it.
//
// The frame is described in window pixels (y down), in drawing order; the rules know nothing of
// the renderer, so small scenes made by hand test them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace textcheck {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

// WCAG contrast ratio of two colours (1 to 21).
double Contrast(Rgb a, Rgb b);

struct Text {
    std::string what;  // how a finding names it: the text, and the picture of a caption
    Box box;           // the letters' drawn box, outline included
    size_t order = 0;  // drawing order within the frame
    float pixels = 0;  // the letters' size (the font size as drawn)
    Rgb fill;
    Rgb outline;
    float outlinePixels = 0;  // 0: none
    // The panel or button the text belongs to (an index into Frame::pictures), or -1.
    int container = -1;
    bool topLayer = false;  // part of the layer drawn over all the others
    // A caption set into a picture: the contrast the pack measured to its own picture under
    // it, and the share of its box that picture covers (under half: the frame's ground counts).
    bool caption = false;
    double captionContrast = 0, captionGroundShare = 0;
    // Pieces of one caption (a title cut into pictures that stand side by side) share a group
    // and don't overlap one another; nor do the pictures of their picture group cover them.
    std::string group, pictureGroup;
};

struct Picture {
    std::string what;
    Box box;
    size_t order = 0;
    // True where the picture covers the window point (x, y); the whole box when unset.
    std::function<bool(float x, float y)> coversAt;
    std::string group;  // as Text::group
};

// The frame drawn without its labels: what lies under them.
struct Ground {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // rows top down
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct Frame {
    std::vector<Text> texts;
    std::vector<Picture> pictures;
    Ground ground;
};

enum class Fault { Overlap, Outside, LowContrast, Covered };

struct Finding {
    Fault fault;
    std::string message;
};

// The rules' limits.
inline constexpr float kMinPixels = 12.f;
inline constexpr double kMinContrast = 3.0;
inline constexpr float kMinOutline = 1.5f;

std::vector<Finding> Check(const Frame& frame);

// The totals over many frames, and the summary line the gallery prints last.
struct Totals {
    int shots = 0, overlaps = 0, outside = 0, lowContrast = 0, covered = 0;
    void add(const std::vector<Finding>& findings);
    int findings() const { return overlaps + outside + lowContrast + covered; }
    std::string line() const;
};

}  // namespace textcheck
