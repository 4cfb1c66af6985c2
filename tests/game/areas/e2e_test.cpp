// The main road, end to end, through taps only: from an empty store the game starts, walks the
// splash, the title, the privacy popup and the story to area 1, plays level 1 to its win, claims
// the coins, buys the first item, and after a relaunch finds the item bought and the coins
// spent. And the road of lives: a lost level costs none, a left level costs one, and the last
// one writes the out-of-lives stamp whose countdown gives all five back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "areas_test_support.h"
#include "engine/run/Director.h"
#include "engine/testing/Driver.h"
#include "game/GameRoutes.h"
#include "game/areas/PlayArea_1.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Privacy_Popup.h"
#include "game/frame/Story_View.h"
#include "game/outcome/Level_Completed.h"
#include "game/outcome/Level_Failed.h"
#include "game/outcome/Quit_Level.h"
#include "tests/support/TestHost.h"

namespace {

using areas_test::TempDir;

class EndToEnd : public ::testing::Test {
  protected:
    void TearDown() override {
        if (driver) {
            EXPECT_TRUE(driver->missingAssets().empty())
                << "asset names missing from the manifest, first: "
                << driver->missingAssets().front();
        }
        driver.reset();
        host::install(nullptr);
        GameGlobals::reset();
    }

    // A new process on the store file: the game is launched as the desktop main does.
    void Launch(const std::string& store) {
        driver.reset();
        GameGlobals::reset();
        driver = std::make_unique<eng::testing::Driver>(eng::testing::Options{.storePath = store});
        th = host::TestHost::installNew();
        RegisterGameRoutes();
        ASSERT_TRUE(GameApplication::launch({1136, 640}));
    }

    eng::testing::Driver& d() { return *driver; }
    std::string SceneName() const {
        eng::Scene* s = eng::Director::instance().getRunningScene();
        return s ? s->getName() : std::string();
    }
    bool InputOn() const { return eng::Director::instance().getEventDispatcher().isEnabled(); }

    // Steps until `done` holds or `seconds` pass; true when it held.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const double end = d().now() + seconds;
        while (d().now() < end) {
            if (done()) return true;
            d().step();
        }
        return done();
    }
    template <class T>
    T* WaitFor(double seconds) {
        StepUntil([&] { return d().findOf<T>() != nullptr; }, seconds);
        return d().findOf<T>();
    }
    // Waits until input is on and the node has grown to `scale` (the popups' buttons grow in
    // late), then taps it.
    void TapWhenReady(const eng::Node* node, float scale = 0.f, double seconds = 6.0) {
        StepUntil(
            [&] {
                return InputOn() && node->getScaleX() > 0.f && node->getScaleX() >= scale &&
                       node->getScaleY() >= scale;
            },
            seconds);
        d().tapNode(node);
    }

    // The first run's screens up to area 1.
    PlayArea_1* FirstRunToArea() {
        Privacy_Popup* privacy = WaitFor<Privacy_Popup>(8.0);
        EXPECT_NE(privacy, nullptr) << "no privacy popup; scene " << SceneName();
        if (!privacy) return nullptr;
        TapWhenReady(privacy->agreeButton(), 0.99f);
        Story_View* story = WaitFor<Story_View>(3.0);
        EXPECT_NE(story, nullptr) << "no story; scene " << SceneName();
        if (!story) return nullptr;
        // Each skip moves the story one step on; a few of them reach the area.
        for (int taps = 0; taps < 12 && !d().findOf<PlayArea_1>(); ++taps) {
            TapWhenReady(story->skipButton(), 0.99f);
            StepUntil([&] { return d().findOf<PlayArea_1>() != nullptr || InputOn(); }, 2.0);
            d().step();
        }
        return SettledArea();
    }
    // Waits for area 1 and lets its opening pass.
    PlayArea_1* SettledArea() {
        PlayArea_1* area = WaitFor<PlayArea_1>(5.0);
        EXPECT_NE(area, nullptr) << "no area 1; scene " << SceneName();
        if (!area) return nullptr;
        d().advance(1.2);
        return area;
    }

    Tile_PlayArea* PlayFromArea(PlayArea_1* area) {
        TapWhenReady(area->playButton());
        Tile_PlayArea* level = WaitFor<Tile_PlayArea>(2.0);
        EXPECT_NE(level, nullptr) << "no level screen; scene " << SceneName();
        if (level) d().advance(level->entranceDelay() + 1.25);
        return level;
    }

    // Plays the level by taps on free tiles until `end` appears. `pick` scores a takeable tile
    // by the number of tiles of its kind already in the rack (highest score is tapped).
    template <class End>
    End* PlayUntil(Tile_PlayArea* level, const std::function<int(int inRack)>& score,
                   int maxTaps = 400) {
        for (int taps = 0; taps < maxTaps; ++taps) {
            if (End* end = d().findOf<End>()) return end;
            StepUntil([&] { return InputOn() || d().findOf<End>(); }, 5.0);
            if (End* end = d().findOf<End>()) return end;
            std::map<int, int> rack;
            for (int s = 0; s < level->rackCapacity(); ++s)
                if (level->rackTile(s) > 0) ++rack[level->rackKind(s)];
            int best = 0;
            if (level->level() == 1 && !Persist::ReadBool(Keys::Tile_PlayAreaFirstIndication)) {
                // Level 1's first play takes only the tile its hand points at.
                best = level->firstLevelTarget();
            } else {
                int bestScore = -1000;
                for (int t = 1; t <= level->tileCount(); ++t) {
                    if (!level->isTakeable(t)) continue;
                    const int sc = score(rack[level->kindOf(t)]);
                    if (sc > bestScore) best = t, bestScore = sc;
                }
            }
            if (!best) {
                d().advance(0.5);
                continue;
            }
            d().tap(level->tileTapPoint(best));
            d().advance(level->moveTime() + 0.1);
        }
        return WaitFor<End>(5.0);
    }

    std::unique_ptr<eng::testing::Driver> driver;
    std::shared_ptr<host::TestHost> th;
};

// Winning: complete pairs first, then start a pair.
int ToWin(int inRack) {
    return inRack;
}
// Losing: never make a triple; prefer kinds not yet in the rack.
int ToLose(int inRack) {
    return inRack >= 2 ? -100 : -inRack;
}

TEST_F(EndToEnd, FirstRunWinBuyRelaunch) {
    TempDir dir;
    Launch(dir.store());
    PlayArea_1* area = FirstRunToArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), 650);
    EXPECT_EQ(area->levelLabel()->getString(), "01");

    Tile_PlayArea* level = PlayFromArea(area);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level(), 1);
    Level_Completed* won = PlayUntil<Level_Completed>(level, ToWin);
    ASSERT_NE(won, nullptr) << "level 1 not won; scene " << SceneName();
    TapWhenReady(won->nextButton(), 0.99f, 10.0);

    // Back in area 1 with the coins of the win.
    area = SettledArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Persist::ReadInt(Keys::Level_Open), 2);
    const int coins = Persist::ReadInt(Keys::Total_Coin);
    EXPECT_EQ(coins, 650 + 300);
    EXPECT_EQ(area->coinLabel()->getString(), std::to_string(coins));
    EXPECT_EQ(area->levelLabel()->getString(), "02");

    // Buy the first item: the design button, its marker, its price panel.
    TapWhenReady(area->designButton());
    d().advance(0.3);
    TapWhenReady(area->itemNodes(1).marker);
    TapWhenReady(area->itemNodes(1).price.panel);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), coins - 600);
    d().advance(3.0);
    EXPECT_TRUE(area->itemNodes(1).newPic->isVisible());

    // A relaunch: the title goes straight to area 1, which shows the item bought.
    Launch(dir.store());
    area = WaitFor<PlayArea_1>(10.0);
    ASSERT_NE(area, nullptr) << "scene " << SceneName();
    d().advance(1.2);
    EXPECT_TRUE(Persist::ReadBool(Persist::Key(Keys::Item_done, 1)));
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), coins - 600);
    EXPECT_TRUE(area->itemNodes(1).newPic->isVisible());
    EXPECT_EQ(area->itemNodes(1).oldPic->getOpacity(), 0);
    EXPECT_EQ(area->coinLabel()->getString(), std::to_string(coins - 600));
}

TEST_F(EndToEnd, ALostLevelCostsNoLifeLeavingCostsOneAndTheLastStartsTheCountdown) {
    TempDir dir;
    Launch(dir.store());
    PlayArea_1* area = FirstRunToArea();
    ASSERT_NE(area, nullptr);
    // A later level with kinds enough to fill the rack without a triple.
    Persist::WriteInt(Keys::Level_Open, 8);
    for (const char* key : {Keys::Tile_PlayAreaFirstIndication, Keys::UndoUnLock,
                            Keys::ShuffleUnLock, Keys::HintUnLock, Keys::ThreeUndoUnLock})
        Persist::WriteBool(key, true);

    // Lose a level and give up: no life is lost.
    Tile_PlayArea* level = PlayFromArea(area);
    ASSERT_NE(level, nullptr);
    Level_Failed* lost = PlayUntil<Level_Failed>(level, ToLose);
    ASSERT_NE(lost, nullptr) << "level not lost; scene " << SceneName();
    TapWhenReady(lost->closeButton(), 0.99f);
    area = SettledArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Life), 5);
    EXPECT_EQ(area->lifeLabel()->getString(), "Full");

    // Leave levels through the pause button: one life each; the last writes the stamp.
    for (int lives = 4; lives >= 0; --lives) {
        SCOPED_TRACE("leaving with " + std::to_string(lives + 1) + " lives");
        level = PlayFromArea(area);
        ASSERT_NE(level, nullptr);
        TapWhenReady(level->pauseButton());
        Quit_Level* quit = WaitFor<Quit_Level>(2.0);
        ASSERT_NE(quit, nullptr);
        TapWhenReady(quit->leaveButton(), 0.99f);
        area = SettledArea();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(Persist::ReadInt(Keys::Total_Life), lives);
        EXPECT_EQ(Persist::ReadInt("GameDate") != 0, lives == 0);
    }
    // Out of lives: the life panel counts down from the stamp, play starts no level.
    EXPECT_EQ(area->lifeLabel()->getString().find(':'), 2u);
    TapWhenReady(area->playButton());
    d().advance(0.5);
    EXPECT_EQ(SceneName(), "PlayArea_1");
    d().advance(1800.0);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Life), 5);
    EXPECT_EQ(Persist::ReadInt("GameDate"), 0);
    EXPECT_EQ(area->lifeLabel()->getString(), "Full");
}

}  // namespace
