// The eight mini-game levels as data: tile counts, clocks, the bounds of every layout, the
// points players meet on the board, and the level a stage and stage level stand for.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/minigame/MiniGameLevels.h"

namespace {

TEST(MiniGameLevelsTest, EachLevelHasItsCountClockAndBounds) {
    struct Row {
        int level, tiles, minutes, seconds;
        float xFrom, xTo, yFrom, yTo;
    };
    const Row rows[] = {
        {1, 60, 1, 30, -332, 442, -169, 186}, {2, 66, 1, 30, -354, 415, -166, 178},
        {3, 72, 1, 30, -357, 472, -168, 183}, {4, 78, 1, 30, -312, 464, -167, 175},
        {5, 84, 2, 0, -361, 434, -162, 195},  {6, 90, 2, 0, -303, 441, -172, 177},
        {7, 96, 2, 30, -350, 457, -165, 193}, {8, 102, 2, 30, -333, 456, -169, 190},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        const MiniGameLevel* level = MiniGameLevels::Find(r.level);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->number, r.level);
        EXPECT_EQ(level->tiles, r.tiles);
        EXPECT_EQ(level->pairs() * 2, r.tiles);
        EXPECT_EQ(level->minutes, r.minutes);
        EXPECT_EQ(level->seconds, r.seconds);
        ASSERT_EQ(level->points.size(), static_cast<size_t>(r.tiles));
        auto [xMin, xMax] =
            std::minmax_element(level->points.begin(), level->points.end(),
                                [](const eng::Vec2& a, const eng::Vec2& b) { return a.x < b.x; });
        auto [yMin, yMax] =
            std::minmax_element(level->points.begin(), level->points.end(),
                                [](const eng::Vec2& a, const eng::Vec2& b) { return a.y < b.y; });
        EXPECT_EQ(xMin->x, r.xFrom);
        EXPECT_EQ(xMax->x, r.xTo);
        EXPECT_EQ(yMin->y, r.yFrom);
        EXPECT_EQ(yMax->y, r.yTo);
        // Whole design units, clear of the star button and the clock (x -492) and below the
        // progress bar (y 275).
        for (const eng::Vec2& p : level->points) {
            EXPECT_EQ(p.x, static_cast<float>(static_cast<int>(p.x)));
            EXPECT_EQ(p.y, static_cast<float>(static_cast<int>(p.y)));
            EXPECT_GT(p.x, -492 + 60);
            EXPECT_LT(p.y, 275 - 40);
        }
    }
    EXPECT_LE(MiniGameLevels::Find(8)->tiles, MiniGameLevels::kMaxTiles);
}

TEST(MiniGameLevelsTest, PointsPlayersMeetOnTheBoard) {
    struct Point {
        int level, point;
        eng::Vec2 at;
    };
    // The first and last point of each level, the centre of level 3, and the spots where two
    // tiles land on one another or one unit apart.
    const Point points[] = {
        {1, 1, {-309, 159}},  {1, 60, {247, -63}}, {2, 1, {-208, 165}},  {2, 66, {159, 42}},
        {3, 1, {-210, 153}},  {3, 51, {0, 0}},     {3, 72, {472, 34}},   {4, 1, {-57, 167}},
        {4, 78, {-235, 39}},  {5, 1, {-187, 160}}, {5, 28, {-85, 49}},   {5, 29, {-85, 50}},
        {5, 84, {416, -54}},  {6, 1, {-303, 159}}, {6, 13, {-138, 85}},  {6, 14, {-139, 85}},
        {6, 40, {221, -80}},  {6, 41, {221, -80}}, {6, 90, {-274, 164}}, {7, 1, {2, 166}},
        {7, 96, {222, -9}},   {8, 1, {-14, 172}},  {8, 63, {-77, 145}},  {8, 64, {-77, 145}},
        {8, 102, {277, -27}},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << "level " << p.level << " point " << p.point);
        const MiniGameLevel* level = MiniGameLevels::Find(p.level);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->points[static_cast<size_t>(p.point - 1)], p.at);
    }
}

TEST(MiniGameLevelsTest, StageAndStageLevelMakeTheLevel) {
    struct Case {
        int stage, stageLevel, level;
    };
    const Case cases[] = {
        {1, 1, 1},
        {1, 2, 2},
        {2, 1, 3},
        {2, 2, 4},
        {3, 1, 5},
        {3, 2, 6},
        {4, 1, 7},
        {4, 2, 8},
        // Any stage level but 1 is the stage's second level.
        {3, 0, 6},
        {3, 7, 6},
        // A stage outside 1..4: the stage level alone.
        {0, 1, 1},
        {5, 2, 2},
        {9, 8, 8},
        {-1, 12, 12},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " level " << c.stageLevel);
        EXPECT_EQ(MiniGameLevels::LevelOf(c.stage, c.stageLevel), c.level);
    }
    for (int none : {0, 9, -3, 12}) EXPECT_EQ(MiniGameLevels::Find(none), nullptr) << none;
}

}  // namespace
