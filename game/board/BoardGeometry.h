// The board's geometry as the rules see it: a tile's box, the free-tile test between an upper and
// a lower tile, and the reach of the neighbour probes. Board coordinates, design units, the tile
// box at scale 1. The model, the level designer and the tests share these; nothing here knows
// about nodes.
#pragma once

#include <cmath>

namespace board {

struct Point {
    float x = 0.f;
    float y = 0.f;
    constexpr bool operator==(const Point&) const = default;
};

// Half the tile box ("CPA_Tile_Box_4.png", 78 by 72).
inline constexpr float kTileHalfWidth = 39.f;
inline constexpr float kTileHalfHeight = 36.f;

// The neighbour probes at scale 0.8: probe A ("PA_GrassDummy_1.png", 120 by 20) reaches the
// tiles left and right, probe B ("PA_GrassDummy_2.png", 20 by 120) those above and below.
inline constexpr float kProbeAHalfWidth = 48.f, kProbeAHalfHeight = 8.f;
inline constexpr float kProbeBHalfWidth = 8.f, kProbeBHalfHeight = 48.f;

// Whether the circle of `radius` around `centre` meets the box of half-size (w, h) around
// `box`: the centre lies inside the box grown by `radius` with rounded corners.
inline bool CircleMeetsBox(Point centre, Point box, float w, float h, float radius = 1.f) {
    const float dx = std::fabs(centre.x - box.x);
    const float dy = std::fabs(centre.y - box.y);
    if (dx > w + radius || dy > h + radius) return false;
    if (dx <= w || dy <= h) return true;
    const float ex = dx - w;
    const float ey = dy - h;
    return ex * ex + ey * ey <= radius * radius;
}

// The free-tile rule between two tiles: the upper tile (a higher number, on the board) keeps
// the lower one from being free when its box, grown by one unit with rounded corners, holds the
// lower tile's centre.
inline bool Covers(Point upper, Point lower) {
    return CircleMeetsBox(lower, upper, kTileHalfWidth, kTileHalfHeight, 1.f);
}

// Whether a probe of half-size (pw, ph) standing at `probe` meets the box of a tile at `tile`
// (edges touching count).
inline bool ProbeMeetsTile(Point probe, float pw, float ph, Point tile) {
    return std::fabs(tile.x - probe.x) <= pw + kTileHalfWidth &&
           std::fabs(tile.y - probe.y) <= ph + kTileHalfHeight;
}

}  // namespace board
