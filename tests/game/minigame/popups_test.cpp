// The mini game's two popups over a real board: the time-out popup's continue for coins or a
// video and its give-up, and the stage reward popup's box, prizes, claim and return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Menu.h"
#include "engine/run/Director.h"
#include "game/minigame/MiniGame_GiftOpen.h"
#include "game/minigame/MiniGame_LevelFailed.h"
#include "minigame_test_support.h"

namespace {

using minigame_test::MiniGameTest;

// TimeOut() fills the members and empties the settings log, so the write counts of a test start
// with the popup. The tests then time their steps from the popup's opening with AfterPopup().
class TimeOutTest : public MiniGameTest {
  protected:
    // A level-1 board whose clock has run out, its popup just opened.
    MiniGame_LevelFailed* TimeOut() {
        board_ = OpenBoard();
        // Counted from the board's opening: 91 s for a clock of 1:30, and 0.02 s more to be just
        // past the moment the popup opens.
        AdvanceTo(1.0 + 89 + 1.0 + 0.02);
        popup_ = d().findOf<MiniGame_LevelFailed>();
        popupOpened_ = d().now();
        eng::SettingsStore::instance().clearLog();
        return popup_;
    }
    void AfterPopup(double t) {
        // The time is counted from the popup's opening, not from the last call, so taps and steps
        // in between don't shift it. A time already past advances nothing.
        const double left = popupOpened_ + t - d().now();
        if (left > 0) d().advance(left);
    }
    // Looks the popup up anew each time, because popup_ still holds its old address after the
    // popup has closed.
    bool PopupUp() const { return driver->findOf<MiniGame_LevelFailed>() != nullptr; }

    MiniGame_PlayArea* board_ = nullptr;
    MiniGame_LevelFailed* popup_ = nullptr;
    double popupOpened_ = 0;
};

TEST_F(TimeOutTest, TheButtonsAppearOneByOneAndEarlyTapsDoNothing) {
    MiniGame_LevelFailed* popup = TimeOut();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), board_);
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    EXPECT_EQ(Sounds("Popup_Open.mp3"), 1);
    EXPECT_FALSE(board_->clockRunning());
    // Both taps fall at the popup's opening, before a button has grown. A live video button would
    // show up as a showReward call.
    d().tap({473, 230});
    d().tap({672, 230});
    EXPECT_EQ(th->count("showReward"), 0);
    struct Seen {
        double at;
        bool video, cont, close;
    };
    // Each row lies between two arrivals: the video button is there by 1.25 s, continue by 2.25 s,
    // close by 2.75 s. A button still growing, at 0.99 of its size or less, counts as absent.
    for (const Seen& s : std::vector<Seen>{{0.9, false, false, false},
                                           {1.25, true, false, false},
                                           {2.25, true, true, false},
                                           {2.75, true, true, true}}) {
        AfterPopup(s.at);
        EXPECT_EQ(popup->videoButton()->getScale() > 0.99f, s.video) << s.at;
        EXPECT_EQ(popup->continueButton()->getScale() > 0.99f, s.cont) << s.at;
        EXPECT_EQ(popup->closeButton()->getScale() > 0.99f, s.close) << s.at;
    }
    // The back key only switches the popup's key input off.
    d().back();
    EXPECT_TRUE(PopupUp());
    EXPECT_EQ(Int("Total_Coin"), 650);
}

TEST_F(TimeOutTest, ContinueForCoins) {
    struct Case {
        int coins;
        bool continues;
        int left;
    };
    // Continuing costs 100: exactly 100 is enough and leaves 0, 650 leaves 550, and 99 is one
    // short, so it is refused and stays 99.
    for (const Case& c : std::vector<Case>{{100, true, 0}, {650, true, 550}, {99, false, 99}}) {
        SCOPED_TRACE(c.coins);
        Launch({});
        GameGlobals::SelectedLevelScreen = 1;
        Persist::WriteBool(Keys::FirstTimeIndiMGZQ, true);
        Persist::WriteInt("Total_Coin", c.coins);
        // The coins were written straight to the store, so the inventory has to read them again
        // before the board opens.
        Inventory::reloadAll();
        MiniGame_LevelFailed* popup = TimeOut();
        ASSERT_NE(popup, nullptr);
        // Past 2.75 s, by when all three buttons have their full size and take taps.
        AfterPopup(2.8);
        d().tapNode(popup->continueButton());
        EXPECT_EQ(Int("Total_Coin"), c.left) << "stored at once";
        EXPECT_EQ(Sounds("tap button.mp3"), 1);
        if (!c.continues) {
            EXPECT_NE(d().find("NotEnoughText"), nullptr);
            d().tapNode(popup->continueButton());
            EXPECT_EQ(d().findAll("NotEnoughText").size(), 2u) << "each tap its own message";
            d().advance(1.1);
            EXPECT_EQ(d().find("NotEnoughText"), nullptr);
            EXPECT_TRUE(PopupUp());
            // The log was emptied when the popup opened, so the test's own write of the coins
            // isn't counted; a refused tap must write nothing.
            EXPECT_EQ(WritesOf("Total_Coin"), 0);
            EXPECT_EQ(board_->clockLabel()->getString(), "00:00");
            continue;
        }
        d().advance(0.3);
        EXPECT_EQ(Sounds("Popup_Close.mp3"), 1);
        d().advance(0.3);
        EXPECT_FALSE(PopupUp());
        // Another minute, ticked once at once; the board's coins follow the cost.
        EXPECT_EQ(board_->clockLabel()->getString(), "00:59");
        EXPECT_FALSE(board_->redBorder()->isVisible());
        EXPECT_EQ(board_->coinLabel()->getString(), std::to_string(c.left));
        EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
        d().advance(1.0);
        EXPECT_EQ(board_->clockLabel()->getString(), "00:58");
        // Tiles are picked again.
        EXPECT_TRUE(TapTile(board_, board_->tileCount()));
        // The last tile is the first one a tap is tested against, so no other tile can cover it.
        // One selected tile means the pick is waiting for its partner.
        EXPECT_EQ(board_->selectedCount(), 1);
    }
}

TEST_F(TimeOutTest, ContinueForAVideoEvenAfterItsTimeOut) {
    // One wait on each side of the overlay's 10 s limit: after 3 s it is still shown, after 12 s
    // it is gone, and the reward must count in both cases.
    for (double wait : {3.0, 12.0}) {
        SCOPED_TRACE(wait);
        Launch({});
        GameGlobals::SelectedLevelScreen = 1;
        Persist::WriteBool(Keys::FirstTimeIndiMGZQ, true);
        MiniGame_LevelFailed* popup = TimeOut();
        AfterPopup(2.8);
        d().tapNode(popup->videoButton());
        EXPECT_EQ(th->count("showReward"), 1);
        EXPECT_TRUE(popup->video().overlayShown());
        EXPECT_EQ(Sounds("tap button.mp3"), 0);
        d().advance(wait);
        EXPECT_EQ(popup->video().overlayShown(), wait < 10.0);
        th->reportRewardFromThread();
        // The reward is reported from another thread; this step lets the game take it up before
        // the closing is timed.
        d().step();
        d().advance(0.55);
        EXPECT_FALSE(PopupUp());
        EXPECT_EQ(board_->clockLabel()->getString(), "00:59");
        EXPECT_EQ(Int("Total_Coin"), 650) << "a video costs nothing";
        // Unlike the continue for coins, this way plays neither the tap sound nor the closing
        // sound.
        EXPECT_EQ(Sounds("Popup_Close.mp3"), 0);
    }
}

TEST_F(TimeOutTest, GiveUpGoesBackToTheAreaWithTheStageAsItWas) {
    struct Case {
        int area;
        const char* scene;
    };
    for (const Case& c :
         std::vector<Case>{{3, "PlayArea_3"}, {2, "PlayArea_2"}, {1, "PlayArea_1"}}) {
        SCOPED_TRACE(c.area);
        Launch({});
        Persist::WriteBool(Keys::FirstTimeIndiMGZQ, true);
        // Stage 2 with stage level 1 makes level 3, whose clock is also 1:30, so the timing in
        // TimeOut() holds here too.
        Persist::WriteInt(Keys::MG_LevelNO, 2);
        Persist::WriteInt(Keys::MG_Level_Open, 1);
        GameGlobals::SelectedLevelScreen = c.area;
        MiniGame_LevelFailed* popup = TimeOut();
        // A level-3 board: 1:30 as well.
        ASSERT_NE(popup, nullptr);
        AfterPopup(2.8);
        d().tapNode(popup->closeButton());
        // Input is off from the tap on, so nothing else can be tapped while the scene changes.
        EXPECT_FALSE(eng::Director::instance().getEventDispatcher().isEnabled());
        d().advance(0.25);
        EXPECT_EQ(Sounds("Popup_Close.mp3"), 1);
        EXPECT_TRUE(driver->stepUntilScene(c.scene, 0.6));
        EXPECT_EQ(Int(Keys::MG_LevelNO), 2);
        EXPECT_EQ(Int(Keys::MG_Level_Open), 1);
        EXPECT_EQ(Int("Total_Coin"), 650);
    }
}

class GiftTest : public MiniGameTest {
  protected:
    // The second level of stage 1 played to its end, the reward popup just opened.
    MiniGame_GiftOpen* FinishStage() {
        // Stage level 2 is a stage's last, so clearing this board (level 2, 66 tiles, 33 pairs)
        // ends the stage and brings the reward.
        Persist::WriteInt(Keys::MG_Level_Open, 2);
        // The taps are aimed at where the tiles are now, so all of them must have landed before
        // the pairs are played.
        board_ = OpenLandedBoard();
        PlayPairs(board_);
        d().advance(1.45 + 2.0);
        // Steps up to the popup's appearance instead of waiting a fixed time, so giftOpened_ is
        // within a step of the real opening and the times in AfterGift() hold.
        driver->stepUntil([&] { return d().findOf<MiniGame_GiftOpen>() != nullptr; }, 0.2);
        gift_ = d().findOf<MiniGame_GiftOpen>();
        giftOpened_ = d().now();
        return gift_;
    }
    void AfterGift(double t) {
        const double left = giftOpened_ + t - d().now();
        if (left > 0) d().advance(left);
    }
    MiniGame_PlayArea* board_ = nullptr;
    MiniGame_GiftOpen* gift_ = nullptr;
    double giftOpened_ = 0;
};

TEST_F(GiftTest, TheBoxFliesInOpensAndTheClaimLeadsBackOnce) {
    // With both balances at zero, the stored values and the labels show the prize alone: 400 coins
    // and 25 diamonds.
    Persist::WriteInt("Total_Coin", 0);
    Persist::WriteInt("Total_Diamond", 0);
    Inventory::reloadAll();
    MiniGame_GiftOpen* gift = FinishStage();
    ASSERT_NE(gift, nullptr);
    // Paid with the stage's end, before any animation.
    EXPECT_EQ(Int("Total_Coin"), 400);
    EXPECT_EQ(Int("Total_Diamond"), 25);
    // The labels keep the old balance although the prize is already stored; they change only after
    // the claim.
    EXPECT_EQ(gift->coinLabel()->getString(), "0");
    EXPECT_EQ(gift->diamondLabel()->getString(), "0");
    EXPECT_EQ(gift->giftBox()->getPicture(), "MG_Gift_Box_1.png");
    AfterGift(1.05);
    EXPECT_EQ(Sounds("Gift_Jump.mp3"), 1);
    AfterGift(2.45);
    EXPECT_EQ(gift->giftBox()->getPicture(), "MG_Gift_Box_2.png");
    EXPECT_EQ(Sounds("Gift_Item_open.mp3"), 1);
    EXPECT_NEAR(gift->giftBox()->getPositionX(), -30, 0.01f);
    EXPECT_NEAR(gift->giftBox()->getPositionY(), 73, 0.01f);
    // A tap where the claim button is before it has grown does nothing.
    AfterGift(4.0);
    EXPECT_FLOAT_EQ(gift->claimButton()->getScale(), 0.f);
    d().tap({567, 152});
    EXPECT_FALSE(gift->isClosing());
    AfterGift(4.7);
    EXPECT_FLOAT_EQ(gift->coinReward()->getScale(), 1.f);
    EXPECT_EQ(gift->coinReward()->getPosition(), eng::Vec2(98, 105));
    EXPECT_EQ(gift->diamondReward()->getPosition(), eng::Vec2(-47, 141));
    // The count is cumulative: one jump by 1.05 s and two more by now.
    EXPECT_EQ(Sounds("Gift_Jump.mp3"), 3);

    d().tapNode(gift->claimButton());
    EXPECT_TRUE(gift->isClosing());
    EXPECT_EQ(Sounds("Coin_Sound.mp3"), 1);
    EXPECT_EQ(d().findAll("FlyingIcon").size(), 20u);
    d().tapNode(gift->claimButton());  // input is off until the area comes
    EXPECT_EQ(Sounds("Coin_Sound.mp3"), 1);
    d().advance(1.1);
    // The labels change between 1.1 s and 1.25 s after the claim, while the icons' flight is
    // shown.
    EXPECT_EQ(gift->coinLabel()->getString(), "0");
    d().advance(0.15);
    EXPECT_EQ(gift->coinLabel()->getString(), "400");
    EXPECT_EQ(gift->diamondLabel()->getString(), "25");
    // The back key must not cut the return short or start another one.
    d().back();
    EXPECT_EQ(driver->sceneName(), "MiniGame_PlayArea");
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 2.2));
    // Same as before the claim: the claim only shows the prize, and paying it there as well would
    // make 800 and 50.
    EXPECT_EQ(Int("Total_Coin"), 400);
    EXPECT_EQ(Int("Total_Diamond"), 25);
}

}  // namespace
