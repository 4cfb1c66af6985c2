// The level designer's trial games: the board it sets up from a layout and record it holds is
// the board the game sets up from the compiled data, and its tuning file reads back or is
// refused line by line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/levels/LevelData.h"
#include "tools/leveldesign/Trial.h"
#include "tools/leveldesign/Tuning.h"
#include "tools/solver/Report.h"

namespace {

bool Quick() {
    const char* q = std::getenv("TILECOVE_QUICK");
    return q && *q && std::string(q) != "0";
}

design::Record RecordOf(const LevelSpecials& s) {
    design::Record r;
    r.glue.assign(s.glue.begin(), s.glue.end());
    r.ice.assign(s.ice.begin(), s.ice.end());
    r.gift.assign(s.gift.begin(), s.gift.end());
    r.grass.assign(s.grass.begin(), s.grass.end());
    r.chain.assign(s.chain.begin(), s.chain.end());
    r.keys.assign(s.keys.begin(), s.keys.end());
    r.bombs.assign(s.bombs.begin(), s.bombs.end());
    r.fog.assign(s.fog.begin(), s.fog.end());
    r.curtains.assign(s.curtains.begin(), s.curtains.end());
    r.mystery.assign(s.mystery.begin(), s.mystery.end());
    r.stacks.assign(s.stacks.begin(), s.stacks.end());
    r.wildCard = s.wildCard;
    return r;
}

// Every level (every seventh when quick), two deals: the same tiles, kinds, specials, rack and
// streams as the model's own set-up, and the same specials switched on.
TEST(LevelDesignTrial, SetsUpTheBoardTheGameSetsUp) {
    for (int level = 1; level <= kLevelsWithData; level += Quick() ? 7 : 1) {
        const LayoutEntry* first = GetLevelLayout(level).entries.data();
        const std::vector<LayoutEntry> entries(first, first + GetLevelLayout(level).entries.size());
        const design::Record record = RecordOf(GetLevelSpecials(level));
        const design::TrialLevel t{level, LevelTileCount(level), &entries, &record};
        for (uint32_t seed : {1u, 7u}) {
            const uint32_t deal = solver::ReportDealSeed(seed, level);
            const board::BoardModel trial = design::TrialBoard(t, deal);
            const board::BoardModel game = solver::StartBoard(level, deal);
            EXPECT_EQ(solver::Search::StateHash(trial), solver::Search::StateHash(game))
                << "level " << level << " seed " << seed;
            EXPECT_EQ(trial.specialsPresent(), game.specialsPresent()) << "level " << level;
            EXPECT_EQ(autoplay::PlayFair(trial).taps, autoplay::PlayFair(game).taps)
                << "level " << level << " seed " << seed;
        }
    }
}

// The designer keeps a layout or record only if the fair player meets a frozen board (tiles
// left, none a tap can take) in under 2 % of its hundred trial deals: the compiled levels hold
// to that. The levels whose boards froze most before the rule came in, and every ninth level
// (only the two that froze most when quick).
TEST(LevelDesignTrial, TheDesignedLevelsRarelyFreeze) {
    std::vector<int> levels = {111, 261};
    if (!Quick()) {
        levels.insert(levels.end(), {79, 104, 172, 174, 179, 181, 254});
        for (int level = 13; level <= kLevelsWithData; level += 9) levels.push_back(level);
    }
    for (int level : levels) {
        const LayoutEntry* first = GetLevelLayout(level).entries.data();
        const std::vector<LayoutEntry> entries(first, first + GetLevelLayout(level).entries.size());
        const design::Record record = RecordOf(GetLevelSpecials(level));
        const design::TrialLevel t{level, LevelTileCount(level), &entries, &record};
        EXPECT_LT(design::Score(t, 100).frozen, 2) << "level " << level;
    }
}

TEST(LevelDesignTuning, ReadsBackWhatItWritesAndRefusesBadLines) {
    design::Tuning t;
    t.layouts = {{4, 0}, {39, 17}};
    t.records = {{13, 2}, {300, 999}};
    design::Tuning back;
    std::string error;
    ASSERT_TRUE(design::ParseTuning(design::TuningText(t), back, error)) << error;
    EXPECT_EQ(back.layouts, t.layouts);
    EXPECT_EQ(back.records, t.records);
    for (const char* bad : {"layout 4", "layout 4 1 2", "record 0 1", "record 301 1", "layout 5 -1",
                            "stack 5 1", "layout x 1"}) {
        design::Tuning none;
        EXPECT_FALSE(design::ParseTuning(std::string("# fine\n") + bad + "\n", none, error)) << bad;
        EXPECT_NE(error.find("line 2"), std::string::npos) << bad << ": " << error;
    }
}

}  // namespace
