// The box ladder: four boxes walked by videos, each box paid and stepped in one commit, closes and
// ended games at every moment of a box's sequence, the video that fails or is not there, the
// stored step shown at opening, and the openers.
#include "engine/core/ProgressBar.h"
#include "events_test_support.h"
#include "game/events/Halloween_Popup.h"
#include "game/frame/Router.h"

namespace {

using events_test::EventTest;
using events_test::TempDir;
using events_test::Test_Opener;
using events_test::WithStore;

struct Box {
    Inventory::Counter counter;
    int amount;
    double closeOut;  // seconds from the reward to the box's close-out
};
// What each box pays: 25 diamonds, 2 undos, 300 coins, 1 shuffle.
const Box kBoxes[4] = {
    {Inventory::Total_Diamond, 25, 4.0},
    {Inventory::TotalUndo, 2, 2.5},
    {Inventory::Total_Coin, 300, 4.0},
    {Inventory::TotalShuffle, 1, 2.5},
};

class BoxLadderTest : public EventTest {
  protected:
    // The ladder over the test opener, its opening over.
    Halloween_Popup* OpenLadder() {
        opener = RunOpener();
        auto* popup = dynamic_cast<Halloween_Popup*>(
            Router::OpenPopup(PopupRoute::BoxLadder, opener, kPopupDepth));
        d().advance(2.1);
        return popup;
    }
    // The video button's press and a reward on the next frame.
    void Watch(Halloween_Popup* popup) {
        Tap(popup->videoButton());
        th->reportReward();
        d().step();
    }
    Test_Opener* opener = nullptr;
};

TEST_F(BoxLadderTest, FourVideosWalkTheLadderEachBoxPaidAndSteppedAtOnce) {
    Persist::WriteInt(Keys::SelectedHalloween, 0);  // absent: the ladder starts at box 1
    Halloween_Popup* popup = OpenLadder();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Int(Keys::SelectedHalloween), 1);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("box " + std::to_string(k));
        const Box& box = kBoxes[k - 1];
        const int before = Stored(box.counter);
        const int coins = Stored(Inventory::Total_Coin);
        Watch(popup);
        // Stepped and paid in the frame of the reward; nothing else is paid.
        EXPECT_EQ(Int(Keys::SelectedHalloween), k + 1);
        EXPECT_EQ(Stored(box.counter), before + box.amount);
        if (box.counter != Inventory::Total_Coin) {
            EXPECT_EQ(Stored(Inventory::Total_Coin), coins);
        }
        EXPECT_EQ(popup->opening(), k);
        EXPECT_EQ(popup->box(k)->getPicture(), "Halloween_Box_" + std::to_string(k) + "_2.png");
        // The video button stays off through the whole sequence.
        d().advance(box.closeOut - 0.1);
        EXPECT_FALSE(popup->videoButton()->isEnabled());
        if (k < 4) {
            d().advance(0.2);
            EXPECT_TRUE(popup->videoButton()->isEnabled());
            EXPECT_EQ(popup->opening(), 0);
            EXPECT_FLOAT_EQ(popup->bar(k)->getPercentage(), 100.f);
            EXPECT_EQ(Stored(box.counter), before + box.amount);
            EXPECT_EQ(GameGlobals::Total_Coin, Stored(Inventory::Total_Coin));
        }
    }
    // The fourth close-out closes the ladder and rebuilds area 1.
    EXPECT_GE(popup->videoButton()->getPosition().x, 9000.f);
    ASSERT_TRUE(driver->stepUntil([&] { return driver->sceneName() == "PlayArea_1"; }, 1.0));
    EXPECT_EQ(Int(Keys::SelectedHalloween), 5);
    EXPECT_EQ(th->count("showReward"), 4);
    EXPECT_GE(th->count("MultitouchEnable"), 1);
}

TEST_F(BoxLadderTest, ACloseAtAnyMomentOfABoxKeepsItsPrizeOnce) {
    // Moments after the reward: the same frame, the box growing, the icons flying, between the
    // last icon and the header's update, and after it.
    const double moments[] = {0.0, 0.7, 1.6, 2.8, 3.5};
    for (double at : moments) {
        SCOPED_TRACE("close " + std::to_string(at) + " s after the reward");
        Launch({});
        Halloween_Popup* popup = OpenLadder();
        const int diamonds = Stored(Inventory::Total_Diamond);
        const int undos = Stored(Inventory::TotalUndo);
        Watch(popup);
        d().advance(at);
        Tap(popup->closeButton());
        ASSERT_TRUE(driver->stepUntil([&] { return driver->sceneName() == "PlayArea_1"; }, 1.0));
        d().advance(5.0);
        EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds + 25);
        EXPECT_EQ(Int(Keys::SelectedHalloween), 2);

        // Opened again, box 1 shows open and the next video opens box 2.
        popup = OpenLadder();
        EXPECT_EQ(popup->step(), 2);
        EXPECT_EQ(popup->box(1)->getPicture(), "Halloween_Box_1_2.png");
        EXPECT_FLOAT_EQ(popup->bar(1)->getPercentage(), 100.f);
        Watch(popup);
        EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds + 25);
        EXPECT_EQ(Stored(Inventory::TotalUndo), undos + 2);
        EXPECT_EQ(Int(Keys::SelectedHalloween), 3);
    }
}

TEST_F(BoxLadderTest, AGameEndedAtAnyMomentOfABoxKeepsTheStepAndThePrizeTogether) {
    const double moments[] = {0.0, 1.0, 2.6, 3.9};
    for (double at : moments) {
        SCOPED_TRACE("ended " + std::to_string(at) + " s after the reward");
        TempDir dir;
        Launch(WithStore(dir.store()));
        Halloween_Popup* popup = OpenLadder();
        const int diamonds = Stored(Inventory::Total_Diamond);
        Watch(popup);
        d().advance(at);

        Launch(WithStore(dir.store()));
        EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds + 25);
        EXPECT_EQ(Int(Keys::SelectedHalloween), 2);
        popup = OpenLadder();
        EXPECT_EQ(popup->step(), 2);
        const int undos = Stored(Inventory::TotalUndo);
        Watch(popup);
        EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds + 25);
        EXPECT_EQ(Stored(Inventory::TotalUndo), undos + 2);
    }
}

TEST_F(BoxLadderTest, ARewardDuringABoxOpensNothingMore) {
    Halloween_Popup* popup = OpenLadder();
    const int diamonds = Stored(Inventory::Total_Diamond);
    const int undos = Stored(Inventory::TotalUndo);
    Watch(popup);
    // While box 1's icons fly: a tap on the video button and a stray reward.
    d().advance(1.3);
    Tap(popup->videoButton());
    th->reportReward();
    d().advance(3.0);
    EXPECT_EQ(th->count("showReward"), 1);
    EXPECT_EQ(Int(Keys::SelectedHalloween), 2);
    EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds + 25);
    EXPECT_EQ(Stored(Inventory::TotalUndo), undos);
    // After the close-out the next video opens box 2, once.
    Watch(popup);
    EXPECT_EQ(Int(Keys::SelectedHalloween), 3);
    EXPECT_EQ(Stored(Inventory::TotalUndo), undos + 2);
}

TEST_F(BoxLadderTest, AVideoThatFailsOrIsNotThereOpensNoBox) {
    struct Case {
        const char* what;
        bool hostHasVideos;
    };
    for (const Case& c : {Case{"the video fails", true}, Case{"no video player", false}}) {
        SCOPED_TRACE(c.what);
        Launch({});
        if (!c.hostHasVideos) th->removeMethod("showReward");
        Halloween_Popup* popup = OpenLadder();
        const int diamonds = Stored(Inventory::Total_Diamond);
        Tap(popup->videoButton());
        EXPECT_TRUE(popup->video().overlayShown());
        // The overlay takes the taps until the time-out.
        Tap(popup->closeButton());
        EXPECT_FALSE(popup->isClosing());
        d().advance(10.1);
        EXPECT_FALSE(popup->video().overlayShown());
        EXPECT_EQ(Int(Keys::SelectedHalloween), 1);
        EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds);
        EXPECT_TRUE(popup->videoButton()->isEnabled());
        // A reward that comes late, while the ladder is open, still opens box 1.
        th->reportReward();
        d().step();
        EXPECT_EQ(Int(Keys::SelectedHalloween), 2);
        EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds + 25);
    }
}

TEST_F(BoxLadderTest, ARewardAfterTheCloseOpensNothing) {
    Halloween_Popup* popup = OpenLadder();
    Tap(popup->videoButton());
    d().advance(10.1);
    Tap(popup->closeButton());
    th->reportReward();
    d().advance(0.5);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    EXPECT_EQ(Int(Keys::SelectedHalloween), 1);
}

TEST_F(BoxLadderTest, TheStoredStepShowsItsOpenBoxes) {
    struct Case {
        int stored;
        int written;  // the key after the opening
        int open;     // boxes shown open
        int fullBars;
        bool video;  // the video button on screen
    };
    const Case cases[] = {
        {0, 1, 0, 0, true},  {1, 1, 0, 0, true},  {3, 3, 2, 2, true},
        {5, 5, 4, 3, false}, {7, 7, 4, 3, false}, {-2, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        Launch({});
        Persist::WriteInt(Keys::SelectedHalloween, c.stored);
        Halloween_Popup* popup = OpenLadder();
        EXPECT_EQ(Int(Keys::SelectedHalloween), c.written);
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(popup->box(k)->getPicture(),
                      "Halloween_Box_" + std::to_string(k) + (k <= c.open ? "_2.png" : "_1.png"))
                << k;
        for (int k = 1; k <= 3; ++k)
            EXPECT_FLOAT_EQ(popup->bar(k)->getPercentage(), k <= c.fullBars ? 100.f : 0.f) << k;
        EXPECT_EQ(popup->videoButton()->getPosition().x < 9000.f, c.video);
        // A finished day: a stray reward opens nothing.
        const int coins = Stored(Inventory::Total_Coin);
        th->reportReward();
        d().advance(0.2);
        if (!c.video) {
            Tap(popup->videoButton());
            EXPECT_EQ(Int(Keys::SelectedHalloween), c.written);
            EXPECT_EQ(Stored(Inventory::Total_Coin), coins);
        }
    }
}

TEST_F(BoxLadderTest, AreaOneOpensItByItselfAtLevel14AndFromItsButton) {
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);
    Persist::WriteInt(Keys::DailyRewardDate, 10);  // taken today
    PlayArea_1* area = OpenArea(14);
    Halloween_Popup* popup = d().findOf<Halloween_Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), area);
    EXPECT_EQ(popup->getLocalZOrder(), kPopupDepth);
    EXPECT_TRUE(Bool(Keys::FirstTimeHalloweenOpen));
    EXPECT_GE(th->count("MultitouchDisable"), 1);

    // Closed, it rebuilds area 1, whose button opens it again.
    d().advance(2.2);
    Tap(popup->closeButton());
    ASSERT_TRUE(driver->stepUntil([&] { return d().findOf<PlayArea_1>() != area; }, 1.0));
    area = d().findOf<PlayArea_1>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(d().findOf<Halloween_Popup>(), nullptr);
    d().advance(2.2);
    Tap(area->halloweenSprite(1));
    d().advance(0.3);
    popup = d().findOf<Halloween_Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), area);
}

TEST_F(BoxLadderTest, TheBarOfAreasTwoAndThreeOpensItOverItself) {
    GameGlobals::SelectedPlayArea = 20;
    Persist::WriteInt(Keys::Level_Open, 20);
    opener = RunOpener();
    auto* bar = dynamic_cast<LevelScreen_Buttons*>(
        Router::OpenPopup(PopupRoute::EventBar, opener, kPopupDepth));
    ASSERT_NE(bar, nullptr);
    d().advance(2.1);
    Tap(bar->boxPicture(1));
    d().advance(0.3);
    Halloween_Popup* popup = d().findOf<Halloween_Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), bar);
}

}  // namespace
