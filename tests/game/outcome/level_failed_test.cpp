// The level lost popup: play on for diamonds or a video, give up to the area, the out-of-lives
// stamp at opening, and what a late video reward may no longer do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Menu.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Stamps.h"
#include "game/outcome/Level_Failed.h"
#include "outcome_test_support.h"

namespace {

using outcome_test::OutcomeTest;

const eng::Vec2 kClose{762, 544};
const eng::Vec2 kVideo{676, 195};
const eng::Vec2 kPlayOn{458, 195};
// Every button has appeared by then.
constexpr double kAllShown = 3.1;

class LevelFailedTest : public OutcomeTest {
  protected:
    Level_Failed* Lose(Tile_PlayArea* level) {
        Level_Failed* popup = Open<Level_Failed>(level);
        opened_ = d().now();
        return popup;
    }
    void AdvanceTo(double t) {
        const double left = opened_ + t - d().now();
        if (left > 0) d().advance(left);
    }
    static bool Attached(const eng::Node* n) { return n->getParent() != nullptr; }
    // The level's continue is under way (its input hold ends 1.45 s after the call).
    static bool Continuing(const Tile_PlayArea* level) {
        return level->isHoldingInput(Tile_PlayArea::kContinueHold);
    }
    double opened_ = 0;
};

TEST_F(LevelFailedTest, PlayOnForDiamonds) {
    struct Case {
        int diamonds;
        bool playsOn;
        int left;
    };
    for (const Case& c : std::vector<Case>{{49, false, 49}, {50, true, 0}, {120, true, 70}}) {
        SCOPED_TRACE(c.diamonds);
        Persist::WriteInt("Total_Diamond", c.diamonds);
        Tile_PlayArea* level = RunLevel(2);
        const int lives = Stored("Total_Life");
        GameGlobals::isLifeLose = true;
        Level_Failed* popup = Lose(level);
        AdvanceTo(kAllShown);
        d().tap(kPlayOn);
        EXPECT_EQ(Stored("Total_Diamond"), c.left);
        EXPECT_EQ(GameGlobals::Total_Diamond, c.left);
        EXPECT_EQ(Attached(popup), !c.playsOn);
        EXPECT_EQ(Continuing(level), c.playsOn);
        EXPECT_EQ(GameGlobals::isLifeLose, !c.playsOn);
        EXPECT_EQ(Stored("Total_Life"), lives);
        if (!c.playsOn) {
            EXPECT_NE(d().find("NotEnoughText"), nullptr);
            d().tap(kPlayOn);  // each tap its own message
            EXPECT_EQ(d().findAll("NotEnoughText").size(), 2u);
            d().advance(1.1);
            EXPECT_EQ(d().find("NotEnoughText"), nullptr);
            EXPECT_EQ(Stored("Total_Diamond"), c.left);
        }
        EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
    }
}

TEST_F(LevelFailedTest, PlayOnAfterAVideo) {
    Tile_PlayArea* level = RunLevel(2);
    GameGlobals::isLifeLose = true;
    Level_Failed* popup = Lose(level);
    AdvanceTo(kAllShown);
    d().tap(kVideo);
    EXPECT_EQ(th->count("showReward"), 1);
    EXPECT_TRUE(popup->video().overlayShown());
    d().tap(kPlayOn);  // the overlay takes every touch while the video is awaited
    EXPECT_EQ(Stored("Total_Diamond"), 20);
    d().advance(3.0);
    th->reportRewardFromThread();
    d().step();
    EXPECT_FALSE(Attached(popup));
    EXPECT_TRUE(Continuing(level));
    EXPECT_FALSE(GameGlobals::isLifeLose);
    EXPECT_EQ(Stored("Total_Diamond"), 20);
    EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
}

TEST_F(LevelFailedTest, ARewardAfterTheTimeOutStillPlaysOn) {
    Tile_PlayArea* level = RunLevel(2);
    Level_Failed* popup = Lose(level);
    AdvanceTo(kAllShown);
    d().tap(kVideo);
    d().advance(12.0);
    EXPECT_FALSE(popup->video().overlayShown());
    th->reportReward();
    d().step();
    EXPECT_FALSE(Attached(popup));
    EXPECT_TRUE(Continuing(level));
}

TEST_F(LevelFailedTest, GiveUpGoesBackToEachArea) {
    struct Case {
        int area;
        const char* scene;
    };
    // An unexpected area number leads to the chooser rather than to an empty screen.
    for (const Case& c : std::vector<Case>{{3, "PlayArea_3"},
                                           {2, "PlayArea_2"},
                                           {1, "PlayArea_1"},
                                           {0, "Main_LevelScreen"},
                                           {9, "Main_LevelScreen"}}) {
        SCOPED_TRACE(c.area);
        Persist::WriteInt("Total_Diamond", 80);
        Persist::WriteInt("Total_Life", 3);
        DayTimeStamp::Write(Keys::LifeGameStamp);  // the area has no refill due
        Tile_PlayArea* level = RunLevel(2);
        GameGlobals::SelectedLevelScreen = c.area;
        GameGlobals::isPlayAreaOpen = true;
        GameGlobals::isLifeLose = true;
        Lose(level);
        AdvanceTo(kAllShown);
        d().tap(kClose);
        // 0.2 s of closing, then the level goes and the area comes.
        d().advance(0.1);
        EXPECT_EQ(level->getParent(), d().scene());
        // The level screen is released once it goes: look it up, not through the old pointer.
        ASSERT_TRUE(driver->stepUntil([&] { return d().findOf<Tile_PlayArea>() == nullptr; }, 0.2));
        // Giving up costs nothing and stores no progress.
        EXPECT_FALSE(GameGlobals::isPlayAreaOpen);
        EXPECT_TRUE(GameGlobals::isLifeLose);
        EXPECT_EQ(Stored("Total_Life"), 3);
        EXPECT_EQ(Stored("Total_Diamond"), 80);
        EXPECT_EQ(ProgressWrites(), 0);
        EXPECT_TRUE(driver->stepUntilScene(c.scene, 0.1));
    }
}

TEST_F(LevelFailedTest, ALateRewardDuringTheCloseDoesNotPlayOn) {
    Tile_PlayArea* level = RunLevel(2);
    GameGlobals::isLifeLose = true;
    Level_Failed* popup = Lose(level);
    AdvanceTo(kAllShown);
    d().tap(kVideo);
    d().advance(10.2);  // timed out, the close can be tapped
    d().tap(kClose);
    th->reportReward();
    d().step();
    EXPECT_FALSE(Continuing(level));
    EXPECT_TRUE(GameGlobals::isLifeLose);
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 0.3));
    EXPECT_FALSE(Attached(popup));
}

TEST_F(LevelFailedTest, TheCloseButtonWorksOnlyOnceItHasAppeared) {
    Tile_PlayArea* level = RunLevel(2);
    Lose(level);
    AdvanceTo(0.5);
    d().tap(kClose);  // input still off
    AdvanceTo(1.5);
    d().tap(kClose);  // input on, but the button is not there yet
    AdvanceTo(2.4);
    EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
    EXPECT_NE(d().findOf<Level_Failed>(), nullptr);
    AdvanceTo(kAllShown);
    d().tap(kClose);
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 0.4));
}

TEST_F(LevelFailedTest, WritesTheOutOfLivesStampOnlyWhenNoLivesAreLeft) {
    struct Case {
        int lives;
        bool stamp;
    };
    for (const Case& c : std::vector<Case>{{0, true}, {1, false}, {5, false}}) {
        SCOPED_TRACE(c.lives);
        Tile_PlayArea* level = RunLevel(2);
        Inventory::store(Inventory::Total_Life, c.lives);
        eng::SettingsStore::instance().clearLog();
        Lose(level);
        const eng::LocalDateTime now = eng::Clock::now();
        EXPECT_EQ(WritesOf("GameDate"), c.stamp ? 1 : 0);
        if (c.stamp) {
            EXPECT_EQ(Stored("GameDate"), now.day);
            EXPECT_EQ(Stored("GameHours"), now.hour);
            EXPECT_EQ(Stored("GameMinutes"), now.minute);
            EXPECT_EQ(Stored("GameSeconds"), now.second);
        }
        EXPECT_EQ(Stored("Total_Life"), c.lives);  // a loss costs no life here
    }
}

TEST_F(LevelFailedTest, AnOpenerOfAnotherKindGetsNoCall) {
    Persist::WriteInt("Total_Diamond", 50);
    Inventory::reloadAll();
    eng::Layer* opener = RunPlainOpener();
    Level_Failed* popup = Open<Level_Failed>(opener);
    opened_ = d().now();
    AdvanceTo(kAllShown);
    d().tap(kPlayOn);
    EXPECT_FALSE(Attached(popup));
    EXPECT_TRUE(Attached(opener));
    EXPECT_EQ(Stored("Total_Diamond"), 0);

    // Giving up still goes back to the area.
    popup = Open<Level_Failed>(opener);
    opened_ = d().now();
    AdvanceTo(kAllShown);
    d().tap(kClose);
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 0.4));
}

}  // namespace
