// The gift box of every sixth purchase: it opens after the gift bar fills, shows the contents
// stored for it, and stays owed until its claim, which grants it, starts the count again and
// rolls the next box; a video before the claim grants it once more.
#include <string>

#include "areas_test_support.h"
#include "engine/core/Label.h"
#include "engine/core/ProgressBar.h"
#include "engine/services/Random.h"
#include "game/areas/PlayArea_GiftOpen.h"
#include "game/frame/GameRandom.h"

namespace {

using areas_test::AreaTest;
using areas_test::TempDir;

class GiftBoxTest : public AreaTest {
  protected:
    // Five purchases made; the sixth is confirmed and the bar fills: the box opens.
    PlayArea_GiftOpen* EarnBox() {
        Persist::WriteBool(ItemDone(1), true);
        Persist::WriteInt(Keys::PA1_UpgradeCNT, 5);
        OpenArea();
        BuyAndConfirm(2);
        d().advance(3.1);
        return d().findOf<PlayArea_GiftOpen>();
    }
    // The claim button has grown in (6.4 s after the opening); press it and wait for the area.
    void Claim(PlayArea_GiftOpen* box) {
        d().tapNode(box->claimButton());
        d().advance(2.9 + 0.5 + 1.1);
    }
};

TEST_F(GiftBoxTest, TheSixthPurchaseOpensTheBoxWhichStaysOwedUntilItsClaim) {
    PlayArea_GiftOpen* box = EarnBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), Area());
    EXPECT_EQ(box->getLocalZOrder(), 1000);
    EXPECT_FALSE(GameGlobals::isPlayAreaPnlOpen);  // back in the hub layout beneath
    // Owed: the counter and this box's contents stay as they are until the claim.
    EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 6);
    EXPECT_EQ(Int(Keys::RND_Coin_Box), 150);
    // First box after a fresh install: 150 coins, 20 diamonds, one hint.
    EXPECT_EQ(box->boxCoins(), 150);
    EXPECT_EQ(box->boxDiamonds(), 20);
    EXPECT_EQ(box->boxBooster(), 1);
    d().advance(2.5);
    EXPECT_EQ(box->box()->getPicture(), "MG_Gift_Box_2.png");
    d().advance(4.0);
    EXPECT_FLOAT_EQ(box->claimButton()->getScale(), 1.f);

    const int coins = Int(Keys::Total_Coin);
    const int diamonds = Int(Keys::Total_Diamond);
    const int hints = Int(Keys::TotalHint);
    // The next box is the first gift-box draw of the run seeded 7.
    const int r = eng::RandomStream(GameRandom::PayoutSeed(7, GameRandom::PayoutDraw::GiftBox, 1))
                      .intRange(1, 5);
    eng::Random::seed(7);
    d().tapNode(box->claimButton());
    d().tapNode(box->claimButton());  // a second press starts nothing
    EXPECT_EQ(Int(Keys::Total_Coin), coins + 150);
    EXPECT_EQ(Int(Keys::Total_Diamond), diamonds + 20);
    EXPECT_EQ(Int(Keys::TotalHint), hints + 1);
    EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 0);
    // The next box by the roll (1..5: 180/25, 160/30, 170/20, 190/25, 200/30).
    const int kCoins[5] = {180, 160, 170, 190, 200};
    const int kDiamonds[5] = {25, 30, 20, 25, 30};
    EXPECT_EQ(Int(Keys::RND_Coin_Box), kCoins[r - 1]);
    EXPECT_EQ(Int(Keys::RND_Diamond_Box), kDiamonds[r - 1]);
    EXPECT_GE(Int(Keys::RND_Booster_Type), 1);
    EXPECT_LE(Int(Keys::RND_Booster_Type), 4);
    d().advance(1.3);
    EXPECT_EQ(box->coinPanelLabel()->getString(), std::to_string(coins + 150));
    d().advance(1.6 + 0.5 + 1.1);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    EXPECT_EQ(d().findOf<PlayArea_GiftOpen>(), nullptr);
}

// A game ended while the box is open (or while the bar fills) keeps it owed: it comes back as
// soon as the area opens again, with the same contents, and is claimed once.
TEST_F(GiftBoxTest, AnOwedBoxComesBackWhenTheAreaOpens) {
    struct Case {
        const char* name;
        double afterConfirm;  // the stop, seconds after the sixth confirm
    };
    for (const Case& c : {Case{"the bar fills", 2.0}, Case{"the box is open", 3.1 + 6.5}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Start({.storePath = dir.store()});
        Persist::WriteBool(ItemDone(1), true);
        Persist::WriteInt(Keys::PA1_UpgradeCNT, 5);
        Persist::WriteInt(Keys::RND_Coin_Box, 190);
        OpenArea();
        BuyAndConfirm(2);
        d().advance(c.afterConfirm);
        const int coins = Int(Keys::Total_Coin);
        Start({.storePath = dir.store()});
        EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 6);
        EXPECT_EQ(Int(Keys::RND_Coin_Box), 190);
        EXPECT_EQ(Int(Keys::Total_Coin), coins);  // nothing granted
        OpenArea();
        PlayArea_GiftOpen* box = d().findOf<PlayArea_GiftOpen>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getParent(), Area());
        EXPECT_EQ(box->boxCoins(), 190);
        d().advance(6.5);
        Claim(box);
        EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 0);
        EXPECT_EQ(Int(Keys::Total_Coin), coins + 190);
        // Claimed: the area that opens after it has no box.
        EXPECT_EQ(driver->sceneName(), "PlayArea_1");
        EXPECT_EQ(d().findOf<PlayArea_GiftOpen>(), nullptr);
    }
}

// Video, the game ends, the box comes back: its video is used, so the claim pays the box once
// more and it is paid twice in all, never three times.
TEST_F(GiftBoxTest, AVideoPaidBeforeAStopIsNotOfferedAgain) {
    TempDir dir;
    Start({.storePath = dir.store()});
    PlayArea_GiftOpen* box = EarnBox();
    ASSERT_NE(box, nullptr);
    d().advance(6.5);
    const int coins = Int(Keys::Total_Coin);
    d().tapNode(box->videoButton());
    d().advance(2.0);
    th->reportReward();
    d().advance(0.5);
    EXPECT_EQ(Int(Keys::Total_Coin), coins + 150);

    Start({.storePath = dir.store()});
    OpenArea();
    box = d().findOf<PlayArea_GiftOpen>();
    ASSERT_NE(box, nullptr);
    d().advance(6.5);
    // Shown doubled, with no video to ask for.
    EXPECT_EQ(box->coinRewardLabel()->getString(), "x300");
    EXPECT_GT(box->videoButton()->getPositionX(), 8000.f);
    d().tap(d().centreOf(box->videoButton()));
    th->reportReward();
    d().advance(0.5);
    EXPECT_EQ(Int(Keys::Total_Coin), coins + 150);
    Claim(box);
    EXPECT_EQ(Int(Keys::Total_Coin), coins + 300);
    EXPECT_FALSE(Persist::ReadBool(Keys::RND_Box_Doubled));
}

// The doubled claim: a video earned before the claim pays the box once more; one that is not
// available, or not asked for, pays only the claim.
TEST_F(GiftBoxTest, TheVideoDoublesTheClaimOnlyWhenEarned) {
    struct Case {
        const char* name;
        bool ask;
        bool earned;
        int times;  // the box paid
    };
    for (const Case& c : {Case{"earned", true, true, 2}, Case{"not available", true, false, 1},
                          Case{"none", false, false, 1}}) {
        SCOPED_TRACE(c.name);
        Start({});
        PlayArea_GiftOpen* box = EarnBox();
        ASSERT_NE(box, nullptr);
        d().advance(6.5);
        const int coins = Int(Keys::Total_Coin);
        const int diamonds = Int(Keys::Total_Diamond);
        const int hints = Int(Keys::TotalHint);
        if (c.ask) {
            d().tapNode(box->videoButton());
            EXPECT_EQ(th->count("showReward"), 1);
            d().advance(c.earned ? 2.0 : 10.5);
            if (c.earned) th->reportReward();
            d().advance(0.5);
        }
        if (c.earned) {
            EXPECT_EQ(box->coinRewardLabel()->getString(), "x300");
            EXPECT_EQ(box->diamondRewardLabel()->getString(), "x40");
            EXPECT_EQ(box->boosterRewardLabel()->getString(), "x2");
            EXPECT_FLOAT_EQ(box->claimButton()->getPositionX(), 0.f);
        } else {
            EXPECT_EQ(box->coinRewardLabel()->getString(), "x150");
        }
        Claim(box);
        EXPECT_EQ(Int(Keys::Total_Coin), coins + 150 * c.times);
        EXPECT_EQ(Int(Keys::Total_Diamond), diamonds + 20 * c.times);
        EXPECT_EQ(Int(Keys::TotalHint), hints + c.times);
        // A reward arriving after the claim pays nothing more.
        th->reportReward();
        d().advance(1.0);
        EXPECT_EQ(Int(Keys::Total_Coin), coins + 150 * c.times);
    }
}

TEST_F(GiftBoxTest, AHandEditedBoxIsPaidWithinRange) {
    struct Case {
        int coins, diamonds, type;
        int wantCoins, wantType;
    };
    for (const Case& c :
         {Case{-40, 20, 0, 150, 1}, Case{150, 20, 9, 150, 1}, Case{170, 30, 3, 170, 3}}) {
        SCOPED_TRACE(c.type);
        Start({});
        Persist::WriteInt(Keys::RND_Coin_Box, c.coins);
        Persist::WriteInt(Keys::RND_Diamond_Box, c.diamonds);
        Persist::WriteInt(Keys::RND_Booster_Type, c.type);
        PlayArea_GiftOpen* box = EarnBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->boxCoins(), c.wantCoins);
        EXPECT_EQ(box->boxBooster(), c.wantType);
    }
}

}  // namespace
