// Shared set-up of the reward and event tests: a headless driver with the first-run defaults and
// a recording host, a small opener screen to put the popups and the event bar on, area 1 as the
// real opener, and helpers that step until something happens.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/run/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "engine/testing/Driver.h"
#include "engine/testing/TempDir.h"
#include "game/areas/PlayArea_1.h"
#include "game/events/Daily_Reward.h"
#include "game/events/LevelScreen_Buttons.h"
#include "game/events/Spin_Screen.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/GameRandom.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Screen.h"
#include "tests/game/game_test_support.h"

namespace events_test {

// The opener of the tests: a full screen that stands for an area. It stores area 1 as the area
// to return to, as an area screen does when it opens.
class Test_Opener : public Screen {
  public:
    TILECOVE_SCREEN(Test_Opener)
  protected:
    bool build() override {
        GameGlobals::SelectedLevelScreen = 1;
        return true;
    }
};

class EventTest : public game_test::GameTest {
  protected:
    EventTest() { areaTutorialDone = true; }
    // The test opener, its own input gating passed.
    Test_Opener* RunOpener() {
        d().run(Test_Opener::createScene());
        d().advance(2.1);
        return d().findOf<Test_Opener>();
    }
    // Area 1 at `level` (settled for `settle` s).
    PlayArea_1* OpenArea(int level, double settle = 0.1) {
        Persist::WriteInt(Keys::Level_Open, level);
        d().run(PlayArea_1::createScene());
        d().advance(settle);
        return d().findOf<PlayArea_1>();
    }

    // A tap at a node's centre, wherever it is on screen.
    void Tap(const eng::Node* node) { d().tapNode(node); }

    // Writes of one key since the store's log was last cleared.
    static int WritesOf(const std::string& key) {
        int n = 0;
        for (const auto& w : eng::SettingsStore::instance().writes())
            if (w.key == key) ++n;
        return n;
    }
    static int Int(const std::string& key) { return Persist::ReadInt(key); }
    static bool Bool(const std::string& key) { return Persist::ReadBool(key); }
    // The stored value of an Inventory counter.
    static int Stored(Inventory::Counter c) { return Persist::ReadInt(Inventory::key(c)); }

    // A seed after which the next draw of the wheel's result (1..8) is `result`.
    static uint32_t SeedFor(int result) {
        // The wheel's prize is the first payout draw of the run that the seed starts.
        for (uint32_t s = 1;; ++s) {
            eng::RandomStream draw(
                GameRandom::PayoutSeed(s, GameRandom::PayoutDraw::WheelPrize, 1));
            if (draw.intRange(1, 8) == result) return s;
        }
    }
};

using TempDir = eng::testing::TempDir;

// Launch options: a seed, a store file, a start time.
inline eng::testing::Options WithSeed(uint32_t seed) {
    eng::testing::Options o;
    o.seed = seed;
    return o;
}
inline eng::testing::Options WithStore(const std::string& path) {
    eng::testing::Options o;
    o.storePath = path;
    return o;
}

}  // namespace events_test
