// The won popup's milestone bar: the group of the won level, its label and fill, and the gift
// reveal on a group's last level, with the reveal's own Next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "game/frame/GameGlobals.h"
#include "game/outcome/LevelMilestoneBar.h"
#include "game/outcome/Level_Completed.h"
#include "outcome_test_support.h"

namespace {

using outcome_test::OutcomeTest;

// The groups cover levels 3 to 185 without a gap or an overlap, each filling from 0 to 100.
TEST(MilestoneSegments, CoverLevelsThreeTo185InOrder) {
    EXPECT_EQ(LevelMilestoneBar::SegmentOf(2), nullptr);
    EXPECT_EQ(LevelMilestoneBar::SegmentOf(186), nullptr);
    EXPECT_EQ(LevelMilestoneBar::SegmentOf(0), nullptr);
    int expectedFirst = 3;
    for (const MilestoneSegment& s : LevelMilestoneBar::kSegments) {
        EXPECT_EQ(s.first, expectedFirst);
        EXPECT_EQ(LevelMilestoneBar::FillFrom(s.first, s), 0);
        EXPECT_EQ(LevelMilestoneBar::FillTo(s.last, s), 100);
        for (int level = s.first; level <= s.last; ++level)
            EXPECT_EQ(LevelMilestoneBar::SegmentOf(level), &s) << level;
        expectedFirst = s.last + 1;
    }
    EXPECT_EQ(expectedFirst, 186);
}

class MilestoneBarTest : public OutcomeTest {
  protected:
    Level_Completed* Win(int level) {
        GameGlobals::SelectedPlayArea = level;
        RunPlainOpener();
        opened = d().now();
        return Open<Level_Completed>(d().scene()->getChildren().front());
    }
    void AdvanceTo(double t) {
        const double left = opened + t - d().now();
        if (left > 0) d().advance(left);
    }
    double opened = 0;
};

TEST_F(MilestoneBarTest, LabelFillAndRevealByLevel) {
    struct Case {
        int level;
        const char* label;  // null: no group, the bar is away
        int from, to;
        int picture;  // 0: no reveal
    };
    const std::vector<Case> cases = {
        {2, nullptr, 0, 0, 0},       {3, "1/10", 0, 10, 0},     {12, "10/10", 90, 100, 1},
        {14, "2/9", 11, 22, 0},      {21, "9/9", 88, 100, 2},   {31, "10/10", 90, 100, 7},
        {70, "10/10", 90, 100, 3},   {80, "10/10", 90, 100, 8}, {95, "15/15", 93, 100, 9},
        {185, "15/15", 93, 100, 15}, {186, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Launch({});
        Level_Completed* popup = Win(c.level);
        // The bar pops in after 1.5 s where it is shown.
        AdvanceTo(1.55);
        if (!c.label) {
            EXPECT_GT(popup->barBackground()->getPositionX(), 8000.f);
            EXPECT_EQ(popup->barLabel()->getString(), "5/10");
        } else {
            EXPECT_FLOAT_EQ(popup->barBackground()->getPositionX(), 0.f);
            EXPECT_FLOAT_EQ(popup->barBackground()->getPositionY(), -45.f);
            EXPECT_EQ(popup->barLabel()->getString(), c.label);
        }
        EXPECT_FLOAT_EQ(popup->barFill()->getPercentage(), 0.f);
        // The fill runs from 1.6 s to 2.6 s.
        AdvanceTo(1.62);
        EXPECT_NEAR(popup->barFill()->getPercentage(), static_cast<float>(c.from), 1.0f);
        AdvanceTo(2.58);
        EXPECT_EQ(popup->revealContent(), nullptr);
        AdvanceTo(2.65);
        EXPECT_FLOAT_EQ(popup->barFill()->getPercentage(), static_cast<float>(c.to));
        if (c.picture == 0) {
            AdvanceTo(4.0);
            EXPECT_EQ(popup->revealContent(), nullptr);
            EXPECT_GT(popup->content()->getScale(), 0.99f);
            continue;
        }
        ASSERT_NE(popup->revealContent(), nullptr);
        EXPECT_EQ(popup->revealPicture()->getPicture(),
                  "LCS_P_Obj_" + std::to_string(c.picture) + ".png");
        // The popup's own pieces are gone at once.
        EXPECT_EQ(popup->content()->getScale(), 0.f);
    }
}

TEST_F(MilestoneBarTest, TheRevealDropsTheGiftShowsThePictureAndItsNextLeaves) {
    Level_Completed* popup = Win(21);
    AdvanceTo(2.65);
    ASSERT_NE(popup->revealContent(), nullptr);
    eng::Sprite* gift = popup->revealGift();
    EXPECT_EQ(gift->getPicture(), "LCS_p_Gift_1.png");
    // The gift drops 400 units in 1.5 s and opens.
    AdvanceTo(2.6 + 1.55);
    EXPECT_NEAR(gift->getPositionY(), 13.f, 0.5f);
    EXPECT_EQ(gift->getPicture(), "LCS_p_Gift_2.png");
    // The picture rises from 1.6 s and has grown by 2.6 s; Next pops at 2.5 s.
    AdvanceTo(2.6 + 1.55);
    EXPECT_EQ(popup->revealPicture()->getScale(), 0.f);
    AdvanceTo(2.6 + 3.2);
    EXPECT_NEAR(popup->revealPicture()->getScale(), 1.f, 1e-3);
    EXPECT_NEAR(popup->revealPicture()->getPositionX(), 31.f, 0.5f);
    EXPECT_NEAR(popup->revealPicture()->getPositionY(), 180.f, 0.5f);
    EXPECT_NEAR(popup->revealNextButton()->getScale(), 1.f, 1e-3);
    // Nothing is granted by the reveal.
    EXPECT_EQ(Stored("Total_Coin"), 950);
    eng::SettingsStore::instance().clearLog();
    d().tapNode(popup->revealNextButton());
    const double pressed = d().now();
    EXPECT_EQ(eng::Audio::instance().playCount("Coin_Sound.mp3"), 1);
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 3.0));
    EXPECT_NEAR(d().now() - pressed, 2.9, 0.05);
    EXPECT_EQ(WritesOf("Total_Coin") + WritesOf("Level_Open"), 0);
}

TEST_F(MilestoneBarTest, NextCanBePressedOnlyOnce) {
    Level_Completed* popup = Win(12);
    AdvanceTo(2.6 + 2.8);
    d().tapNode(popup->revealNextButton());
    popup->NextAction();  // a second press starts nothing
    d().advance(1.0);
    EXPECT_EQ(eng::Audio::instance().playCount("Coin_Sound.mp3"), 1);
    EXPECT_EQ(GameGlobals::AdsCNT, 0);
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 2.5));
    EXPECT_EQ(GameGlobals::AdsCNT, 1);
}

}  // namespace

namespace {

// A video asked for just before a group's reveal: its loading overlay stays in sight and the
// reveal waits until the reward has been paid and counted up (or the wait has timed out), so
// what pays is seen.
TEST_F(MilestoneBarTest, AVideoAskedForBeforeTheRevealIsSeenToItsEnd) {
    for (const bool earned : {true, false}) {
        SCOPED_TRACE(earned ? "earned" : "timed out");
        Launch({});
        GameGlobals::SelectedLevelScreen = 1;
        Level_Completed* popup = Win(21);
        AdvanceTo(1.9);
        d().tap({708, 112});
        ASSERT_TRUE(popup->video().overlayShown());
        AdvanceTo(2.8);
        EXPECT_EQ(popup->revealContent(), nullptr);
        EXPECT_GT(popup->content()->getScale(), 0.f);
        if (earned) {
            AdvanceTo(3.0);
            th->reportReward();
            d().step();
            EXPECT_EQ(Stored("Total_Coin"), 650 + 300 + 300);
            EXPECT_FALSE(popup->video().overlayShown());
            AdvanceTo(4.0);
            EXPECT_EQ(popup->revealContent(), nullptr) << "the count-up is seen";
            AdvanceTo(4.8);
            EXPECT_EQ(popup->rewardLabel()->getString(), "x600");
        } else {
            AdvanceTo(11.0);
            EXPECT_EQ(popup->revealContent(), nullptr);
            EXPECT_TRUE(popup->video().overlayShown());
            AdvanceTo(12.1);
        }
        EXPECT_NE(popup->revealContent(), nullptr);
        EXPECT_EQ(popup->content()->getScale(), 0.f);
    }
}

}  // namespace
