// Drawing helpers of the pack: cairo surfaces, palettes, gradients with outlines and shadows,
// captions in the display font, and icons of the icon set rasterized by librsvg.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double amount);  // towards white
Rgb darker(Rgb c, double amount);   // towards black
Rgb hueShift(Rgb c, double degrees);

// One consistent set of colours for an area, a theme or a kind of chrome.
struct Palette {
    Rgb top, bottom;  // the body's gradient
    Rgb edge;         // outlines
    Rgb ink;          // text on the body
    Rgb accent;       // ribbons, highlights of a second colour
};
// The palette of a name ("sea", "coral", "gold", ...); the sea palette for unknown names.
const Palette& paletteNamed(const std::string& name);

// An ARGB32 cairo surface with its context.
class Surface {
  public:
    Surface(int w, int h);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // Premultiplied pixels, row by row (stride = width * 4).
    uint32_t* pixels();
    void flush();
    void markDirty();

  private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int w_ = 0, h_ = 0;
};

void setRgb(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void linearFill(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool preserve = false);
void radialFill(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer,
                bool preserve = false);
// A soft shadow of the current path, moved by (dx, dy); keeps the path.
void softShadow(cairo_t* cr, double dx, double dy, double alpha, double spread);
void strokeWith(cairo_t* cr, Rgb c, double width, double alpha = 1.0, bool preserve = false);
// A glossy band over the upper part of a rounded box.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double alpha);
// A rounded, outlined, shaded body in a palette: the chrome of panels and buttons.
void chromeBox(cairo_t* cr, double x, double y, double w, double h, double r, const Palette& p,
               bool shadow);
void chromeDisc(cairo_t* cr, double cx, double cy, double r, const Palette& p, bool shadow);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotationDegrees = -90);

// Text in the display font. One instance, shared by the workers.
class Fonts {
  public:
    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    // Loads the caption font; false when the file can't be read (captions then use cairo's
    // own sans-serif face).
    bool load(const std::string& file);

    struct Style {
        Rgb fill{1, 1, 1};
        Rgb fill2{1, 1, 1};  // bottom of a vertical gradient over the letters
        Rgb outline{0.2, 0.1, 0.05};
        double outlineRatio = 0.14;  // outline width as a share of the font size
        bool shadow = true;
    };
    // Draws the text as large as fits (at most maxSize) in the box centred on (cx, cy);
    // "\n" breaks lines and long lines wrap at spaces.
    void draw(cairo_t* cr, const std::string& text, double cx, double cy, double boxW, double boxH,
              double maxSize, const Style& style);

    // For one line of text drawn by draw() in a box of that width: the x of each byte
    // boundary of the line, from its left end (bytes + 1 values), and the line's width.
    std::vector<double> boundaries(cairo_t* cr, const std::string& text, double boxW, double boxH,
                                   double maxSize, const Style& style);

  private:
    void select(cairo_t* cr);
    std::mutex mutex_;
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    cairo_font_face_t* cairoFace_ = nullptr;
};

// Where the captions of one picture were set: Fonts::draw notes each caption drawn onto the
// picture's own surface while a sink is open on its thread, so the pack can say where its
// pictures carry text (the gallery checks that text against what the game draws around it).
struct CaptionMark {
    std::string text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the letters' drawn box, outline included (px, y down)
    double size = 0;                        // the font size it was set at (px)
    Rgb fill, outline;
    double outlinePx = 0;  // the outline's width outside the letters
    // The contrast of the fill to the picture under the box, over its worst fifth of the
    // pixels the picture covers there, and the share of the box it covers.
    double groundContrast = 0, groundShare = 0;
};
class CaptionSink {
  public:
    // Opens the sink on this thread for captions drawn onto `target`; closes when destroyed.
    explicit CaptionSink(cairo_surface_t* target);
    ~CaptionSink();
    CaptionSink(const CaptionSink&) = delete;
    CaptionSink& operator=(const CaptionSink&) = delete;
    const std::vector<CaptionMark>& marks() const { return marks_; }
    // Called by Fonts::draw.
    static bool open();
    static void note(cairo_t* cr, CaptionMark mark);

  private:
    cairo_surface_t* target_;
    std::vector<CaptionMark> marks_;
    CaptionSink* previous_;
};
// WCAG contrast ratio of two colours (1 to 21).
double contrastRatio(Rgb a, Rgb b);

// The icon set: SVG files by name in one folder.
class Icons {
  public:
    explicit Icons(std::string dir) : dir_(std::move(dir)) {}
    bool available(const std::string& code) const;
    // Draws the icon fitted into the box (keeping its shape); false when it can't be read.
    bool draw(cairo_t* cr, const std::string& code, double x, double y, double w, double h) const;
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
};

// Pixel effects on a whole surface.
void desaturate(Surface& s, double amount, double darken);
void hueRotate(Surface& s, double degrees);
void tintTowards(Surface& s, Rgb colour, double amount);
// Every drawn pixel gets some red: the game's pixel-exact taps count red as a hit.
void keepRed(Surface& s);

}  // namespace assetgen
