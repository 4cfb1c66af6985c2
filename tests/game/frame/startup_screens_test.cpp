// Splash and title: the timed walk from launch to the first usable screen, the title's routing
// by the stored keys, and the music it starts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ProgressBar.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Settings.h"
#include "frame_test_support.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/MainScreen.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Privacy_Popup.h"

namespace {

using frame_test::FrameTest;

eng::EventDispatcher& dispatcher() {
    return eng::Director::instance().getEventDispatcher();
}

int musicPlays() {
    int n = 0;
    for (const auto& c : eng::Audio::instance().calls())
        if (c.op == "playEffect" && c.name == MainScreen::kMusic) ++n;
    return n;
}

class StartupTest : public FrameTest {
  protected:
    // A store past its first run, the title already passed once.
    void returningPlayer(int msLevelOpen) {
        FirstRun::RunBlocks();
        Persist::WriteBool("FirstTimeComeMS", true);
        Persist::WriteInt("MS_LevelOpen", msLevelOpen);
    }
    // Launches and steps until the title is running; returns the time it took.
    double launchToTitle() {
        GameApplication::launch({1136, 640});
        EXPECT_EQ(driver->sceneName(), "Splace_Screen");
        return stepUntilScene("MainScreen", 3.0);
    }
};

TEST_F(StartupTest, SplashShowsForTwoSecondsWithInputOff) {
    GameApplication::launch({1136, 640});
    EXPECT_EQ(driver->sceneName(), "Splace_Screen");
    EXPECT_FALSE(dispatcher().isEnabled());
    // The splash leaves multitouch alone; the launch asked once to hide the banner.
    EXPECT_EQ(th->count("MultitouchDisable"), 0);
    EXPECT_EQ(th->count("hideBanner"), 1);

    d().advance(1.9);
    EXPECT_EQ(driver->sceneName(), "Splace_Screen");
    EXPECT_FALSE(dispatcher().isEnabled());
    double took = stepUntilScene("MainScreen", 0.5);
    ASSERT_GE(took, 0);
    EXPECT_NEAR(d().now(), 2.0, 2.5 / 60);
    // Replaced without a transition.
    EXPECT_FALSE(eng::Director::instance().isFading());
    EXPECT_EQ(th->count("MultitouchDisable"), 1);
}

TEST_F(StartupTest, TitleSwitchesInputOnAfterOneSecond) {
    ASSERT_GE(launchToTitle(), 0);
    EXPECT_FALSE(dispatcher().isEnabled());
    d().advance(0.9);
    EXPECT_FALSE(dispatcher().isEnabled());
    d().advance(0.2);
    EXPECT_TRUE(dispatcher().isEnabled());
    // Neither the back key nor a touch does anything on the title.
    d().advance(1.0);
    d().back();
    MainScreen* title = d().findOf<MainScreen>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isKeyboardEnabled());
    d().tap({568, 320});
    EXPECT_EQ(driver->sceneName(), "MainScreen");
}

TEST_F(StartupTest, TitleRoutesByTheStoredArea) {
    struct Case {
        int msLevelOpen;
        const char* scene;
        bool logged;
    };
    for (Case c : {Case{1, "PlayArea_1", false}, Case{2, "PlayArea_2", false},
                   Case{3, "PlayArea_3", false}, Case{4, "Main_LevelScreen", false},
                   // Values no part of the game writes (a half-written store): area 1.
                   Case{0, "PlayArea_1", true}, Case{7, "PlayArea_1", true}}) {
        SCOPED_TRACE(c.msLevelOpen);
        start({});
        returningPlayer(c.msLevelOpen);
        ASSERT_GE(launchToTitle(), 0);
        d().advance(3.9);
        EXPECT_EQ(driver->sceneName(), "MainScreen");
        double took = stepUntilScene(c.scene, 0.3);
        EXPECT_GE(took, 0);
        EXPECT_NEAR(d().now(), 2.0 + 4.0, 4.0 / 60);
        EXPECT_EQ(d().logContains("MS_LevelOpen"), c.logged);
        // Through a 0.5 s fade.
        EXPECT_TRUE(eng::Director::instance().isFading());
        d().advance(0.6);
        EXPECT_FALSE(eng::Director::instance().isFading());
        EXPECT_TRUE(d().missingAssets().empty());
    }
}

TEST_F(StartupTest, FirstPassOpensThePrivacyPopupOverTheTitle) {
    ASSERT_GE(launchToTitle(), 0);
    d().advance(4.1);
    // The privacy popup opens over the title, at depth 1000; nothing is agreed yet.
    EXPECT_EQ(driver->sceneName(), "MainScreen");
    Privacy_Popup* privacy = d().findOf<Privacy_Popup>();
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->getParent(), d().findOf<MainScreen>());
    EXPECT_EQ(privacy->getLocalZOrder(), 1000);
    EXPECT_FALSE(Persist::ReadBool("FirstTimeComeMS"));
}

// A player who leaves at the privacy popup is asked again on the next launch, until they agree;
// the agreement is kept the moment it is given, so a stop during the story goes straight to
// area 1 next time.
TEST_F(StartupTest, ThePrivacyPopupComesBackUntilAgreed) {
    frame_test::TempDir dir;
    for (int launch = 0; launch < 2; ++launch) {
        start({.storePath = dir.store()});
        ASSERT_GE(launchToTitle(), 0);
        d().advance(4.1);
        ASSERT_NE(d().findOf<Privacy_Popup>(), nullptr) << "launch " << launch;
        EXPECT_FALSE(Persist::ReadBool("FirstTimeComeMS"));
    }
    Privacy_Popup* privacy = d().findOf<Privacy_Popup>();
    d().advance(1.0);
    d().tapNode(privacy->agreeButton());
    EXPECT_TRUE(Persist::ReadBool("FirstTimeComeMS"));
    d().advance(0.2);  // the agree wobble, then the story; the app stops here

    start({.storePath = dir.store()});
    ASSERT_GE(launchToTitle(), 0);
    d().advance(4.0);
    EXPECT_GE(stepUntilScene("PlayArea_1", 0.2), 0);
    EXPECT_EQ(d().findOf<Privacy_Popup>(), nullptr);
}

TEST_F(StartupTest, MusicStartsOnceOnTheTitleAndKeepsItsId) {
    returningPlayer(1);
    ASSERT_GE(launchToTitle(), 0);
    ASSERT_EQ(musicPlays(), 1);
    const eng::Audio::Call* play = nullptr;
    for (const auto& c : eng::Audio::instance().calls())
        if (c.op == "playEffect" && c.name == MainScreen::kMusic) play = &c;
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->loop);
    EXPECT_FLOAT_EQ(play->pitch, 1.f);
    EXPECT_FLOAT_EQ(play->pan, 0.f);
    EXPECT_FLOAT_EQ(play->value, 1.f);
    EXPECT_NE(GameGlobals::BGMusicNO, 0u);
    EXPECT_EQ(GameGlobals::BGMusicNO, play->id);

    d().advance(5.0);  // on into the area
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    EXPECT_EQ(musicPlays(), 1);
    // The kept id stops the very effect that was started.
    eng::Audio::instance().stopEffect(GameGlobals::BGMusicNO);
    EXPECT_EQ(eng::Audio::instance().calls().back().op, "stopEffect");
    EXPECT_EQ(eng::Audio::instance().calls().back().id, play->id);
}

TEST_F(StartupTest, MusicSwitchedOffStartsNoMusic) {
    returningPlayer(2);
    Persist::WriteInt("MusicONOFF", 0);
    ASSERT_GE(launchToTitle(), 0);
    d().advance(5.0);
    EXPECT_EQ(musicPlays(), 0);
    EXPECT_EQ(GameGlobals::BGMusicNO, 0u);
}

TEST_F(StartupTest, LoadingBarFillsOverFourAndAHalfSeconds) {
    returningPlayer(4);
    ASSERT_GE(launchToTitle(), 0);
    MainScreen* title = d().findOf<MainScreen>();
    ASSERT_NE(title, nullptr);
    eng::ProgressBar* bar = title->loadingBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->getPercentage(), 0.f, 1.f);
    d().advance(2.25);
    EXPECT_NEAR(bar->getPercentage(), 50.f, 1.5f);
    // The routing comes half a second before the bar is full.
    d().advance(1.7);
    EXPECT_LT(bar->getPercentage(), 90.f);
    EXPECT_TRUE(d().missingAssets().empty());
}

}  // namespace
