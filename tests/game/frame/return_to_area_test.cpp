// Return to the area, the ad break with its pacing over a run of won levels, and the
// banner-hide and banner-show layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "game/frame/AdBreak.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/ReturnToArea.h"
#include "opener_test_support.h"

namespace {

using opener_test::dispatcher;
using opener_test::Opener_Screen;
using opener_test::OpenerTest;
using opener_test::timesShown;

// --- the return helper --------------------------------------------------------------------------

enum class Rule { Home, Leave, Claim };

// One row of the table for the three return rules. When `expected` is kStay, the row also demands
// that the helper return false, since no scene change was asked for.
struct ReturnCase {
    Rule rule;
    int selected;          // SelectedLevelScreen
    const char* expected;  // the running scene afterwards
    bool warned;           // a log line about a value that is no area
};

const char* kStay = "Opener_Screen";

const ReturnCase kReturnCases[] = {
    // 2, 1, 3, then the area chooser.
    {Rule::Home, 1, "PlayArea_1", false},
    {Rule::Home, 2, "PlayArea_2", false},
    {Rule::Home, 3, "PlayArea_3", false},
    {Rule::Home, 0, "Main_LevelScreen", true},
    {Rule::Home, 7, "Main_LevelScreen", true},
    // 3, 2, 1, then no change.
    {Rule::Leave, 1, "PlayArea_1", false},
    {Rule::Leave, 2, "PlayArea_2", false},
    {Rule::Leave, 3, "PlayArea_3", false},
    {Rule::Leave, 0, kStay, true},
    {Rule::Leave, -4, kStay, true},
    // 2, 3, then area 1.
    {Rule::Claim, 1, "PlayArea_1", false},
    {Rule::Claim, 2, "PlayArea_2", false},
    {Rule::Claim, 3, "PlayArea_3", false},
    {Rule::Claim, 0, "PlayArea_1", true},
    {Rule::Claim, 9, "PlayArea_1", true},
};

class ReturnTest : public OpenerTest {
  protected:
    // Maps a table row's rule to the helper it names and passes on that helper's answer, which is
    // true when a scene change was requested.
    bool Return(Rule rule, AreaTransition t) {
        switch (rule) {
            case Rule::Home:
                return AreaReturn::Home(t);
            case Rule::Leave:
                return AreaReturn::Leave(t);
            case Rule::Claim:
                return AreaReturn::Claim(t);
        }
        // Reached only by a value outside the enum, because every enumerator returns from the
        // switch.
        return false;
    }
};

TEST_F(ReturnTest, EachRuleOverEveryValueOfTheLastArea) {
    for (const ReturnCase& c : kReturnCases) {
        for (AreaTransition t : {AreaTransition::None, AreaTransition::Fade}) {
            SCOPED_TRACE(testing::Message()
                         << "rule " << static_cast<int>(c.rule) << ", area " << c.selected
                         << ", fade " << (t == AreaTransition::Fade));
            // Each pair of row and transition starts afresh, because the scene count at the end of
            // the loop expects exactly one showing and earlier pairs would add to it.
            start({});
            Launched();
            RunOpener();
            GameGlobals::SelectedLevelScreen = c.selected;
            const bool asked = Return(c.rule, t);
            d().step();
            EXPECT_EQ(driver->sceneName(), c.expected);
            // The answer must agree with what happened: Leave with area 0 stays on the opener and
            // returns false, while Claim with area 0 falls back to area 1 and returns true.
            EXPECT_EQ(asked, std::string(c.expected) != kStay);
            EXPECT_EQ(d().logContains("SelectedLevelScreen is " + std::to_string(c.selected)),
                      c.warned);
            // A fade needs both a requested change and the Fade transition, so Leave with area -4
            // and Fade must not leave one running.
            const bool fading = eng::Director::instance().isFading();
            EXPECT_EQ(fading, asked && t == AreaTransition::Fade);
            // For the rows that stay, the single showing is the opener's own, so this also catches
            // a needless reload of it.
            EXPECT_EQ(timesShown(d().scenes(), c.expected), 1);
        }
    }
}

TEST_F(ReturnTest, OwnOrderAndFallback) {
    RunOpener();
    // An order of its own: 1 is tested after 3, so 1 still finds area 1.
    GameGlobals::SelectedLevelScreen = 1;
    EXPECT_TRUE(ReturnToArea({3, 1}, AreaFallback::NoChange));
    d().step();
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    // A value the order leaves out takes the fallback, without a warning: it is an area.
    start({});
    Launched();
    RunOpener();
    GameGlobals::SelectedLevelScreen = 2;
    // 2 is not in {3, 1}, so the chooser fallback applies. That still counts as a requested
    // change, hence true.
    EXPECT_TRUE(ReturnToArea({3, 1}, AreaFallback::AreaChooser));
    d().step();
    EXPECT_EQ(driver->sceneName(), "Main_LevelScreen");
    EXPECT_FALSE(d().logContains("SelectedLevelScreen is"));
}

// --- the ad break -------------------------------------------------------------------------------

class AdBreakTest : public OpenerTest {
  protected:
    // Sets the area first, since the break leaves for whatever SelectedLevelScreen holds, then
    // runs the scene and returns its layer, or null if none is found.
    AdBreak* RunAdBreak(int lastArea) {
        GameGlobals::SelectedLevelScreen = lastArea;
        d().run(AdBreak::createScene());
        return d().findOf<AdBreak>();
    }
    // Gives an empty string when the node is missing or is no sprite, so a comparison with a
    // picture name fails instead of dereferencing null.
    std::string Frame() {
        auto* s = dynamic_cast<eng::Sprite*>(d().find("Ad_Break_Ani"));
        return s ? s->getPicture() : std::string();
    }
};

TEST_F(AdBreakTest, ShowsForTwoAndAHalfSecondsThenTheLastArea) {
    AdBreak* ad = RunAdBreak(2);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(driver->sceneName(), "AdBreak");
    // Stops just short of the 2.5 s end to show that the break does not leave early; the 0.2 s
    // allowed next then reaches past it.
    d().advance(2.45);
    EXPECT_EQ(driver->sceneName(), "AdBreak");
    double took = stepUntilScene("PlayArea_2", 0.2);
    ASSERT_GE(took, 0);
    // The tolerance 2.5 / 60 is about 0.042 s, so a change between roughly 2.458 and 2.542 s
    // passes.
    EXPECT_NEAR(d().now(), 2.5, 2.5 / 60);
    EXPECT_FALSE(eng::Director::instance().isFading());
    EXPECT_EQ(timesShown(d().scenes(), "PlayArea_2"), 1);
    EXPECT_TRUE(d().missingAssets().empty());
}

TEST_F(AdBreakTest, NoAreaYetGoesToTheChooser) {
    RunAdBreak(0);
    EXPECT_GE(stepUntilScene("Main_LevelScreen", 2.6), 0);
}

TEST_F(AdBreakTest, AnimatesFourFramesAndHidesTheBannerOnce) {
    RunAdBreak(1);
    const char* expected[] = {"Ad_Break_Ani_1.png", "Ad_Break_Ani_2.png", "Ad_Break_Ani_3.png",
                              "Ad_Break_Ani_4.png", "Ad_Break_Ani_1.png", "Ad_Break_Ani_2.png"};
    EXPECT_EQ(Frame(), expected[0]);
    // Sampling mid-frame keeps the checks away from the moments of change. The samples fall near
    // 0.45, 0.75, 1.05, 1.35 and 1.65 s, and the one at 1.35 s is back on the first picture, which
    // proves the loop.
    d().advance(0.15);  // half way through each frame's 0.3 s
    for (int k = 1; k < 6; ++k) {
        d().advance(0.3);
        EXPECT_EQ(Frame(), expected[k]) << "at " << d().now();
    }
    EXPECT_EQ(th->count("hideBanner"), 1);
    // The ad break leaves the host's touch mode alone.
    EXPECT_EQ(th->count("MultitouchDisable"), 0);
    EXPECT_EQ(th->count("showReward"), 0);
}

TEST_F(AdBreakTest, TapsOnlyMoveTheTouchPointAndOnlyAfterOneSecond) {
    AdBreak* ad = RunAdBreak(3);
    d().advance(0.5);
    d().tap({100, 100});
    EXPECT_EQ(ad->touchPoint(), eng::Vec2(0, 0));
    // Brings the clock to about 1.1 s, just past the point where touches are accepted.
    d().advance(0.6);
    // The end of the touch writes last, so the point left behind is (-468, -220), measured from
    // the screen centre at (568, 320).
    d().tap({100, 100});
    // Began stores the layer's point; ended the centre node's.
    EXPECT_EQ(ad->touchPoint(), eng::Vec2(100 - 568, 100 - 320));
    // Key input is still off at this time, so the back key must neither end the break nor change
    // the scene.
    d().back();
    EXPECT_FALSE(ad->isKeyboardEnabled());
    EXPECT_EQ(driver->sceneName(), "AdBreak");
    EXPECT_GE(stepUntilScene("PlayArea_3", 1.5), 0);
}

// Ad-break pacing: Level_Completed's go-on step after each won level of a run.
struct PacingCase {
    const char* name;
    std::vector<int> wonLevels;
    // Runs parallel to wonLevels, so both lists need the same length.
    std::vector<bool> adBreaks;  // after each win
};

// A break needs an even win count and a next level of at least 6. In the last row, win 2 is even
// but leads to level 5, win 3 leads to 6 but is odd, and win 4 leads to 7 and shows it.
const PacingCase kPacing[] = {
    {"levels 5 and 6: the second win (next 7) shows it", {5, 6}, {false, true}},
    {"levels 2 and 3: even count but next level below 6", {2, 3}, {false, false}},
    {"levels 4 and 5: next level exactly 6", {4, 5}, {false, true}},
    {"first win of a run never shows it", {40}, {false}},
    {"every second win from level 10", {10, 11, 12, 13, 14}, {false, true, false, true, false}},
    {"count crosses 6 on an odd win", {3, 4, 5, 6, 7, 8}, {false, false, false, true, false, true}},
};

TEST_F(AdBreakTest, PacingOverRunsOfWins) {
    for (const PacingCase& c : kPacing) {
        SCOPED_TRACE(c.name);
        // AdsCNT has to count from zero for each run, as win i is expected to leave it at i + 1.
        start({});
        Launched();
        RunOpener();
        GameGlobals::SelectedLevelScreen = 1;
        for (size_t i = 0; i < c.wonLevels.size(); ++i) {
            // Level_Completed has already raised the level to the next one.
            GameGlobals::SelectedPlayArea = c.wonLevels[i] + 1;
            // Counts the win whether or not a break follows, and returns true when it goes to the
            // break instead of straight to the area.
            const bool shown = AdBreak::LeaveWonLevel();
            d().step();
            EXPECT_EQ(shown, c.adBreaks[i]) << "win " << i + 1;
            EXPECT_EQ(GameGlobals::AdsCNT, static_cast<int>(i) + 1);
            if (c.adBreaks[i]) {
                EXPECT_EQ(driver->sceneName(), "AdBreak");
                // Plays the break out, so the next win also starts from the area; 2.6 s covers its
                // 2.5 s.
                EXPECT_GE(stepUntilScene("PlayArea_1", 2.6), 0);
            } else {
                EXPECT_EQ(driver->sceneName(), "PlayArea_1");
            }
        }
        int breaks = 0;
        for (bool b : c.adBreaks) breaks += b;
        EXPECT_EQ(timesShown(d().scenes(), "AdBreak"), breaks);
        // Every win ends in the area once, straight or after the break.
        EXPECT_EQ(timesShown(d().scenes(), "PlayArea_1"), static_cast<int>(c.wonLevels.size()));
    }
}

// --- banner layers ------------------------------------------------------------------------------

TEST_F(OpenerTest, BannerHideAsksOnceLeavesInputAloneAndTakesNoTouch) {
    Opener_Screen* o = RunOpener();
    // Drops the calls made while the opener came up, so the counts below belong to the banner
    // layer alone.
    th->clearCalls();
    Banner_Hide* b = Screen::OpenPopup<Banner_Hide>(o, kNoticeDepth);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(dispatcher().isEnabled());
    // The request is not made while the popup opens but on the first step after it.
    EXPECT_EQ(th->count("hideBanner"), 0);
    d().step();
    EXPECT_EQ(th->count("hideBanner"), 1);
    d().advance(1.0);
    EXPECT_EQ(th->count("hideBanner"), 1);
    EXPECT_EQ(th->count("MultitouchDisable"), 0);
    // It lies over the whole screen and still lets the opener's button be pressed.
    d().tap(opener_test::kOpenerButton);
    d().advance(0.3);
    EXPECT_EQ(o->presses, 1);
    // Its key input comes on at 2.0 s.
    EXPECT_FALSE(b->isKeyboardEnabled());
    // With the earlier 1.0 s and 0.3 s this passes the 2.0 s mark.
    d().advance(0.8);
    EXPECT_TRUE(b->isKeyboardEnabled());
    EXPECT_EQ(b->getParent(), o);
}

TEST_F(OpenerTest, BannerHideWithoutTheHostMethodDoesNothing) {
    Opener_Screen* o = RunOpener();
    // The call is still attempted and recorded as not found, and count() leaves such calls out,
    // which is why it stays at 0.
    th->removeMethod("hideBanner");
    Screen::OpenPopup<Banner_Hide>(o, 100);
    d().advance(0.5);
    EXPECT_EQ(th->count("hideBanner"), 0);
    ASSERT_FALSE(th->calls().empty());
    EXPECT_EQ(th->calls().back().method, "hideBanner");
    EXPECT_FALSE(th->calls().back().found);
}

TEST_F(OpenerTest, BannerShowOnlyGatesInput) {
    Opener_Screen* o = RunOpener();
    th->clearCalls();
    Banner_Show* b = Screen::OpenPopup<Banner_Show>(o, 100);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(dispatcher().isEnabled());
    // Input is shut from the opening and comes back between 0.9 and 1.1 s.
    d().advance(0.9);
    EXPECT_FALSE(dispatcher().isEnabled());
    d().advance(0.2);
    EXPECT_TRUE(dispatcher().isEnabled());
    d().advance(1.0);
    EXPECT_TRUE(b->isKeyboardEnabled());
    // Despite its name, the layer sends nothing to the host, not even a request to show a banner.
    EXPECT_TRUE(th->calls().empty());
}

}  // namespace
