// First-run defaults: the four guarded blocks, their order and guards, and how later launches and
// half-written stores are treated.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/services/Settings.h"
#include "frame_test_support.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"

namespace {

using frame_test::FrameTest;
using frame_test::TempDir;

const char* const kGuards[] = {"FirstTimeLaunchZQ", "FirstTimeLaunchZQ2", "FirstTimeLaunchZQ3",
                               "FirstTimeLaunchZQ4"};

std::vector<eng::SettingsStore::Write> writes() {
    return eng::SettingsStore::instance().writes();
}

// The sets of the log cut into blocks at the guard writes (each block ends with its guard).
std::vector<std::vector<std::string>> blocksOf(const std::vector<eng::SettingsStore::Write>& w) {
    std::vector<std::vector<std::string>> blocks(1);
    for (const auto& e : w) {
        blocks.back().push_back(e.key);
        if (std::string(e.key).rfind("FirstTimeLaunchZQ", 0) == 0) blocks.emplace_back();
    }
    if (blocks.back().empty()) blocks.pop_back();
    return blocks;
}

TEST_F(FrameTest, FirstLaunchWritesTheFourBlocksInOrderEachGuardLast) {
    GameApplication::launch({1136, 640});
    const auto w = writes();
    const auto blocks = blocksOf(w);
    ASSERT_EQ(blocks.size(), 4u);
    const char* firstKeys[] = {"MusicONOFF", "GameDate", "MG_Level_Open", "SelectedHalloween"};
    for (size_t b = 0; b < 4; ++b) {
        SCOPED_TRACE(kGuards[b]);
        EXPECT_EQ(blocks[b].front(), firstKeys[b]);
        EXPECT_EQ(blocks[b].back(), kGuards[b]);
    }
    // The blocks write apart from each other, but for the lives that block B writes again.
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b)
            for (const std::string& key : blocks[a]) {
                bool inBoth = std::find(blocks[b].begin(), blocks[b].end(), key) != blocks[b].end();
                EXPECT_EQ(inBoth, key == "Total_Life" && a == 0 && b == 1) << key;
            }

    // The flush rule: each set is followed at once by its own flush.
    const auto& log = eng::SettingsStore::instance().log();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].isFlush) continue;
        ASSERT_LT(i + 1, log.size());
        EXPECT_TRUE(log[i + 1].isFlush) << "no flush after " << log[i].key;
    }
}

TEST_F(FrameTest, FirstLaunchDefaultsReadBack) {
    GameApplication::launch({1136, 640});
    struct IntKey {
        std::string key;
        int value;
    };
    for (const IntKey& k :
         std::vector<IntKey>{{"MusicONOFF", 1},
                             {"SoudONOFF", 1},
                             {"Total_Coin", 650},
                             {"Total_Diamond", 20},
                             {"Total_Life", 5},
                             {"TotalHint", 2},
                             {"TotalShuffle", 2},
                             {"TotalUndo", 2},
                             {"TotalThreeUndo", 2},
                             {"Level_Open", 1},
                             {"SelectedTheme", 1},
                             {"FlatDoneCNT", 0},
                             {"MS_LevelOpen", 1},
                             {"MG_Level_Open", 1},
                             {"MG_LevelNO", 1},
                             {"PA1_UpgradeCNT", 0},
                             {"RND_Coin_Box", 150},
                             {"RND_Diamond_Box", 20},
                             {"RND_Booster_Type", 1},
                             {"SelectedHalloween", 1},
                             {"GameDate", 0},
                             {"Selected_Item_25", 1},
                             {"Selected_PA2_Item_1", 1},
                             {"Selected_PA3_Item_13", 1},
                             // Beyond the first-run range, and keys no block writes.
                             {"Selected_Item_26", 0},
                             {"UnLockLevel_1_1", 0},
                             {"DailyRewardDate", 0}})
        EXPECT_EQ(Persist::ReadInt(k.key), k.value) << k.key;
    EXPECT_FALSE(Persist::ReadBool("Item_1_done"));
    EXPECT_FALSE(Persist::ReadBool("ItemPA3_25_done"));
    EXPECT_FALSE(Persist::ReadBool("FirstTimeComeMS"));

    // Exactly the sixteen video-locked styles are true among the 225 unlock keys.
    int locked = 0;
    for (const char* pattern :
         {Keys::PA1_Item_UnLocked, Keys::PA2_Item_UnLocked, Keys::PA3_Item_UnLocked})
        for (int i = 1; i <= 25; ++i)
            for (int j = 1; j <= 3; ++j) locked += Persist::ReadBool(Persist::Key(pattern, i, j));
    EXPECT_EQ(locked, 16);
    EXPECT_TRUE(Persist::ReadBool("PA1_Item_UnLocked_5_3"));
    EXPECT_TRUE(Persist::ReadBool("PA3_Item_UnLocked_14_1"));
    EXPECT_FALSE(Persist::ReadBool("PA1_Item_UnLocked_5_2"));

    // The globals the first screens need; the booster mirrors stay 0.
    EXPECT_EQ(GameGlobals::Total_Coin, 650);
    EXPECT_EQ(GameGlobals::Total_Diamond, 20);
    EXPECT_EQ(GameGlobals::Total_Life, 5);
    EXPECT_EQ(GameGlobals::SelectedTheme, 1);
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 1);
    EXPECT_EQ(GameGlobals::TotalHint, 0);
    EXPECT_EQ(th->count("hideBanner"), 1);
}

TEST_F(FrameTest, LaterLaunchWritesNothing) {
    TempDir dir;
    start({.storePath = dir.store()});
    GameApplication::launch({1136, 640});
    EXPECT_FALSE(writes().empty());
    // Progress made in the first run survives the second launch.
    Persist::WriteInt("Total_Coin", 777);
    Persist::WriteInt("Level_Open", 12);

    start({.storePath = dir.store()});
    GameApplication::launch({1136, 640});
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(GameGlobals::Total_Coin, 777);
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 12);
}

TEST_F(FrameTest, OnlyTheMissingBlockRuns) {
    struct Case {
        std::vector<int> done;  // blocks whose guard is already set
        std::vector<std::string> guardsWritten;
    };
    for (const Case& c :
         std::vector<Case>{{{0, 1, 2}, {"FirstTimeLaunchZQ4"}},
                           {{0, 2, 3}, {"FirstTimeLaunchZQ2"}},
                           {{1, 2, 3}, {"FirstTimeLaunchZQ"}},
                           {{0, 1}, {"FirstTimeLaunchZQ3", "FirstTimeLaunchZQ4"}}}) {
        start({});
        for (int b : c.done) eng::SettingsStore::instance().setBool(kGuards[b], true);
        eng::SettingsStore::instance().clearLog();
        GameApplication::launch({1136, 640});
        std::vector<std::string> guards;
        for (const auto& w : writes())
            if (w.key.rfind("FirstTimeLaunchZQ", 0) == 0) guards.push_back(w.key);
        EXPECT_EQ(guards, c.guardsWritten);
    }
    // Only block D missing: exactly its key and its guard.
    start({});
    for (int b : {0, 1, 2}) eng::SettingsStore::instance().setBool(kGuards[b], true);
    eng::SettingsStore::instance().clearLog();
    GameApplication::launch({1136, 640});
    std::vector<std::string> keys;
    for (const auto& w : writes()) keys.push_back(w.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"SelectedHalloween", "FirstTimeLaunchZQ4"}));
}

TEST_F(FrameTest, BlockCutShortRunsAgainInFull) {
    // A process stopped inside block C: its first keys were committed, its guard never was.
    TempDir dir;
    start({.storePath = dir.store()});
    FirstRun::RunBlock(FirstRun::A);
    FirstRun::RunBlock(FirstRun::B);
    Persist::WriteInt("MG_Level_Open", 1);

    start({.storePath = dir.store()});
    GameApplication::launch({1136, 640});
    EXPECT_TRUE(Persist::ReadBool("FirstTimeLaunchZQ3"));
    EXPECT_EQ(Persist::ReadInt("MS_LevelOpen"), 1);
    EXPECT_EQ(Persist::ReadInt("RND_Coin_Box"), 150);
    EXPECT_TRUE(Persist::ReadBool("PA2_Item_UnLocked_22_3"));
}

TEST_F(FrameTest, CorruptStoredValuesLoadAsSaneGlobals) {
    FirstRun::RunBlocks();
    Persist::WriteInt("SelectedTheme", 9);
    Persist::WriteInt("Level_Open", -4);
    Persist::WriteInt("Total_Life", 40);
    Persist::WriteInt("Total_Coin", -100);
    GameApplication::launch({1136, 640});
    EXPECT_EQ(GameGlobals::SelectedTheme, 1);
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 1);
    EXPECT_EQ(GameGlobals::Total_Life, 5);
    EXPECT_EQ(GameGlobals::Total_Coin, 0);
    EXPECT_TRUE(d().logContains("SelectedTheme"));
    EXPECT_TRUE(d().logContains("Total_Life"));
    // The stored values are left for the player's next real change to overwrite.
    EXPECT_EQ(Persist::ReadInt("Level_Open"), -4);
}

}  // namespace
