// The claim ladder: each layout walked from step 1 to the end, the step stored with its prize,
// closes and ended games at every point of a step, the video steps' earn, fail and none, stored
// values outside the ladder, and the openers.
#include "events_test_support.h"
#include "game/events/Sequence_Popup.h"
#include "game/frame/Router.h"

namespace {

using events_test::EventTest;
using events_test::TempDir;
using events_test::Test_Opener;
using events_test::WithStore;

using C = Inventory::Counter;
constexpr bool kClaim = true, kVideo = false;

struct Row {
    bool claim;
    Inventory::Counter counter;
    int amount;
};
// The three ladders as the player meets them, step 1 to 8.
const Row kLadders[3][8] = {
    {{kClaim, C::Total_Coin, 300},
     {kClaim, C::Total_Coin, 500},
     {kClaim, C::TotalShuffle, 15},
     {kVideo, C::TotalThreeUndo, 3},
     {kVideo, C::TotalUndo, 3},
     {kClaim, C::Total_Coin, 1000},
     {kVideo, C::Total_Diamond, 100},
     {kVideo, C::Total_Coin, 1050}},
    {{kClaim, C::TotalHint, 1},
     {kClaim, C::Total_Coin, 500},
     {kClaim, C::TotalHint, 10},
     {kVideo, C::Total_Coin, 1000},
     {kVideo, C::TotalUndo, 1},
     {kClaim, C::Total_Coin, 1050},
     {kVideo, C::TotalThreeUndo, 3},
     {kVideo, C::Total_Diamond, 100}},
    {{kVideo, C::Total_Diamond, 50},
     {kClaim, C::TotalUndo, 1},
     {kVideo, C::TotalShuffle, 2},
     {kClaim, C::TotalHint, 10},
     {kVideo, C::TotalThreeUndo, 2},
     {kClaim, C::Total_Coin, 300},
     {kClaim, C::Total_Coin, 750},
     {kVideo, C::TotalThreeUndo, 3}},
};

class ClaimLadderTest : public EventTest {
  protected:
    // The ladder over the test opener, its opening over (every box grown in).
    Sequence_Popup* OpenLadder(int layout = -1, int step = -1) {
        if (layout >= 0) Persist::WriteInt(Keys::SelectedSequenceType, layout);
        if (step >= 0) Persist::WriteInt(Keys::SelectedSequenceNo, step);
        opener = RunOpener();
        th->clearCalls();  // the host calls from here on are the ladder's
        auto* popup = dynamic_cast<Sequence_Popup*>(
            Router::OpenPopup(PopupRoute::ClaimLadder, opener, kPopupDepth));
        d().advance(3.5);
        return popup;
    }
    // The current step's press; for a video step the reward comes on the next frame.
    void TakeStep(Sequence_Popup* popup, bool claim) {
        Tap(popup->stepButton(popup->step()));
        if (!claim) {
            th->reportReward();
            d().step();
        }
    }
    // The panel's claim once it has grown in, and the step's completion.
    void ClaimPanel(Sequence_Popup* popup) {
        d().advance(2.1);
        ASSERT_NE(popup->claimButton(), nullptr);
        Tap(popup->claimButton());
        ASSERT_TRUE(driver->stepUntil([&] { return popup->claimButton() == nullptr; }, 4.0));
        d().advance(1.0);
    }
    static int Enabled(Sequence_Popup* popup) {
        int n = 0;
        for (int k = 1; k <= 8; ++k)
            if (popup->stepButton(k)->isEnabled()) n += k;
        return n;
    }
    Test_Opener* opener = nullptr;
};

TEST_F(ClaimLadderTest, EachLayoutWalkedFromStepOneToTheEnd) {
    for (int layout = 1; layout <= 3; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        Launch({});
        Sequence_Popup* popup = OpenLadder(layout, 1);
        ASSERT_NE(popup, nullptr);
        for (int s = 1; s <= 8; ++s) {
            SCOPED_TRACE("step " + std::to_string(s));
            const Row& row = kLadders[layout - 1][s - 1];
            EXPECT_EQ(popup->stepLabel(s)->getString(), "+" + std::to_string(row.amount));
            // Only the current step can be pressed, with its kind's look.
            EXPECT_EQ(Enabled(popup), s);
            EXPECT_EQ(popup->stepButton(s)->getNormalImage(),
                      row.claim ? "Sequence_Button_5.png" : "Sequence_Button_3.png");
            if (s < 8) {
                EXPECT_EQ(popup->stepButton(s + 1)->getNormalImage(),
                          kLadders[layout - 1][s].claim ? "Sequence_Button_1.png"
                                                        : "Sequence_Button_6.png");
            }
            const int before = Stored(row.counter);
            const int shows = std::stoi(popup->header().coinLabel->getString());
            const int videos = th->count("showReward");
            TakeStep(popup, row.claim);
            EXPECT_EQ(th->count("showReward"), videos + (row.claim ? 0 : 1));
            // Paid and stepped at once, as the panel opens.
            ASSERT_NE(popup->claimButton(), nullptr);
            EXPECT_EQ(Stored(row.counter), before + row.amount);
            EXPECT_EQ(Int(Keys::SelectedSequenceNo), s + 1);
            EXPECT_EQ(popup->amountLabel()->getString(), "x" + std::to_string(row.amount));
            EXPECT_EQ(std::stoi(popup->header().coinLabel->getString()), shows);
            ClaimPanel(popup);
            // Taken: ticked, and the next step current.
            EXPECT_EQ(Stored(row.counter), before + row.amount);
            EXPECT_TRUE(popup->tick(s)->isVisible());
            EXPECT_FALSE(popup->stepButton(s)->isVisible());
            EXPECT_EQ(popup->stepBox(s)->getPicture(), "Sequence_Box_2.png");
            EXPECT_EQ(Enabled(popup), s < 8 ? s + 1 : 0);
            EXPECT_EQ(popup->header().coinLabel->getString(),
                      std::to_string(Stored(Inventory::Total_Coin)));
        }
        EXPECT_EQ(Int(Keys::SelectedSequenceNo), 9);
        // Reopened, the day's ladder shows every step taken and offers none.
        Tap(popup->closeButton());
        d().advance(0.5);
        EXPECT_EQ(d().findOf<Sequence_Popup>(), nullptr);
        popup = OpenLadder();
        EXPECT_EQ(Enabled(popup), 0);
        for (int k = 1; k <= 8; ++k) EXPECT_TRUE(popup->tick(k)->isVisible()) << k;
    }
}

TEST_F(ClaimLadderTest, AGameEndedAtAnyPointOfAStepKeepsItsPrizeOnce) {
    // Moments after the press: the panel opening, the panel waiting for its claim, the icons
    // flying, and just before the step's completion.
    struct Case {
        const char* what;
        double wait;
        bool claim;
    };
    const Case cases[] = {
        {"panel opening", 0.0, false},
        {"panel up", 3.0, false},
        {"icons flying", 0.6, true},
        {"before completion", 2.8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Launch(WithStore(dir.store()));
        Sequence_Popup* popup = OpenLadder(1, 1);
        const int coins = Stored(Inventory::Total_Coin);
        TakeStep(popup, kClaim);  // 300 coins
        if (c.claim) {
            d().advance(2.1);
            Tap(popup->claimButton());
        }
        d().advance(c.wait);

        Launch(WithStore(dir.store()));
        EXPECT_EQ(Stored(Inventory::Total_Coin), coins + 300);
        EXPECT_EQ(Int(Keys::SelectedSequenceNo), 2);
        popup = OpenLadder();
        EXPECT_EQ(popup->step(), 2);
        EXPECT_TRUE(popup->tick(1)->isVisible());
        EXPECT_EQ(Enabled(popup), 2);
        // Step 1 can't be pressed again; step 2 pays its own prize.
        Tap(popup->stepBox(1));
        const int diamonds = Stored(Inventory::Total_Diamond);
        TakeStep(popup, kClaim);
        EXPECT_EQ(Stored(Inventory::Total_Coin), coins + 300 + 500);
        EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds);
    }
}

TEST_F(ClaimLadderTest, TheCloseLeavesTheAreaAsItWasAndNeverPays) {
    Sequence_Popup* popup = OpenLadder(1, 1);
    const int coins = Stored(Inventory::Total_Coin);
    TakeStep(popup, kClaim);
    // The panel covers the close button: its claim is the way on.
    d().advance(2.1);
    Tap(popup->closeButton());
    EXPECT_FALSE(popup->isClosing());
    ClaimPanel(popup);
    EXPECT_EQ(Stored(Inventory::Total_Coin), coins + 300);
    eng::SettingsStore::instance().clearLog();
    Tap(popup->closeButton());
    d().advance(0.5);
    EXPECT_EQ(d().findOf<Sequence_Popup>(), nullptr);
    EXPECT_EQ(driver->sceneName(), "Test_Opener");
    EXPECT_EQ(d().findOf<Test_Opener>(), opener);
    EXPECT_TRUE(eng::SettingsStore::instance().writes().empty());
    EXPECT_GE(th->count("MultitouchEnable"), 1);
    EXPECT_EQ(th->count("MultitouchDisable"), 0);
}

TEST_F(ClaimLadderTest, VideoStepsPayOnAnEarnedVideoOnly) {
    struct Case {
        const char* what;
        bool hostHasVideos;
    };
    for (const Case& c : {Case{"the video fails", true}, Case{"no video player", false}}) {
        SCOPED_TRACE(c.what);
        Launch({});
        if (!c.hostHasVideos) th->removeMethod("showReward");
        Sequence_Popup* popup = OpenLadder(3, 1);  // 50 diamonds for a video
        const int diamonds = Stored(Inventory::Total_Diamond);
        Tap(popup->stepButton(1));
        EXPECT_TRUE(popup->video().overlayShown());
        d().advance(10.1);
        EXPECT_FALSE(popup->video().overlayShown());
        EXPECT_EQ(popup->claimButton(), nullptr);
        EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds);
        EXPECT_EQ(Int(Keys::SelectedSequenceNo), 1);
        EXPECT_EQ(Enabled(popup), 1);
        // Pressed again and earned: paid once.
        TakeStep(popup, kVideo);
        EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds + 50);
        EXPECT_EQ(Int(Keys::SelectedSequenceNo), 2);
        // A stray reward while the panel is up pays nothing more.
        th->reportReward();
        d().advance(0.2);
        EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds + 50);
        EXPECT_EQ(Int(Keys::SelectedSequenceNo), 2);
    }
}

TEST_F(ClaimLadderTest, ALateRewardPaysWhileOpenAndNothingOnceClosed) {
    Sequence_Popup* popup = OpenLadder(3, 1);
    const int diamonds = Stored(Inventory::Total_Diamond);
    Tap(popup->stepButton(1));
    d().advance(10.1);
    th->reportReward();
    d().step();
    EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds + 50);
    ClaimPanel(popup);

    // Step 2 is a claim step; a video asked for at step 3 and rewarded after the close pays
    // nothing.
    TakeStep(popup, kClaim);
    ClaimPanel(popup);
    const int shuffles = Stored(Inventory::TotalShuffle);
    Tap(popup->stepButton(3));
    d().advance(10.1);
    Tap(popup->closeButton());
    th->reportReward();
    d().advance(0.5);
    EXPECT_EQ(d().findOf<Sequence_Popup>(), nullptr);
    EXPECT_EQ(Stored(Inventory::TotalShuffle), shuffles);
    EXPECT_EQ(Int(Keys::SelectedSequenceNo), 3);
}

TEST_F(ClaimLadderTest, StoredValuesOutsideTheLadder) {
    struct Case {
        int layout, step;
        int layoutAfter, stepAfter;  // the keys after the opening
        int enabled;                 // the step that can be pressed (0: none)
        int taken;                   // steps shown taken
    };
    const Case cases[] = {
        {0, 0, 1, 1, 1, 0},    // a fresh install
        {2, 9, 2, 9, 0, 8},    // the day's ladder done
        {4, 1, 4, 1, 0, 0},    // no such ladder: shut until the next day
        {1, 10, 1, 10, 0, 0},  // past the ladder
        {-3, -1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.layout) + " step " + std::to_string(c.step));
        Launch({});
        Sequence_Popup* popup = OpenLadder(c.layout, c.step);
        EXPECT_EQ(Int(Keys::SelectedSequenceType), c.layoutAfter);
        EXPECT_EQ(Int(Keys::SelectedSequenceNo), c.stepAfter);
        EXPECT_EQ(Enabled(popup), c.enabled);
        int taken = 0;
        for (int k = 1; k <= 8; ++k) taken += popup->tick(k)->isVisible() ? 1 : 0;
        EXPECT_EQ(taken, c.taken);
        // A reward pays nothing where no video step is current.
        const int diamonds = Stored(Inventory::Total_Diamond);
        th->reportReward();
        d().advance(0.2);
        EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds);
    }
}

TEST_F(ClaimLadderTest, AreaOneOpensItAtLevel18AndANewDayMovesTheLayoutOn) {
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);
    Persist::WriteInt(Keys::DailyRewardDate, 10);  // taken today
    Persist::WriteInt(Keys::SelectedSequenceType, 1);
    Persist::WriteInt(Keys::SelectedSequenceNo, 4);
    PlayArea_1* area = OpenArea(18, 3.5);
    Sequence_Popup* popup = d().findOf<Sequence_Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), area);
    EXPECT_EQ(popup->getLocalZOrder(), kPopupDepth);
    EXPECT_TRUE(Bool(Keys::FirstTimeCarnivalOpen));
    EXPECT_EQ(Enabled(popup), 4);
    Tap(popup->closeButton());
    d().advance(0.5);
    EXPECT_EQ(d().findOf<Sequence_Popup>(), nullptr);
    EXPECT_EQ(d().findOf<PlayArea_1>(), area);

    // The next day: layout 2 from step 1, opened from the area's button.
    eng::Clock::advance(24 * 3600.0);
    area = OpenArea(20, 2.5);
    Daily_Reward* reward = d().findOf<Daily_Reward>();
    ASSERT_NE(reward, nullptr);
    reward->removeFromParent();
    GameGlobals::isPlayAreaOpen = false;
    d().advance(0.5);
    Tap(area->carnivalSprite(1));
    d().advance(3.8);
    popup = d().findOf<Sequence_Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->layout(), 2);
    EXPECT_EQ(popup->step(), 1);
    EXPECT_EQ(popup->stepLabel(2)->getString(), "+500");
}

}  // namespace
