// Screen fitting at launch: the visible design area, the orientation class and the placement of
// design points for the window shapes the game meets.
#include <gtest/gtest.h>

#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "frame_test_support.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"

namespace {

using frame_test::FrameTest;

// One window shape and what launching in it must give: `window` goes in, the other fields are
// expected results. `screen` is the design size for the window's orientation class, so it swaps to
// 640 x 1136 for portrait, while `visible` stays 1136 wide there.
struct FitCase {
    const char* name;
    eng::Size window;
    eng::Size visible;
    eng::Size screen;
    eng::ResolutionPolicy policy;
    eng::Vec2 centre;  // where the design point (568, 320) lands
};

// The fixture's SetUp starts a fresh driver before each parameter, so no window shape inherits the
// fit of the one before it.
class FittingTest : public FrameTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FittingTest, LaunchFitsTheDesignArea) {
    const FitCase& c = GetParam();
    // An assert, because everything below reads globals and Director state that the launch fills
    // in.
    ASSERT_TRUE(GameApplication::launch(c.window));

    EXPECT_FLOAT_EQ(GameGlobals::ViewResolutionSize.width, c.visible.width);
    EXPECT_FLOAT_EQ(GameGlobals::ViewResolutionSize.height, c.visible.height);
    EXPECT_EQ(GameGlobals::screenSize, c.screen);
    EXPECT_EQ(GameGlobals::CurscreenSize, c.window);
    // Width over height of the real window, so it drops below 1 in portrait (640 / 1136), whereas
    // the design ratio on the next line is the same 1.775 for every window.
    EXPECT_FLOAT_EQ(GameGlobals::deviceResolutionScale, c.window.width / c.window.height);
    EXPECT_FLOAT_EQ(GameGlobals::designResolutionScale, 1136.f / 640.f);

    eng::Director& dir = eng::Director::instance();
    EXPECT_EQ(dir.getResolutionPolicy(), c.policy);
    EXPECT_NEAR(dir.getVisibleSize().width, c.visible.width, 0.01);
    EXPECT_NEAR(dir.getVisibleSize().height, c.visible.height, 0.01);
    EXPECT_DOUBLE_EQ(dir.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FLOAT_EQ(dir.getContentScaleFactor(), 1.f);

    // A design point keeps its share of the screen size when mapped to the visible area. In the
    // wide case x = 568 / 1136 * 1280 = 640; in portrait the shares are taken of 640 x 1136, so x
    // = 568 / 640 * 1136 = 1008.2.
    eng::Vec2 centre = FitPos(568, 320);
    EXPECT_NEAR(centre.x, c.centre.x, 0.01);
    EXPECT_NEAR(centre.y, c.centre.y, 0.01);
    // The full-screen fit factors are 1 for both orientation classes.
    EXPECT_FLOAT_EQ(FitScaleX(), 1.f);
    EXPECT_FLOAT_EQ(FitScaleY(), 1.f);
}

// A window wider than 1136:640 keeps the height and gains width: 2000 x 1000 has ratio 2, giving
// 640 * 2 = 1280. Otherwise the width is kept and the height grows: 1024 x 768 gives 1136 * 768 /
// 1024 = 852.
INSTANTIATE_TEST_SUITE_P(
    Windows, FittingTest,
    ::testing::Values(
        // The design ratio itself takes the fixed-width branch and shows exactly the design.
        FitCase{"design",
                {1136, 640},
                {1136, 640},
                {1136, 640},
                eng::ResolutionPolicy::FixedWidth,
                {568, 320}},
        FitCase{"wide",
                {2000, 1000},
                {1280, 640},
                {1136, 640},
                eng::ResolutionPolicy::FixedHeight,
                {640, 320}},
        FitCase{"four_by_three",
                {1024, 768},
                {1136, 852},
                {1136, 640},
                eng::ResolutionPolicy::FixedWidth,
                {568, 426}},
        FitCase{"portrait",
                {640, 1136},
                {1136, 2016.4f},
                {640, 1136},
                eng::ResolutionPolicy::FixedWidth,
                {1008.2f, 568.f}}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

TEST_F(FrameTest, LaunchSetsVolumesFromTheSoundSwitches) {
    struct Case {
        int sound, music;
        float effects, musicVolume;
    };
    // The last row pins how odd values are read: 5 still counts as sound on, but 2 counts as music
    // off. The off volumes are tiny rather than zero, and the float comparison tells them apart
    // from 0.
    for (Case c : {Case{1, 1, 1.0f, 0.8f}, Case{0, 1, 0.0000001f, 0.8f},
                   Case{1, 0, 1.0f, 0.000001f}, Case{5, 2, 1.0f, 0.000001f}}) {
        start({});
        // A store whose first-run blocks are done, with the switches as given.
        for (const char* guard : {"FirstTimeLaunchZQ", "FirstTimeLaunchZQ2", "FirstTimeLaunchZQ3",
                                  "FirstTimeLaunchZQ4"})
            eng::SettingsStore::instance().setBool(guard, true);
        // The switches must be stored before the launch, which turns them into volumes and
        // mirrors.
        eng::SettingsStore::instance().setInteger("SoudONOFF", c.sound);
        eng::SettingsStore::instance().setInteger("MusicONOFF", c.music);
        GameApplication::launch({1136, 640});
        EXPECT_FLOAT_EQ(eng::Audio::instance().effectsVolume(), c.effects) << c.sound;
        EXPECT_FLOAT_EQ(eng::Audio::instance().backgroundMusicVolume(), c.musicVolume) << c.music;
        // The mirrors keep the stored number as it is, 5 and 2 included, instead of reducing it to
        // 0 or 1.
        EXPECT_EQ(GameGlobals::SoudONOFF, c.sound);
        EXPECT_EQ(GameGlobals::MusicONOFF, c.music);
    }
}

TEST_F(FrameTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    GameApplication::launch({1136, 640});
    GameApplication* app = GameApplication::instance();
    ASSERT_NE(app, nullptr);
    app->applicationDidEnterBackground();
    // Three seconds outlast the splash's two, so a frame loop still running would have reached the
    // title by now.
    d().advance(3.0);
    EXPECT_EQ(driver->sceneName(), "Splace_Screen");  // no timer ran while in the background
    app->applicationWillEnterForeground();
    d().advance(2.1);
    EXPECT_EQ(driver->sceneName(), "MainScreen");
}

TEST_F(FrameTest, RepeatedStartHookReplacesTheInstance) {
    GameApplication* first = GameApplication::startHook();
    GameApplication* second = GameApplication::startHook();
    EXPECT_EQ(GameApplication::instance(), second);
    (void)first;
    GLContextAttrs attrs = GameApplication::contextAttributes();
    // Only the sum of the four colour channels is checked, not how the bits are divided.
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_FALSE(attrs.multisampling);
}

}  // namespace
