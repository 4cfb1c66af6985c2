// The daily card reward: when an area opens it, the shuffle, the pick and what it pays, the
// video bonus, the claim and the return, and the day it spends.
#include <algorithm>
#include <set>
#include <vector>

#include "events_test_support.h"

namespace {

using events_test::EventTest;
using events_test::TempDir;
using events_test::Test_Opener;
using events_test::WithSeed;
using events_test::WithStore;

class DailyRewardTest : public EventTest {
  protected:
    // The popup over the test opener, its entrance over (touches on at 1.9 s).
    Daily_Reward* OpenReward() {
        RunOpener();
        Daily_Reward* popup =
            Screen::OpenPopup<Daily_Reward>(d().findOf<Test_Opener>(), Daily_Reward::kDepth);
        d().advance(2.0);
        return popup;
    }
    // Taps card k and waits for the prize panel (3.2 s after the pick).
    void PickAndWait(Daily_Reward* popup, int card) {
        Tap(popup->back(card));
        d().advance(3.3);
    }
    // The claim, once it has grown in.
    void Claim(Daily_Reward* popup) {
        d().advance(2.0);
        Tap(popup->claimButton());
    }
    // The video button's press and a reward on the next frame.
    void WatchVideo(Daily_Reward* popup) {
        Tap(popup->videoButton());
        th->reportReward();
        d().step();
    }
};

// --- when the areas open it ------------------------------------------------------------------

TEST_F(DailyRewardTest, AnAreaOpensItByTheDayOfTheMonth) {
    // The manual clock starts on 10 March.
    struct Case {
        const char* what;
        bool taken;
        int lastDay;
        int level;
        bool opens;
    };
    const Case cases[] = {
        {"first run, level 10", false, 0, 10, true},
        {"first run, level 9", false, 0, 9, false},
        {"taken today", true, 10, 20, false},
        {"taken yesterday", true, 9, 20, true},
        {"taken on a later day (the clock was set back)", true, 11, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch({});
        Persist::WriteBool(Keys::DailyRewardFirstTime, c.taken);
        Persist::WriteInt(Keys::DailyRewardDate, c.lastDay);
        PlayArea_1* area = OpenArea(c.level);
        Daily_Reward* popup = d().findOf<Daily_Reward>();
        EXPECT_EQ(popup != nullptr, c.opens);
        EXPECT_EQ(GameGlobals::isPlayAreaOpen, c.opens);
        if (popup) {
            EXPECT_EQ(popup->getParent(), area);
            EXPECT_EQ(popup->getLocalZOrder(), Daily_Reward::kDepth);
        }
    }
}

TEST_F(DailyRewardTest, TheRevealSpendsTheDayAndPaysThePickedCard) {
    // First reward: level 10, never taken.
    PlayArea_1* area = OpenArea(10);
    Daily_Reward* popup = d().findOf<Daily_Reward>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getParent(), area);
    d().advance(2.0);
    const int card = 5;  // 200 coins
    const int coins = Stored(Inventory::Total_Coin);
    Tap(popup->back(card));
    d().advance(1.6);
    // Before the reveal nothing is written: a game ended now sees the popup again.
    EXPECT_FALSE(Bool(Keys::DailyRewardFirstTime));
    EXPECT_EQ(Stored(Inventory::Total_Coin), coins);
    d().advance(0.2);
    EXPECT_TRUE(Bool(Keys::DailyRewardFirstTime));
    EXPECT_EQ(Int(Keys::DailyRewardDate), 10);
    EXPECT_EQ(Stored(Inventory::Total_Coin), coins + 200);

    // The claim pays nothing more; the area comes back and opens no new reward that day.
    d().advance(1.5);
    Claim(popup);
    ASSERT_TRUE(driver->stepUntil([&] { return d().findOf<PlayArea_1>() != area; }, 4.0));
    d().advance(0.5);
    EXPECT_EQ(Stored(Inventory::Total_Coin), coins + 200);
    EXPECT_EQ(d().findOf<Daily_Reward>(), nullptr);
    EXPECT_FALSE(GameGlobals::isPlayAreaOpen);

    // The next day it opens again.
    eng::Clock::advance(24 * 3600.0);
    OpenArea(10);
    EXPECT_NE(d().findOf<Daily_Reward>(), nullptr);
}

TEST_F(DailyRewardTest, AGameEndedBetweenTheRevealAndTheClaimKeepsThePrize) {
    TempDir dir;
    Launch(WithStore(dir.store()));
    OpenArea(10);
    Daily_Reward* popup = d().findOf<Daily_Reward>();
    ASSERT_NE(popup, nullptr);
    d().advance(2.0);
    const int diamonds = Stored(Inventory::Total_Diamond);
    Tap(popup->back(7));  // 30 diamonds
    d().advance(3.5);     // the prize panel is up; no claim

    Launch(WithStore(dir.store()));
    EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds + 30);
    EXPECT_EQ(GameGlobals::Total_Diamond, diamonds + 30);
    // The day is spent, so the reward does not come again today.
    OpenArea(10);
    EXPECT_EQ(d().findOf<Daily_Reward>(), nullptr);
}

TEST_F(DailyRewardTest, AGameEndedBeforeTheRevealSeesTheRewardAgain) {
    TempDir dir;
    Launch(WithStore(dir.store()));
    OpenArea(10);
    Daily_Reward* popup = d().findOf<Daily_Reward>();
    ASSERT_NE(popup, nullptr);
    d().advance(2.0);
    Tap(popup->back(1));
    d().advance(1.0);

    Launch(WithStore(dir.store()));
    OpenArea(10);
    EXPECT_NE(d().findOf<Daily_Reward>(), nullptr);
}

TEST_F(DailyRewardTest, OnTheWheelsFirstDayTheRewardCoversItAndTakesEveryTouch) {
    // Level 13 on a new day: the wheel opens by itself and the reward above it.
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);
    Persist::WriteInt(Keys::DailyRewardDate, 9);
    PlayArea_1* area = OpenArea(13);
    Spin_Screen* wheel = d().findOf<Spin_Screen>();
    Daily_Reward* popup = d().findOf<Daily_Reward>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(wheel->getParent(), area);
    EXPECT_GT(popup->getLocalZOrder(), wheel->getLocalZOrder());
    d().advance(2.5);
    // Taps on the wheel's buttons, under the cards: neither asks for a video nor closes it.
    Tap(wheel->spinButton());
    Tap(wheel->closeButton());
    d().advance(2.0);
    EXPECT_EQ(th->count("showReward"), 0);
    EXPECT_EQ(d().findOf<Spin_Screen>(), wheel);
}

// --- the cards ------------------------------------------------------------------------------

TEST_F(DailyRewardTest, EachCardPaysItsOwnPrizeWhereverItLies) {
    struct Case {
        int card;
        Inventory::Counter counter;
        int amount;
        const char* boosterPanel;  // null: coins or diamonds
    };
    const Case cases[] = {
        {1, Inventory::TotalHint, 1, "DR_Hint_Panel.png"},
        {2, Inventory::TotalUndo, 1, "DR_Undo_Panel.png"},
        {3, Inventory::TotalThreeUndo, 1, "DR_3Tile_Panel.png"},
        {4, Inventory::TotalShuffle, 1, "DR_Shuffle_Panel.png"},
        {5, Inventory::Total_Coin, 200, nullptr},
        {6, Inventory::Total_Coin, 100, nullptr},
        {7, Inventory::Total_Diamond, 30, nullptr},
        {8, Inventory::Total_Diamond, 20, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("card " + std::to_string(c.card));
        Launch(WithSeed(static_cast<uint32_t>(100 + c.card)));
        Daily_Reward* popup = OpenReward();
        // Kept for a look at its header after the return has released it.
        popup->retain();
        // Card k lies on its drawn slot and shows picture k.
        EXPECT_EQ(popup->back(c.card)->getPosition(),
                  Daily_Reward::SlotPosition(popup->slotOf(c.card)));
        const auto* picture =
            dynamic_cast<const eng::Sprite*>(popup->face(c.card)->getChildren().at(0));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPicture(), Daily_Reward::PrizeOf(c.card).picture);

        const int before = Stored(c.counter);
        PickAndWait(popup, c.card);
        EXPECT_EQ(Stored(c.counter), before + c.amount);
        EXPECT_EQ(popup->prizePicture()->getPicture(), Daily_Reward::PrizeOf(c.card).picture);
        // The booster panel shows the booster with the count it had before the prize.
        EXPECT_EQ(popup->header().booster->isVisible(), c.boosterPanel != nullptr);
        if (c.boosterPanel) {
            EXPECT_EQ(popup->header().booster->getPicture(), c.boosterPanel);
            EXPECT_EQ(popup->header().boosterLabel->getString(), std::to_string(before));
        }
        // The claim pays nothing more, and the header ends with the new totals.
        Claim(popup);
        d().advance(2.6);
        EXPECT_EQ(Stored(c.counter), before + c.amount);
        if (c.counter == Inventory::Total_Coin) {
            EXPECT_EQ(popup->header().coinLabel->getString(), std::to_string(before + c.amount));
        }
        if (c.boosterPanel) {
            EXPECT_EQ(popup->header().boosterLabel->getString(), std::to_string(before + c.amount));
        }
        popup->release();
    }
}

TEST_F(DailyRewardTest, TheShuffleIsAPermutationAndTouchesWaitForIt) {
    std::set<std::vector<int>> layouts;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Launch(WithSeed(seed));
        RunOpener();
        Daily_Reward* popup =
            Screen::OpenPopup<Daily_Reward>(d().findOf<Test_Opener>(), Daily_Reward::kDepth);
        std::vector<int> slots;
        for (int k = 1; k <= Daily_Reward::kCards; ++k) slots.push_back(popup->slotOf(k));
        std::vector<int> sorted = slots;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        layouts.insert(slots);

        // At 1.5 s the cards lie shuffled, but the entrance still holds the touches.
        d().advance(1.5);
        Tap(popup->back(1));
        EXPECT_EQ(popup->picked(), 0);
        d().advance(0.5);
        Tap(popup->back(1));
        EXPECT_EQ(popup->picked(), 1);
    }
    EXPECT_GT(layouts.size(), 1u);
}

TEST_F(DailyRewardTest, OnlyOneCardIsPickedAndTheBackKeyDoesNothing) {
    Daily_Reward* popup = OpenReward();
    d().back();
    Tap(popup->back(2));
    EXPECT_EQ(popup->picked(), 2);
    d().advance(4.0);
    const int coins = Stored(Inventory::Total_Coin);
    const int hints = Stored(Inventory::TotalHint);
    // The prize panel's dim covers the cards; a tap there changes nothing.
    Tap(popup->back(5));
    Tap(popup->back(1));
    EXPECT_EQ(popup->picked(), 2);
    EXPECT_EQ(Stored(Inventory::Total_Coin), coins);
    EXPECT_EQ(Stored(Inventory::TotalHint), hints);
    EXPECT_NE(d().findOf<Daily_Reward>(), nullptr);
}

// --- the video bonus and the claim ----------------------------------------------------------

TEST_F(DailyRewardTest, AVideoDoublesThePrizeOnceAndTheClaimReturns) {
    Daily_Reward* popup = OpenReward();
    const int coins = Stored(Inventory::Total_Coin);
    PickAndWait(popup, 5);
    EXPECT_EQ(Stored(Inventory::Total_Coin), coins + 200);
    d().advance(0.6);  // the video button has grown in
    // Two presses before any reward: the host is asked twice, the bonus paid once.
    Tap(popup->videoButton());
    Tap(popup->videoButton());
    EXPECT_EQ(th->count("showReward"), 2);
    th->reportReward();
    d().step();
    th->reportReward();
    d().step();
    EXPECT_TRUE(popup->doubled());
    EXPECT_EQ(Stored(Inventory::Total_Coin), coins + 400);
    EXPECT_EQ(popup->prizePicture()->getPicture(), "Daily_Reward_Double_5.png");
    EXPECT_GE(popup->videoButton()->getPosition().x, 9000.f);
    EXPECT_FLOAT_EQ(popup->claimButton()->getPosition().x, 568.f);

    // The claim: 11 coin icons, the area 3.3 s after the press, nothing more paid.
    d().advance(1.5);
    Tap(popup->claimButton());
    const double pressed = d().now();
    ASSERT_TRUE(driver->stepUntil([&] { return driver->sceneName() == "PlayArea_1"; }, 4.0));
    EXPECT_NEAR(d().now() - pressed, 3.3, 0.1);
    EXPECT_EQ(Stored(Inventory::Total_Coin), coins + 400);
}

TEST_F(DailyRewardTest, ABoosterPrizeSendsOneIconAndReturnsSooner) {
    Daily_Reward* popup = OpenReward();
    PickAndWait(popup, 3);
    Claim(popup);
    const double pressed = d().now() - eng::testing::Driver::kFrame;
    d().advance(0.35);
    int icons = 0;
    for (eng::Node* n : popup->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->getPicture() == "DR_Small_Icon_3.png")
            ++icons;
    EXPECT_EQ(icons, 1);
    ASSERT_TRUE(driver->stepUntil([&] { return driver->sceneName() == "PlayArea_1"; }, 3.0));
    EXPECT_NEAR(d().now() - pressed, 1.8, 0.1);
}

TEST_F(DailyRewardTest, ALaterVideoRequestKeepsItsOwnTimeOut) {
    Daily_Reward* popup = OpenReward();
    PickAndWait(popup, 6);
    d().advance(0.6);
    Tap(popup->videoButton());  // no video comes
    d().advance(5.0);
    Tap(popup->videoButton());  // asked again 5 s later
    d().advance(6.0);
    // 11 s after the first request the second is still waiting: its overlay stays.
    EXPECT_TRUE(popup->video().overlayShown());
    d().advance(4.5);
    EXPECT_FALSE(popup->video().overlayShown());
    // A reward after the time-out still pays, once, and leaves nothing pending.
    const int coins = Stored(Inventory::Total_Coin);
    th->reportReward();
    d().step();
    EXPECT_EQ(Stored(Inventory::Total_Coin), coins + 100);
    EXPECT_FALSE(popup->isScheduled(VideoExchange::kTimeoutKey));
    EXPECT_FALSE(popup->isScheduled(VideoExchange::kPollKey));
}

}  // namespace
