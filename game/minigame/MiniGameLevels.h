// The eight mini-game levels: tile count, clock and the layout points the tile pile lies on.
// Each tile of a board goes to one of its level's points (a fresh permutation every board), so
// a level always has the same shape while the tiles on it change.
//
//   const MiniGameLevel* level = MiniGameLevels::Find(3);  // 72 tiles, 1:30
//   eng::Vec2 p = level->points[50];                      // point 51: (0, 0)
#pragma once

#include <span>

#include "engine/core/Geometry.h"

struct MiniGameLevel {
    int number = 0;   // 1..8
    int tiles = 0;    // as many as points; always even (pairs)
    int minutes = 0;  // the clock's start
    int seconds = 0;
    // Point k of the level is points[k - 1], in the play node's space (its origin is the centre
    // of the visible area), used without fitting.
    std::span<const eng::Vec2> points;

    int pairs() const { return tiles / 2; }
};

namespace MiniGameLevels {

inline constexpr int kCount = 8;
// The largest level's tile count.
inline constexpr int kMaxTiles = 102;

// The level of number `level`, or null when there is none (outside 1..8).
const MiniGameLevel* Find(int level);

// The mini-game level a stage and stage level stand for: 2 * stage - 1 for stage level 1,
// 2 * stage for any other stage level (stage 1..4); with a stage outside 1..4 the stage level
// itself.
int LevelOf(int stage, int stageLevel);

}  // namespace MiniGameLevels
