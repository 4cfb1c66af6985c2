// Leaving a screen: every way off the level screen and off the two full-screen rewards gives
// back what the screen set in process-wide state (the area gate, the areas' global pointers), so
// the area that comes next takes a touch again. Each road starts on area 1 and is played through
// taps: the play button into the level, the level's own end, the rewards' claims.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/run/Director.h"
#include "game/areas/PlayArea_1.h"
#include "game/areas/Scroll_Scale.h"
#include "game/board/Tile_PlayArea.h"
#include "game/events/Daily_Reward.h"
#include "game/events/Spin_Screen.h"
#include "game/frame/AdBreak.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Setting_Popup.h"
#include "game/outcome/Level_Completed.h"
#include "game/outcome/Level_Failed.h"
#include "game/outcome/Quit_Level.h"
#include "tests/game/game_test_support.h"

namespace {

// The manual clock starts on the 10th of the month.
constexpr int kToday = 10;

class ScreenLeaveTest : public game_test::GameTest {
  protected:
    ScreenLeaveTest() { areaTutorialDone = true; }

    bool InputOn() const { return eng::Director::instance().getEventDispatcher().isEnabled(); }
    template <class Pred>
    bool StepUntil(Pred done, double seconds) {
        const double end = d().now() + seconds;
        while (!done() && d().now() < end) d().step();
        return done();
    }
    void WaitForInput() {
        StepUntil([&] { return InputOn(); }, 6.0);
    }

    // Area 1 with `level` to play, no first-time aid in the way and today's cards taken unless
    // `cardsDue`.
    PlayArea_1* OpenArea(int level, bool cardsDue = false) {
        Persist::WriteInt(Keys::Level_Open, level);
        Persist::WriteBool(Keys::Tile_PlayAreaFirstIndication, true);
        Persist::WriteBool(Keys::DailyRewardFirstTime, true);
        Persist::WriteInt(Keys::DailyRewardDate, cardsDue ? kToday - 1 : kToday);
        d().run(PlayArea_1::createScene());
        d().advance(2.5);
        return d().findOf<PlayArea_1>();
    }

    // The area's play button, and the level's entrance.
    Tile_PlayArea* PlayFrom(PlayArea_1* area) {
        d().tapNode(area->playButton());
        if (!StepUntil([&] { return d().findOf<Tile_PlayArea>() != nullptr; }, 1.0)) return nullptr;
        Tile_PlayArea* level = d().findOf<Tile_PlayArea>();
        d().advance(level->entranceDelay() + 1.25);
        return level;
    }

    // One tap on a free tile: of the kind `prefer` picks when there is one, else the first.
    void TapFree(Tile_PlayArea* level, const std::function<bool(int kind)>& prefer) {
        WaitForInput();
        int pick = 0;
        for (int k = 1; k <= level->tileCount(); ++k) {
            if (!level->isTakeable(k)) continue;
            if (pick == 0) pick = k;
            if (prefer(level->kindOf(k))) {
                pick = k;
                break;
            }
        }
        ASSERT_NE(pick, 0) << "no free tile";
        d().tap(level->tileTapPoint(pick));
    }

    int RackCount(Tile_PlayArea* level, int kind) const {
        int n = 0;
        for (int s = 1; s <= 8; ++s) n += level->rackKind(s) == kind ? 1 : 0;
        return n;
    }

    // Plays towards a win: each tap takes a kind the rack already holds when it can (the deal is
    // the fixed seed's, which this clears).
    void Win(Tile_PlayArea* level) {
        for (int taps = 0; taps < level->tileCount() && !d().findOf<Level_Completed>(); ++taps) {
            TapFree(level, [&](int kind) { return RackCount(level, kind) > 0; });
            d().advance(0.6);
        }
    }
    // Plays towards a full rack: each tap takes a kind the rack does not hold when it can.
    void Lose(Tile_PlayArea* level) {
        for (int taps = 0; taps < level->tileCount() && !d().findOf<Level_Failed>(); ++taps) {
            TapFree(level, [&](int kind) { return RackCount(level, kind) == 0; });
            d().advance(0.6);
        }
    }
};

TEST_F(ScreenLeaveTest, EveryWayOffEndsOnAnAreaThatTakesATouch) {
    struct Road {
        const char* what;
        int level;
        bool cardsDue;
        // From the area just opened to the moment the road has left for the next area.
        std::function<void(PlayArea_1*)> walk;
    };
    const std::vector<Road> roads = {
        {"a won level, Next", 1, false,
         [this](PlayArea_1* area) {
             Tile_PlayArea* level = PlayFrom(area);
             ASSERT_NE(level, nullptr);
             EXPECT_TRUE(GameGlobals::isPlayAreaOpen);
             Win(level);
             ASSERT_TRUE(StepUntil([&] { return d().findOf<Level_Completed>(); }, 2.0));
             d().advance(1.8);
             d().tap({568, 112});  // Next, alone on levels 1 to 3
         }},
        {"a won level, Next through the ad break", 5, false,
         [this](PlayArea_1* area) {
             GameGlobals::AdsCNT = 1;  // this win is the run's second
             Tile_PlayArea* level = PlayFrom(area);
             ASSERT_NE(level, nullptr);
             Win(level);
             ASSERT_TRUE(StepUntil([&] { return d().findOf<Level_Completed>(); }, 2.0));
             d().advance(3.8);
             d().tap({428, 112});  // Next, on the left from level 4
             ASSERT_TRUE(StepUntil([&] { return d().findOf<AdBreak>(); }, 5.0));
         }},
        {"a lost level, given up", 5, false,
         [this](PlayArea_1* area) {
             Tile_PlayArea* level = PlayFrom(area);
             ASSERT_NE(level, nullptr);
             Lose(level);
             ASSERT_TRUE(StepUntil([&] { return d().findOf<Level_Failed>(); }, 2.0));
             d().advance(3.0);
             d().tap({762, 544});  // the close: give up
         }},
        {"a level left through the pause", 2, false,
         [this](PlayArea_1* area) {
             Tile_PlayArea* level = PlayFrom(area);
             ASSERT_NE(level, nullptr);
             d().tapNode(level->pauseButton());
             ASSERT_TRUE(StepUntil([&] { return d().findOf<Quit_Level>(); }, 1.0));
             d().advance(1.1);
             d().tap({568, 212});  // leave the level (a life)
         }},
        {"the daily cards, claimed", 5, true,
         [this](PlayArea_1*) {
             Daily_Reward* cards = d().findOf<Daily_Reward>();
             ASSERT_NE(cards, nullptr);
             EXPECT_TRUE(GameGlobals::isPlayAreaOpen);
             d().tapNode(cards->back(5));
             d().advance(5.3);
             d().tapNode(cards->claimButton());
         }},
        {"the wheel, claimed", 13, false,
         [this](PlayArea_1*) {
             Spin_Screen* wheel = d().findOf<Spin_Screen>();
             ASSERT_NE(wheel, nullptr);
             d().tapNode(wheel->spinButton());
             th->reportReward();
             d().advance(9.3);
             ASSERT_TRUE(wheel->paid());
             d().tapNode(wheel->claimButton());
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        Launch({});
        PlayArea_1* first = OpenArea(road.level, road.cardsDue);
        ASSERT_NE(first, nullptr);
        road.walk(first);
        if (HasFatalFailure()) return;

        // A new area, and nothing of the road left over it.
        ASSERT_TRUE(StepUntil(
            [&] {
                return d().findOf<PlayArea_1>() && !d().findOf<Tile_PlayArea>() &&
                       !d().findOf<Daily_Reward>() && !d().findOf<Spin_Screen>();
            },
            8.0));
        d().advance(2.5);
        PlayArea_1* area = d().findOf<PlayArea_1>();
        EXPECT_FALSE(GameGlobals::isPlayAreaOpen);
        EXPECT_EQ(GameGlobals::pzLayer2, static_cast<eng::Node*>(area->panLayer()));

        // It takes a touch: the settings button opens its popup.
        WaitForInput();
        d().tapNode(area->settingsButton());
        EXPECT_TRUE(StepUntil([&] { return d().findOf<Setting_Popup>() != nullptr; }, 1.0));
    }
}

}  // namespace
