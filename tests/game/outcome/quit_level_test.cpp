// The leave-level popup: leaving costs a life (never below 0) and writes the out-of-lives stamp
// when the lives run out; closing lets the level go on and stores nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Clock.h"
#include "game/frame/GameGlobals.h"
#include "game/outcome/Quit_Level.h"
#include "outcome_test_support.h"

namespace {

using outcome_test::OutcomeTest;

const eng::Vec2 kLeave{568, 212};
const eng::Vec2 kClose{718, 517};

class QuitLevelTest : public OutcomeTest {
  protected:
    // Opens the popup directly on the level, so the flag has to be put into the state that a real
    // press of pause would leave. Open keeps the popup retained until TearDown, which is why a
    // test may still read it after it has closed.
    Quit_Level* Pause(Tile_PlayArea* level) {
        GameGlobals::isPlayAreaOpen = false;  // the pause button clears it
        return Open<Quit_Level>(level);
    }
};

TEST_F(QuitLevelTest, LeavingCostsALifeAndStampsWhenTheyRunOut) {
    struct Case {
        int stored;
        int after;
        bool stamp;
    };
    // Losing the last life (1 to 0) writes the stamp, and so does leaving with none: 0 stays 0
    // instead of going to -1. From 5 or 2 some lives remain and GameDate is not written.
    for (const Case& c :
         std::vector<Case>{{5, 4, false}, {2, 1, false}, {1, 0, true}, {0, 0, true}}) {
        SCOPED_TRACE(c.stored);
        Tile_PlayArea* level = RunLevel(2);
        Persist::WriteInt("Total_Life", c.stored);
        // With 2 stored, counting from this mirror would leave 4, while the expected result is 1.
        // Leaving also has to bring the mirror back in line with the store.
        GameGlobals::Total_Life = 5;  // the mirror is not what counts
        GameGlobals::isLifeLose = false;
        eng::SettingsStore::instance().clearLog();
        Pause(level);
        d().advance(1.1);
        d().tap(kLeave);
        // Stored at the tap, before any animation.
        EXPECT_EQ(Stored("Total_Life"), c.after);
        EXPECT_EQ(GameGlobals::Total_Life, c.after);
        EXPECT_TRUE(GameGlobals::isLifeLose);
        EXPECT_EQ(WritesOf("GameDate"), c.stamp ? 1 : 0);
        if (c.stamp) {
            const eng::LocalDateTime now = eng::Clock::now();
            EXPECT_EQ(Stored("GameDate"), now.day);
            EXPECT_EQ(Stored("GameHours"), now.hour);
            EXPECT_EQ(Stored("GameMinutes"), now.minute);
            EXPECT_EQ(Stored("GameSeconds"), now.second);
        }
        // 0.45 s of wobble, then the level goes and the area fades in.
        d().advance(0.4);
        // Still the level 0.4 s after the tap; the next line allows 0.2 s more, so the change of
        // scene has to fall in that window.
        EXPECT_EQ(d().findOf<Tile_PlayArea>(), level);
        EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 0.2));
        EXPECT_FALSE(GameGlobals::isPlayAreaOpen);
        EXPECT_TRUE(eng::Director::instance().isFading());
        d().advance(1.0);  // the fade ends before the next level starts
    }
}

TEST_F(QuitLevelTest, LeavingGoesBackToEachAreaElseTheChooser) {
    struct Case {
        int area;
        const char* scene;
    };
    for (const Case& c : std::vector<Case>{
             {3, "PlayArea_3"}, {2, "PlayArea_2"}, {1, "PlayArea_1"}, {0, "Main_LevelScreen"}}) {
        SCOPED_TRACE(c.area);
        Tile_PlayArea* level = RunLevel(2);
        GameGlobals::SelectedLevelScreen = c.area;
        Pause(level);
        d().advance(1.1);
        d().tap(kLeave);
        EXPECT_TRUE(driver->stepUntilScene(c.scene, 1.0));
        d().advance(1.0);
    }
}

TEST_F(QuitLevelTest, CloseLetsTheLevelGoOn) {
    Tile_PlayArea* level = RunLevel(2);
    GameGlobals::isLifeLose = false;
    Quit_Level* popup = Pause(level);
    d().advance(1.1);
    d().tap(kClose);
    // Input goes off with the press, so a second tap cannot start another way out while the popup
    // closes. It has to be on again once the popup is gone.
    EXPECT_FALSE(eng::Director::instance().getEventDispatcher().isEnabled());
    d().advance(0.45);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
    EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
    EXPECT_EQ(level->getParent(), d().scene());
    EXPECT_FALSE(GameGlobals::isLifeLose);
    EXPECT_EQ(WriteCount(), 0u);
}

TEST_F(QuitLevelTest, NothingHappensInTheFirstSecondAndTheBackKeyDoesNotClose) {
    Tile_PlayArea* level = RunLevel(2);
    const int lives = Stored("Total_Life");
    Quit_Level* popup = Pause(level);
    d().advance(0.5);
    d().tap(kLeave);
    d().advance(1.0);
    d().back();
    d().advance(1.0);
    d().back();
    d().advance(1.0);
    EXPECT_EQ(Stored("Total_Life"), lives);
    EXPECT_EQ(popup->getParent(), level);
    EXPECT_FALSE(popup->isKeyboardEnabled());
    // The same tap that was lost at 0.5 s works now, which shows that the popup was still live
    // after the back presses.
    d().tap(kLeave);
    EXPECT_EQ(Stored("Total_Life"), lives - 1);
}

TEST_F(QuitLevelTest, AnOpenerOfAnotherKindGetsNoCall) {
    // A plain layer is no level screen, yet leaving still ends in PlayArea_1, the area that SetUp
    // selected.
    eng::Layer* opener = RunPlainOpener();
    Open<Quit_Level>(opener);
    d().advance(1.1);
    d().tap(kLeave);
    d().advance(0.4);
    EXPECT_EQ(opener->getParent(), d().scene());
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 0.3));
}

}  // namespace
