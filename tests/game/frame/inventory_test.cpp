// The inventory counters and their mirrors.
#include <gtest/gtest.h>

#include "engine/services/Settings.h"
#include "frame_test_support.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"

namespace {

using frame_test::FrameTest;

// Follows one counter through its stored key and its global mirror. The reload brings the mirror
// to 650 first, and the log is cleared after that, so the two entries counted later come from
// `add` alone: the write, then its flush.
TEST_F(FrameTest, ChangesGoToMirrorAndKeyAtOnce) {
    Persist::WriteInt("Total_Coin", 650);
    Inventory::reload(Inventory::Total_Coin);
    eng::SettingsStore::instance().clearLog();
    EXPECT_EQ(Inventory::add(Inventory::Total_Coin, 200), 850);
    EXPECT_EQ(GameGlobals::Total_Coin, 850);
    EXPECT_EQ(Persist::ReadInt("Total_Coin"), 850);
    const auto& log = eng::SettingsStore::instance().log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[1].isFlush);

    Inventory::add(Inventory::TotalHint, -1);  // from 0: stays 0
    EXPECT_EQ(GameGlobals::TotalHint, 0);
    Inventory::store(Inventory::TotalThreeUndo, 4);
    EXPECT_EQ(GameGlobals::TotalThreeUndo, 4);
    EXPECT_EQ(Persist::ReadInt("TotalThreeUndo"), 4);
}

// Out-of-range values are clamped on the way into the mirror: 12 lives become 5 and -2 undos
// become 0, each with a log line naming the key. Values in range pass silently.
TEST_F(FrameTest, ReloadTakesTheKeyAndGuardsItsRange) {
    struct Case {
        Inventory::Counter c;
        const char* key;
        int stored, mirror;
        bool logged;
    };
    for (Case c : {Case{Inventory::Total_Diamond, "Total_Diamond", 33, 33, false},
                   Case{Inventory::Total_Life, "Total_Life", 3, 3, false},
                   Case{Inventory::Total_Life, "Total_Life", 12, 5, true},
                   Case{Inventory::TotalUndo, "TotalUndo", -2, 0, true}}) {
        // A fresh driver for each row keeps the log line of one row from satisfying the check of
        // the next.
        start({});
        eng::SettingsStore::instance().setInteger(c.key, c.stored);
        EXPECT_EQ(Inventory::reload(c.c), c.mirror) << c.key << " " << c.stored;
        EXPECT_EQ(Inventory::mirror(c.c), c.mirror);
        EXPECT_STREQ(Inventory::key(c.c), c.key);
        EXPECT_EQ(d().logContains(c.key), c.logged);
        // The clamp touches the mirror only; the key still holds 12 or -2 after the reload.
        EXPECT_EQ(Persist::ReadInt(c.key), c.stored);
    }
}

// The loss is computed from the key and then written to both places: 3 stored gives 2, where the
// stale mirror would have given 4. At 0 it stays at 0.
TEST_F(FrameTest, LostLifeIsTakenFromTheStoredValue) {
    Persist::WriteInt("Total_Life", 3);
    GameGlobals::Total_Life = 5;  // a stale mirror does not count
    EXPECT_EQ(Inventory::loseLife(), 2);
    EXPECT_EQ(GameGlobals::Total_Life, 2);
    EXPECT_EQ(Persist::ReadInt("Total_Life"), 2);
    Persist::WriteInt("Total_Life", 0);
    EXPECT_EQ(Inventory::loseLife(), 0);
    EXPECT_EQ(Persist::ReadInt("Total_Life"), 0);
    // Lives never rise above five.
    Inventory::store(Inventory::Total_Life, 5);
    EXPECT_EQ(Inventory::add(Inventory::Total_Life, 1), 5);
}

}  // namespace
