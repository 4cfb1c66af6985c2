#include <algorithm>
#include <cctype>
#include <cstdio>

#include "tools/assetgen/Art.h"

namespace assetgen {

namespace {

// One emitter design, in the keys the engine's particle system reads.
struct Emitter {
    float duration;  // seconds of emission; -1 emits for ever
    float rate;      // particles per second
    float life;      // seconds
    float speed;     // design units per second
    float spread;    // degrees around the angle
    float angle;     // degrees, 90 = up
    float size;      // design units
    float gravityY;  // design units per second squared
    int max;         // alive at once
    int colour[4];
};

std::string lowered(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

int channel(double v) {
    return std::clamp(static_cast<int>(v * 255.0 + 0.5), 0, 255);
}

}  // namespace

std::string particleDescription(const std::string& name) {
    std::string n = lowered(name);
    Emitter e{};
    if (has(n, "blast") || has(n, "fire") || has(n, "cracker")) {
        // A burst: everything leaves at once and falls away; each firework its own colour.
        Rgb c = hueShift({1.0, 0.35, 0.3}, static_cast<double>(nameHash(name) % 360));
        e = {0.15f, 600, 0.9f, 260, 360,
             90,    14,  -300, 90,  {channel(c.r), channel(c.g), channel(c.b), 255}};
    } else if (has(n, "broken")) {
        // A tile's break: a handful of pieces thrown up and falling away. White, so the
        // picture the game gives the burst (ice, ribbon, grass, chain, wool) keeps its colours.
        e = {0.1f, 120, 0.7f, 150, 140, 90, 20, -480, 12, {255, 255, 255, 255}};
    } else if (has(n, "bubble")) {
        e = {-1, 6, 4.f, 40, 40, 90, 16, 10, 30, {200, 235, 255, 200}};
    } else if (has(n, "sparkle") || has(n, "shine") || has(n, "star")) {
        e = {-1, 14, 1.2f, 20, 360, 90, 10, 0, 40, {255, 245, 190, 255}};
    } else {
        e = {-1, 20, 1.0f, 60, 120, 90, 8, -40, 50, {255, 255, 255, 230}};
    }
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "# Tilecove particle emitter: one \"key value\" pair a line.\n"
                  "# duration: seconds of emission (-1 for ever); rate: particles per second;\n"
                  "# life in seconds; speed, size and gravity_y in design units; angle and\n"
                  "# spread in degrees (90 is up); max: particles alive at once;\n"
                  "# color: red green blue alpha, 0..255; texture (optional): a picture of the\n"
                  "# pack each particle is drawn with, else a soft dot.\n"
                  "duration %g\nrate %g\nlife %g\nspeed %g\nspread %g\nangle %g\nsize %g\n"
                  "gravity_y %g\nmax %d\ncolor %d %d %d %d\n",
                  e.duration, e.rate, e.life, e.speed, e.spread, e.angle, e.size, e.gravityY, e.max,
                  e.colour[0], e.colour[1], e.colour[2], e.colour[3]);
    return buf;
}

}  // namespace assetgen
