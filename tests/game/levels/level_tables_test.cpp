// The small per-level tables: group sizes, key presets, red bugs and sheep, introductions.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/Platform.h"
#include "game/levels/LevelData.h"

TEST(LevelTables, GroupSizes) {
    struct Case {
        int level, group;
    };
    for (Case c : {Case{1, 6},
                   {2, 9},
                   {12, 9},
                   {13, 12},
                   {14, 9},
                   {15, 6},
                   {84, 15},
                   {93, 15},
                   {243, 15},
                   {253, 12},
                   {299, 6},
                   {300, 9},
                   {301, 9},
                   {5000, 9},
                   {0, 6},
                   {-4, 6}}) {
        EXPECT_EQ(LevelGroupSize(c.level), c.group) << "level " << c.level;
    }
    int sixes = 0, nines = 0, twelves = 0, fifteens = 0;
    for (int level = 1; level <= kLevelsWithData; ++level) {
        // A comparison yields 0 or 1, so each line below adds one to the total of the size this
        // level has.
        const int g = LevelGroupSize(level);
        sixes += g == 6;
        nines += g == 9;
        twelves += g == 12;
        fifteens += g == 15;
        // Every dealt kind comes in whole triples, within the 23 kinds.
        const int n = LevelTileCount(level);
        // The tiles left after the full groups must themselves be a multiple of 3. Level 33 has
        // 105 tiles in groups of 9: 105 % 9 leaves 6, and 6 % 3 is 0.
        EXPECT_EQ(n % g % 3, 0) << "level " << level;
        // Rounds up, so a short last group counts as a kind of its own: 105 tiles in groups of 9
        // give (105 + 8) / 9 = 12 kinds.
        EXPECT_LE((n + g - 1) / g, 23) << "level " << level;
    }
    // The totals also catch a change to a level the case list leaves out. Moving one level to
    // another size shifts two of them.
    EXPECT_EQ(sixes, 65);
    EXPECT_EQ(nines, 224);
    EXPECT_EQ(twelves, 8);
    EXPECT_EQ(fifteens, 3);
}

TEST(LevelTables, KeyPresets) {
    struct Case {
        int level;
        std::optional<int> preset;
    };
    // A preset of 0 is not the same as no preset: level 51 holds 0, level 60 holds nullopt.
    for (Case c : {Case{51, 0},
                   {52, 5},
                   {53, 10},
                   {54, 15},
                   {55, 0},
                   {59, 0},
                   {62, 5},
                   {66, 15},
                   {79, 10},
                   {84, 15},
                   {86, 0},
                   {133, 10},
                   {134, 15},
                   {60, std::nullopt},
                   {61, std::nullopt},
                   {162, std::nullopt},
                   {212, std::nullopt},
                   {301, std::nullopt}}) {
        EXPECT_EQ(LevelKeyPreset(c.level), c.preset) << "level " << c.level;
    }
    // A preset level ends with its start count plus the five keys it places.
    for (int level = 1; level <= kLevelsWithData; ++level) {
        // Asks whether the optional holds a value, not whether that value is nonzero, so level 51
        // with preset 0 is checked too.
        if (LevelKeyPreset(level)) {
            EXPECT_EQ(GetLevelSpecials(level).keys.size(), 5u) << level;
        }
    }
}

TEST(LevelTables, RedBugsAndSheep) {
    EXPECT_EQ(LevelRedBugCount(111), 1);
    EXPECT_EQ(LevelRedBugCount(115), 2);
    EXPECT_EQ(LevelRedBugCount(116), 1);
    EXPECT_EQ(LevelRedBugCount(269), 2);
    EXPECT_EQ(LevelRedBugCount(110), 0);
    EXPECT_EQ(LevelRedBugCount(301), 0);
    EXPECT_TRUE(IsSheepLevel(156));
    EXPECT_TRUE(IsSheepLevel(170));
    EXPECT_FALSE(IsSheepLevel(159));
    int bugs = 0, sheep = 0;
    // Runs on past level 301, which has no red bugs, so specials that came back at higher levels
    // would upset the totals below.
    for (int level = 1; level <= 400; ++level) {
        // Counts levels, not bugs: level 115 has two bugs and adds one.
        bugs += LevelRedBugCount(level) > 0;
        sheep += IsSheepLevel(level);
        // No level may have both red bugs and sheep.
        EXPECT_FALSE(LevelRedBugCount(level) > 0 && IsSheepLevel(level)) << level;
    }
    EXPECT_EQ(bugs, 13);
    EXPECT_EQ(sheep, 9);
}

TEST(LevelTables, IntroductionLevels) {
    // Levels are written as text so that both columns fit one string array; std::stoi turns them
    // back into numbers. The number inside a key need not be its level: level 61 uses a key ending
    // in 66.
    const std::string keys[][2] = {
        {"6", "UndoUnLock"},
        {"7", "ShuffleUnLock"},
        {"9", "HintUnLock"},
        {"10", "3UndoUnLock"},
        {"13", "Tile_PlayAreaFirstIndication13"},
        {"22", "Tile_PlayAreaFirstIndication22"},
        {"61", "Tile_PlayAreaFirstIndication66"},
        {"171", "Tile_PlayAreaFirstIndication171"},
    };
    for (auto& [level, key] : keys) {
        const LevelIntroduction* intro = FindLevelIntroduction(std::stoi(level));
        // ASSERT ends the test here, since the lines below read through the pointer.
        ASSERT_NE(intro, nullptr) << level;
        // Checked before the std::string is built, which must not be given a null pointer.
        ASSERT_NE(intro->shownKey, nullptr);
        EXPECT_EQ(std::string(intro->shownKey), key);
    }
    ASSERT_NE(FindLevelIntroduction(12), nullptr);
    // An introduction may come without a shown key, so code that uses shownKey has to allow for
    // null.
    EXPECT_EQ(FindLevelIntroduction(12)->shownKey, nullptr);
    EXPECT_EQ(FindLevelIntroduction(12)->feature, IntroducedFeature::ExtraSlot);
    EXPECT_EQ(FindLevelIntroduction(111)->feature, IntroducedFeature::RedBug);
    EXPECT_EQ(FindLevelIntroduction(156)->feature, IntroducedFeature::Sheep);
    // Twins of introduction levels introduce nothing; keys come without one.
    for (int level : {66, 163, 172, 231, 261, 291, 321, 51, 0}) {
        EXPECT_EQ(FindLevelIntroduction(level), nullptr) << level;
    }
    // Eleven of these are looked up above; the size also notices an entry added or dropped among
    // the others.
    EXPECT_EQ(LevelIntroductions().size(), 18u);
}

TEST(LevelTables, NoLevelMessage) {
    // The recorded boxes are shared static state, so they are cleared first for the count of one
    // to hold, and again at the end for later tests.
    eng::Platform::reset();
    ShowNoLevelMessage();
    ASSERT_EQ(eng::Platform::messageBoxes().size(), 1u);
    EXPECT_EQ(eng::Platform::messageBoxes()[0].first, "No Level Availble");
    EXPECT_EQ(eng::Platform::messageBoxes()[0].second, "No Level Availble");
    eng::Platform::reset();
}
