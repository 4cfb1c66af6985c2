// The level won popup: what it stores and when, the review prompt, its buttons by level, the
// video bonus, the fireworks and the way it leaves the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "game/frame/GameGlobals.h"
#include "game/outcome/Level_Completed.h"
#include "outcome_test_support.h"

namespace {

using outcome_test::OutcomeTest;

const eng::Vec2 kNextAlone{568, 112};  // levels 1 to 3: Next in the middle
const eng::Vec2 kNextLeft{428, 112};   // from level 4: Next on the left
const eng::Vec2 kWatch{708, 112};

class LevelCompletedTest : public OutcomeTest {
  protected:
    // Opens the popup for a won `level` over a plain opener.
    Level_Completed* Win(int level) {
        GameGlobals::SelectedPlayArea = level;
        RunPlainOpener();
        opened_ = d().now();
        return Open<Level_Completed>(d().scene()->getChildren().front());
    }
    // Steps on until `t` seconds have passed since the popup opened.
    void AdvanceTo(double t) {
        const double left = opened_ + t - d().now();
        if (left > 0) d().advance(left);
    }
    double opened_ = 0;
    // Taps Next once it is there (the button pops at 1.5 s or 3.5 s) and steps to the leave.
    void NextAndLeave(int level) {
        if (level >= 4) {
            AdvanceTo(3.8);
            d().tap(kNextLeft);
        } else {
            AdvanceTo(1.8);
            d().tap(kNextAlone);
        }
        d().advance(3.0);
    }
};

TEST_F(LevelCompletedTest, StoresTheNextLevelAndTheCoinsOnceAtOpening) {
    Level_Completed* popup = Win(7);
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 8);
    EXPECT_EQ(Stored("Level_Open"), 8);
    EXPECT_EQ(Stored("Total_Coin"), 650 + 300);
    EXPECT_EQ(GameGlobals::Total_Coin, 950);
    EXPECT_EQ(WritesOf("Level_Open"), 1);
    EXPECT_EQ(WritesOf("Total_Coin"), 1);
    // The panel shows the total before the reward until Next.
    EXPECT_EQ(popup->coinPanelLabel()->getString(), "650");
    EXPECT_EQ(popup->rewardLabel()->getString(), "x300");

    d().advance(3.8);
    d().tap(kNextLeft);
    EXPECT_EQ(popup->coinPanelLabel()->getString(), "950");
    d().advance(3.0);
    // Leaving stores nothing more.
    EXPECT_EQ(WritesOf("Level_Open"), 1);
    EXPECT_EQ(WritesOf("Total_Coin"), 1);
    EXPECT_FALSE(GameGlobals::isPlayAreaOpen);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
}

// A hand-edited "Level_Open" that was played as level 1, or that sits at the largest value a key
// holds, still gives a sane next level.
TEST_F(LevelCompletedTest, TheNextLevelStaysInRangeForHandEditedLevels) {
    struct Case {
        int playing, next;
    };
    const Case cases[] = {
        {299, 300}, {300, 301}, {0, 2}, {-7, 2}, {2147483646, 2147483647}, {2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playing);
        Win(c.playing);
        EXPECT_EQ(GameGlobals::SelectedPlayArea, c.next);
        EXPECT_EQ(Stored("Level_Open"), c.next);
    }
}

TEST_F(LevelCompletedTest, TheRewardIsTakenFromTheStoreNotAStaleMirror) {
    Persist::WriteInt("Total_Coin", 1000);
    GameGlobals::Total_Coin = 3;  // out of date
    Win(2);
    EXPECT_EQ(Stored("Total_Coin"), 1300);
    EXPECT_EQ(GameGlobals::Total_Coin, 1300);
}

TEST_F(LevelCompletedTest, AsksForAReviewOnEveryTenthLevel) {
    struct Case {
        int level;
        int reviews;
    };
    for (const Case& c : std::vector<Case>{{9, 0}, {10, 1}, {11, 0}, {20, 1}, {299, 0}, {300, 1}}) {
        SCOPED_TRACE(c.level);
        th->clearCalls();
        Win(c.level);
        EXPECT_EQ(th->count("CallReview"), c.reviews);
        EXPECT_EQ(Stored("Level_Open"), c.level + 1);  // 300 gives 301: no upper bound
        d().advance(5.0);
        EXPECT_EQ(th->count("CallReview"), c.reviews);  // at opening only
    }
}

TEST_F(LevelCompletedTest, ButtonsByLevel) {
    struct Case {
        int level;
        bool watchShown;
        eng::Vec2 next;
        double nextAt;  // when Next has popped
    };
    for (const Case& c : std::vector<Case>{{1, false, kNextAlone, 1.7},
                                           {3, false, kNextAlone, 1.7},
                                           {4, true, kNextLeft, 3.7},
                                           {25, true, kNextLeft, 3.7}}) {
        SCOPED_TRACE(c.level);
        GameGlobals::AdsCNT = 0;
        Level_Completed* popup = Win(c.level);
        AdvanceTo(1.75);
        EXPECT_EQ(popup->watchButton()->getScale() > 0.99f, c.watchShown);
        // Not there yet: a tap on Next's place does nothing.
        if (c.nextAt > 2.0) {
            d().tap(c.next);
            AdvanceTo(3.0);
            EXPECT_EQ(driver->sceneName(), "Opener");
        }
        AdvanceTo(c.nextAt + 0.1);
        EXPECT_NEAR(popup->nextButton()->getScale(), 1.0f, 1e-3);
        EXPECT_FLOAT_EQ(popup->nextButton()->getPositionX(), c.next.x - 568);
        if (!c.watchShown) {
            EXPECT_EQ(popup->watchButton()->getScale(), 0.f);
        }
        d().tap(c.next);
        EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 3.0));
    }
}

TEST_F(LevelCompletedTest, LeavesTwoPointNineSecondsAfterNext) {
    Win(2);
    d().advance(1.8);
    d().tap(kNextAlone);
    const double pressed = d().now();
    d().advance(2.8);
    EXPECT_EQ(driver->sceneName(), "Opener");
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 0.2));
    EXPECT_NEAR(d().now() - pressed, 2.9, 0.05);
    // Multitouch comes back with the leave (the area switches it on again when it opens).
    ASSERT_GE(th->count("MultitouchEnable"), 1);
    for (const auto& call : th->calls()) {
        if (call.method != "MultitouchEnable") continue;
        EXPECT_NEAR(call.time - pressed, 2.9, 0.05);
        break;
    }
    // The ten coins flew and the coin sound played once.
    EXPECT_EQ(eng::Audio::instance().playCount("Coin_Sound.mp3"), 1);
}

TEST_F(LevelCompletedTest, NextTappedDuringItsPopEndsAtFullSize) {
    Level_Completed* popup = Win(2);
    AdvanceTo(1.55);  // the pop runs from 1.5 s to 1.7 s and overshoots on its way
    ASSERT_GT(popup->nextButton()->getScale(), 0.5f);
    d().tap(kNextAlone);
    d().advance(0.1);
    EXPECT_NEAR(popup->nextButton()->getScale(), 0.9f, 0.02f);
    d().advance(0.3);
    EXPECT_NEAR(popup->nextButton()->getScale(), 1.0f, 1e-3);
    EXPECT_EQ(popup->nextButton()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 2.6));
}

TEST_F(LevelCompletedTest, AdBreakPacingOverARunOfWins) {
    // One run (AdsCNT is not reset between the wins): the ad break comes on every second leave
    // once the next level is 6 or more.
    struct Win_ {
        int level;
        const char* then;
    };
    const std::vector<Win_> run = {{1, "PlayArea_1"}, {2, "PlayArea_1"}, {3, "PlayArea_1"},
                                   {4, "PlayArea_1"}, {5, "PlayArea_1"}, {6, "AdBreak"},
                                   {7, "PlayArea_1"}, {8, "AdBreak"},    {9, "PlayArea_1"}};
    for (const Win_& w : run) {
        SCOPED_TRACE(w.level);
        Win(w.level);
        NextAndLeave(w.level);
        EXPECT_EQ(driver->sceneName(), w.then);
    }
    EXPECT_EQ(GameGlobals::AdsCNT, 9);
}

TEST_F(LevelCompletedTest, FirstWinsOfARunAtLevelsFiveAndSix) {
    Win(5);
    NextAndLeave(5);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    Win(6);
    NextAndLeave(6);
    EXPECT_EQ(driver->sceneName(), "AdBreak");
    // The ad break goes back to the area by itself.
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 2.6));
}

TEST_F(LevelCompletedTest, LeavesToTheAreaItCameFromElseTheChooser) {
    struct Case {
        int area;
        const char* scene;
    };
    for (const Case& c : std::vector<Case>{
             {1, "PlayArea_1"}, {2, "PlayArea_2"}, {3, "PlayArea_3"}, {0, "Main_LevelScreen"}}) {
        SCOPED_TRACE(c.area);
        GameGlobals::AdsCNT = 0;
        GameGlobals::SelectedLevelScreen = c.area;
        Win(2);
        NextAndLeave(2);
        EXPECT_EQ(driver->sceneName(), c.scene);
    }
}

class LevelCompletedVideoTest : public LevelCompletedTest {};

TEST_F(LevelCompletedVideoTest, TheVideoBonusIsPaidOnce) {
    struct Case {
        double rewardAfter;  // seconds after the watch tap
    };
    // Before the 10 s time-out, and after it (the poll goes on while the popup stays).
    for (const Case& c : std::vector<Case>{{2.0}, {12.0}}) {
        SCOPED_TRACE(c.rewardAfter);
        GameGlobals::AdsCNT = 0;
        Level_Completed* popup = Win(5);
        d().advance(1.8);
        d().tap(kWatch);
        EXPECT_EQ(th->count("showReward"), 1);
        EXPECT_TRUE(popup->video().overlayShown());
        d().advance(c.rewardAfter);
        th->reportReward();
        th->reportReward();  // several reports before one poll pay once
        d().step();
        th->reportReward();  // nobody polls any more
        d().advance(2.0);
        EXPECT_EQ(Stored("Total_Coin"), 650 + 300 + 300);
        EXPECT_EQ(GameGlobals::Total_Coin, 1250);
        EXPECT_FALSE(popup->video().overlayShown());
        // Counted up to x600 in 1.5 s; the panel shows the total only on Next.
        EXPECT_EQ(popup->rewardLabel()->getString(), "x600");
        EXPECT_EQ(popup->coinPanelLabel()->getString(), "650");
        // The watch button is gone for good, Next is in the middle.
        EXPECT_GT(popup->watchButton()->getPositionX(), 8000.f);
        EXPECT_FLOAT_EQ(popup->nextButton()->getPositionX(), 0.f);
        d().advance(2.0);
        d().tap(kNextAlone);
        EXPECT_EQ(popup->coinPanelLabel()->getString(), "1250");
        EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 3.0));
        EXPECT_EQ(WritesOf("Total_Coin"), 2);
        Persist::WriteInt("Total_Coin", 650);
        eng::SettingsStore::instance().clearLog();
        th->clearCalls();
    }
}

TEST_F(LevelCompletedVideoTest, TheLabelCountsUpByTwo) {
    Level_Completed* popup = Win(5);
    d().advance(1.8);
    d().tap(kWatch);
    th->reportReward();
    d().step();
    d().advance(0.5);
    const int shown = std::stoi(popup->rewardLabel()->getString().substr(1));
    EXPECT_GT(shown, 300);
    EXPECT_LT(shown, 600);
    EXPECT_EQ(shown % 2, 0);
    d().advance(1.1);
    EXPECT_EQ(popup->rewardLabel()->getString(), "x600");
}

TEST_F(LevelCompletedVideoTest, ARewardAfterNextStillPaysOnce) {
    Level_Completed* popup = Win(5);
    d().advance(3.8);
    d().tap(kWatch);
    d().advance(10.5);  // timed out: the overlay has gone, Next can be pressed
    EXPECT_FALSE(popup->video().overlayShown());
    d().tap(kNextLeft);
    d().advance(0.5);
    th->reportReward();
    d().step();
    th->reportReward();  // one video pays once
    d().advance(1.6);
    EXPECT_EQ(Stored("Total_Coin"), 950 + 300);
    EXPECT_EQ(GameGlobals::Total_Coin, 1250);
    EXPECT_EQ(WritesOf("Total_Coin"), 2);
    EXPECT_EQ(popup->rewardLabel()->getString(), "x600");
    // The watch button can't start another video, and the leave still happens on time.
    EXPECT_GT(popup->watchButton()->getPositionX(), 8000.f);
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 1.0));
    EXPECT_EQ(Stored("Total_Coin"), 1250);
}

TEST_F(LevelCompletedTest, NoVideoMeansNothingPaidAndTheOverlayGoes) {
    th->removeMethod("showReward");
    Level_Completed* popup = Win(5);
    d().advance(1.8);
    d().tap(kWatch);
    d().advance(9.9);
    EXPECT_TRUE(popup->video().overlayShown());
    d().advance(0.2);
    EXPECT_FALSE(popup->video().overlayShown());
    EXPECT_EQ(Stored("Total_Coin"), 950);
}

TEST_F(LevelCompletedTest, FireworksGoWhenTheyHaveBurntOut) {
    Level_Completed* popup = Win(3);
    d().advance(0.65);
    EXPECT_EQ(popup->fireworksAlive(), 0);
    d().advance(1.0);
    EXPECT_GT(popup->fireworksAlive(), 0);
    // A new one every 0.3 s, each lasting about a second: a handful at any time, not a pile.
    for (int i = 0; i < 4; ++i) {
        d().advance(10.0);
        EXPECT_GT(popup->fireworksAlive(), 0);
        EXPECT_LE(popup->fireworksAlive(), 6);
    }
}

}  // namespace
