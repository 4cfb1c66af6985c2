// The privacy popup over the title (its buttons, its input gating, the agree that leads to the
// story once), the addresses the game opens, and the first run from launch to area 1.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine/services/Platform.h"
#include "game/frame/Privacy_Popup.h"
#include "game/frame/Story_View.h"
#include "game/frame/WebPages.h"
#include "opener_test_support.h"

namespace {

using opener_test::dispatcher;
using opener_test::OpenerTest;
using opener_test::plays;
using opener_test::timesShown;

// The panel (620 x 420) sits at the centre; the link 115 and the agree button 15 units above
// its lower edge (110).
const eng::Vec2 kLink{568, 225};
const eng::Vec2 kAgree{568, 125};

class PrivacyTest : public OpenerTest {
  protected:
    void SetUp() override {
        OpenerTest::SetUp();
        WebPages::Reset();
        RunOpener();
        eng::Audio::instance().clearCalls();
        th->clearCalls();
        popup = Screen::OpenPopup<Privacy_Popup>(opener);
        ASSERT_NE(popup, nullptr);
        opened = d().now();
    }
    void TearDown() override {
        WebPages::Reset();
        OpenerTest::TearDown();
    }
    // Advances to `t` seconds after the popup opened.
    void At(double t) { d().advance(opened + t - d().now()); }
    Privacy_Popup* popup = nullptr;
    double opened = 0;
};

TEST_F(PrivacyTest, OpensWithTheAgreeButtonGrowingLate) {
    EXPECT_EQ(th->count("MultitouchDisable"), 1);
    EXPECT_EQ(plays(kPopupOpenSound), 1);
    EXPECT_EQ(popup->getLocalZOrder(), kPopupDepth);
    EXPECT_EQ(popup->getParent(), opener);
    d().advance(0.45);
    EXPECT_EQ(popup->agreeButton()->getScaleX(), 0.f);
    d().advance(0.3);
    EXPECT_FLOAT_EQ(popup->agreeButton()->getScaleX(), 1.f);
    d().advance(0.3);
    EXPECT_FLOAT_EQ(popup->panel()->getScaleX(), 1.f);
    EXPECT_TRUE(d().missingAssets().empty());
}

TEST_F(PrivacyTest, NoButtonReactsInTheFirstSecond) {
    d().advance(0.75);  // the agree button is fully grown
    d().tap(kAgree);
    d().tap(kLink);
    d().advance(0.1);
    d().tap(kAgree);
    d().advance(0.5);
    EXPECT_EQ(plays(kTapSound), 0);
    EXPECT_EQ(plays(Privacy_Popup::kAgreeSound), 0);
    EXPECT_TRUE(d().openedUrls().empty());
    EXPECT_EQ(driver->sceneName(), "Opener_Screen");
    EXPECT_TRUE(dispatcher().isEnabled());
}

TEST_F(PrivacyTest, AgreeLeadsToTheStoryOnceEvenOnADoubleTap) {
    d().advance(1.1);
    d().tap(kAgree);
    EXPECT_EQ(plays(Privacy_Popup::kAgreeSound), 1);
    EXPECT_EQ(plays(kTapSound), 0);  // its own sound, not the skeleton's
    // The wobble leaves touches on: a second tap lands during it, and a third just after.
    d().advance(0.1);
    d().tap(kAgree);
    d().advance(0.15);
    d().tap(kAgree);
    EXPECT_GE(stepUntilScene("Story_View", 0.5), 0);
    d().advance(1.0);
    EXPECT_EQ(timesShown(d().scenes(), "Story_View"), 1);
    EXPECT_EQ(plays(Privacy_Popup::kAgreeSound), 1);
    EXPECT_TRUE(d().missingAssets().empty());
    EXPECT_FALSE(ReplacementIgnored());
    // Without a transition.
    EXPECT_FALSE(eng::Director::instance().isFading());
}

TEST_F(PrivacyTest, AgreeReplacesTheSceneAfterItsWobble) {
    d().advance(1.1);
    d().tap(kAgree);
    const double tapped = d().now();
    EXPECT_GE(stepUntilScene("Story_View", 0.5), 0);
    EXPECT_NEAR(d().now() - tapped, 0.3 + 1.0 / 60, 1.5 / 60);
}

TEST_F(PrivacyTest, LinkOpensThePageEveryTimeSilently) {
    d().advance(1.1);
    for (int i = 0; i < 3; ++i) {
        d().tap(kLink);
        d().advance(0.1);
    }
    ASSERT_EQ(d().openedUrls().size(), 3u);
    for (const auto& u : d().openedUrls()) EXPECT_EQ(u, WebPages::kDefaultPrivacyPolicyUrl);
    EXPECT_EQ(plays(kTapSound), 0);
    EXPECT_EQ(plays(Privacy_Popup::kAgreeSound), 0);
    d().advance(1.0);
    EXPECT_EQ(driver->sceneName(), "Opener_Screen");
    EXPECT_EQ(popup->getParent(), opener);
}

TEST_F(PrivacyTest, BackKeyAndTapsOutsideTheButtonsDoNothing) {
    for (double t : {0.5, 1.5, 2.5}) {
        At(t);
        d().back();
    }
    EXPECT_FALSE(popup->isKeyboardEnabled());
    d().tap({100, 100});                  // the backdrop
    d().tap(opener_test::kOpenerButton);  // the opener's own button, under the backdrop
    d().tap({568, 400});                  // the panel
    d().advance(0.5);
    EXPECT_EQ(opener->presses, 0);
    EXPECT_EQ(plays(kTapSound), 0);
    EXPECT_EQ(plays(Privacy_Popup::kAgreeSound), 0);
    EXPECT_TRUE(d().openedUrls().empty());
    EXPECT_EQ(driver->sceneName(), "Opener_Screen");
}

TEST_F(PrivacyTest, TheAddressIsASettingOpenedWithoutAShell) {
    EXPECT_TRUE(WebPages::SetPrivacyPolicyUrl("https://example.org/privacy?lang=en&x='1'"));
    // Not a web address: refused, the earlier one stays.
    EXPECT_FALSE(WebPages::SetPrivacyPolicyUrl("file:///etc/passwd"));
    EXPECT_FALSE(WebPages::SetPrivacyPolicyUrl("; rm -rf ~"));
    EXPECT_TRUE(d().logContains("not http or https"));
    d().advance(1.1);
    d().tap(kLink);
    ASSERT_EQ(d().openedUrls().size(), 1u);
    EXPECT_EQ(d().openedUrls()[0], "https://example.org/privacy?lang=en&x='1'");
}

TEST(WebPagesTest, EnvironmentReplacesTheDefaultsWhenItHoldsWebAddresses) {
    eng::testing::Driver d;  // captures the log
    setenv(WebPages::kPrivacyEnv, "https://example.net/policy", 1);
    setenv(WebPages::kStoreEnv, "javascript:alert(1)", 1);
    WebPages::Reset();
    EXPECT_EQ(WebPages::PrivacyPolicyUrl(), "https://example.net/policy");
    EXPECT_EQ(WebPages::StorePageUrl(), WebPages::kDefaultStorePageUrl);
    EXPECT_TRUE(d.logContains("TILECOVE_STORE_URL is not an http or https address"));
    unsetenv(WebPages::kPrivacyEnv);
    unsetenv(WebPages::kStoreEnv);
    WebPages::Reset();
    EXPECT_EQ(WebPages::PrivacyPolicyUrl(), WebPages::kDefaultPrivacyPolicyUrl);
    EXPECT_TRUE(eng::Platform::isWebAddress(WebPages::kDefaultPrivacyPolicyUrl));
    EXPECT_TRUE(eng::Platform::isWebAddress(WebPages::kDefaultStorePageUrl));
}

// --- the first run ------------------------------------------------------------------------------

class FirstRunTest : public frame_test::FrameTest {};

TEST_F(FirstRunTest, WalksSplashTitlePrivacyStoryAndAreaOne) {
    GameApplication::launch({1136, 640});
    // Splash 2 s, title routes 4 s later and opens the popup over itself.
    d().advance(6.1);
    EXPECT_EQ(driver->sceneName(), "MainScreen");
    Privacy_Popup* popup = d().findOf<Privacy_Popup>();
    ASSERT_NE(popup, nullptr);
    d().advance(1.1);
    d().tap(kAgree);
    ASSERT_GE(stepUntilScene("Story_View", 0.5), 0);
    const double storyAt = d().now();
    ASSERT_GE(stepUntilScene("PlayArea_1", 36.0), 0);
    EXPECT_NEAR(d().now() - storyAt, 34.15 + 1.0 / 60, 2.5 / 60);
    d().advance(2.0);
    const std::vector<std::string> walk{"Splace_Screen", "MainScreen", "Story_View", "PlayArea_1"};
    EXPECT_EQ(d().scenes(), walk);
    EXPECT_EQ(GameGlobals::SelectedLevelScreen, 1);
    EXPECT_TRUE(d().missingAssets().empty());
}

}  // namespace
