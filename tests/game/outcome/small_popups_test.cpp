// The not-enough-coins popup, the booster unlock notice and the booster offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "game/frame/BoosterCodes.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Stamps.h"
#include "game/outcome/Booster_UnLock.h"
#include "game/outcome/Not_Enough_Coins_Popup.h"
#include "game/outcome/WatchAds_Popup.h"
#include "outcome_test_support.h"

namespace {

using outcome_test::OutcomeTest;
using outcome_test::RecordingArea;

// --- not enough coins ---------------------------------------------------------------------------

const eng::Vec2 kShortagePlay{568, 95};
const eng::Vec2 kShortageClose{750, 482};

using NotEnoughCoinsTest = OutcomeTest;

TEST_F(NotEnoughCoinsTest, PlayStartsTheLevelEvenWithoutLives) {
    Inventory::store(Inventory::Total_Life, 0);
    GameGlobals::SelectedPlayArea = 3;
    RecordingArea* area = RunRecordingArea();
    Open<Not_Enough_Coins_Popup>(area);
    d().advance(1.1);
    d().tap(kShortagePlay);
    // The level has to start between 0.15 and 0.35 s after the tap, although no life is in the
    // store: play from this popup is not held back by missing lives.
    d().advance(0.15);
    EXPECT_EQ(driver->sceneName(), "RecordingArea");
    EXPECT_TRUE(driver->stepUntilScene("Tile_PlayArea", 0.2));
    EXPECT_TRUE(eng::Director::instance().isFading());
    EXPECT_EQ(d().findOf<Tile_PlayArea>()->level(), 3);
    EXPECT_EQ(area->closeCalls, 0);
    EXPECT_EQ(th->count("MultitouchEnable"), 1);
}

TEST_F(NotEnoughCoinsTest, CloseTidiesTheAreaAndRebuildsIt) {
    struct Case {
        int area;
        const char* scene;  // empty: no replacement
        int calls;
    };
    // For areas 1 to 3 the opener gets one callback and is then replaced by a newly built area.
    // Area 0 has no scene to go to, so the callback is left out and the popup is just removed.
    for (const Case& c : std::vector<Case>{
             {3, "PlayArea_3", 1}, {2, "PlayArea_2", 1}, {1, "PlayArea_1", 1}, {0, "", 0}}) {
        SCOPED_TRACE(c.area);
        GameGlobals::SelectedLevelScreen = c.area;
        DayTimeStamp::Write(Keys::LifeGameStamp);  // the rebuilt area has no life refill due
        eng::SettingsStore::instance().clearLog();
        RecordingArea* area = RunRecordingArea();
        Not_Enough_Coins_Popup* popup = Open<Not_Enough_Coins_Popup>(area);
        d().advance(1.1);
        d().tap(kShortageClose);
        d().advance(0.45);
        EXPECT_EQ(area->closeCalls, 0);
        // The close ends 0.5 s after the tap; the popup itself stores nothing.
        driver->stepUntil([&] { return area->closeCalls > 0; }, 0.1);
        // The result of the wait is not checked, because for area 0 no call is due and the wait
        // simply runs out. For the others the call has to come between 0.45 and 0.55 s after the
        // tap.
        EXPECT_EQ(area->closeCalls, c.calls);
        EXPECT_EQ(ProgressWrites(), 0);
        if (*c.scene) {
            EXPECT_TRUE(driver->stepUntilScene(c.scene, 0.1));
        } else {
            // No area to go to: the popup goes, the opener stays usable.
            d().step();
            EXPECT_EQ(driver->sceneName(), "RecordingArea");
            EXPECT_EQ(popup->getParent(), nullptr);
            EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
        }
    }
}

TEST_F(NotEnoughCoinsTest, AnOpenerOfAnotherKindGetsNoCallButTheAreaIsRebuilt) {
    // A plain layer is not an AreaOpener, so there is nothing to call back. The rebuild still
    // follows SelectedLevelScreen, which SetUp left at 1.
    eng::Layer* opener = RunPlainOpener();
    Open<Not_Enough_Coins_Popup>(opener);
    d().advance(1.1);
    d().tap(kShortageClose);
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 0.7));
}

TEST_F(NotEnoughCoinsTest, TapsInTheFirstSecondAreLost) {
    RecordingArea* area = RunRecordingArea();
    Not_Enough_Coins_Popup* popup = Open<Not_Enough_Coins_Popup>(area);
    // Both taps fall inside the first second. Waiting another full second shows that they are
    // dropped and not held back until input comes on.
    d().advance(0.5);
    d().tap(kShortageClose);
    d().tap(kShortagePlay);
    d().advance(1.0);
    EXPECT_EQ(popup->getParent(), area);
    EXPECT_EQ(driver->sceneName(), "RecordingArea");
    EXPECT_EQ(eng::Audio::instance().playCount("Popup_Open.mp3"), 1);
}

// --- booster unlock notice ----------------------------------------------------------------------

const eng::Vec2 kUnlockClose{722, 521};
const eng::Vec2 kUnlockPlay{568, 215};

using BoosterUnlockTest = OutcomeTest;

TEST_F(BoosterUnlockTest, PicturesByLevel) {
    struct Case {
        int level;
        const char* booster;
        const char* text;
    };
    // The picture number does not follow the level: 6 shows 2 and 7 shows 3, but 9 shows 1 and 10
    // shows 4. Level 8 gets the same pair as 9. The booster and its text share one number, so the
    // two have to change together.
    for (const Case& c :
         std::vector<Case>{{6, "Booster_UnLock_2.png", "Booster_UnLock_Text_2.png"},
                           {7, "Booster_UnLock_3.png", "Booster_UnLock_Text_3.png"},
                           {9, "Booster_UnLock_1.png", "Booster_UnLock_Text_1.png"},
                           {10, "Booster_UnLock_4.png", "Booster_UnLock_Text_4.png"},
                           {8, "Booster_UnLock_1.png", "Booster_UnLock_Text_1.png"}}) {
        SCOPED_TRACE(c.level);
        GameGlobals::SelectedPlayArea = c.level;
        eng::Layer* opener = RunPlainOpener();
        Booster_UnLock* notice = Open<Booster_UnLock>(opener, kNoticeDepth);
        EXPECT_EQ(notice->boosterPicture()->getPicture(), c.booster);
        EXPECT_EQ(notice->textPicture()->getPicture(), c.text);
    }
}

TEST_F(BoosterUnlockTest, EitherButtonClosesItAndNothingIsGranted) {
    for (eng::Vec2 button : {kUnlockClose, kUnlockPlay}) {
        SCOPED_TRACE(button.x);
        GameGlobals::SelectedPlayArea = 6;
        eng::Layer* opener = RunPlainOpener();
        // Without this, calls made before the notice opened would count in the MultitouchDisable
        // check, which says that the notice leaves multitouch alone.
        th->clearCalls();
        Booster_UnLock* notice = Open<Booster_UnLock>(opener, kNoticeDepth);
        EXPECT_EQ(th->count("MultitouchDisable"), 0);
        d().advance(1.1);
        d().tap(button);
        d().advance(0.6);
        EXPECT_EQ(notice->getParent(), opener);
        d().advance(0.15);
        EXPECT_EQ(notice->getParent(), nullptr);
        EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
        EXPECT_EQ(eng::Audio::instance().playCount("Popup_Close.mp3"), 1);
        EXPECT_EQ(WriteCount(), 0u);
        // Play counts add up over the passes, so without this the second button would find two
        // close sounds instead of one.
        eng::Audio::instance().clearCalls();
    }
}

// --- booster offer ------------------------------------------------------------------------------

const eng::Vec2 kOfferBuy{472, 193};
const eng::Vec2 kOfferVideo{672, 193};
// Without a buy button beside it the video button sits at x 568 rather than 672, so an offer such
// as the extra slot needs its own tap point.
const eng::Vec2 kOfferVideoAlone{568, 195};
const eng::Vec2 kOfferClose{748, 505};

using WatchAdsTest = OutcomeTest;

TEST_F(WatchAdsTest, BuyForThirtyDiamonds) {
    struct Case {
        int diamonds;
        int left;
        int undos;
    };
    // 30 is exactly the price: the diamonds drop to 0 and the undos go from 2 to 3. 29 is one
    // short, so neither number changes. The offer closes in both cases, so a closed offer does not
    // mean that something was bought.
    for (const Case& c : std::vector<Case>{{30, 0, 3}, {29, 29, 2}}) {
        SCOPED_TRACE(c.diamonds);
        Tile_PlayArea* level = RunLevel(2);
        Inventory::store(Inventory::Total_Diamond, c.diamonds);
        Inventory::store(Inventory::TotalUndo, 2);
        GameGlobals::WatchAdsSelected = 2;
        WatchAds_Popup* offer = Open<WatchAds_Popup>(level, kNoticeDepth);
        d().advance(1.1);
        d().tap(kOfferBuy);
        d().advance(0.4);
        EXPECT_EQ(offer->getParent(), nullptr);
        EXPECT_EQ(Stored("Total_Diamond"), c.left);
        EXPECT_EQ(Stored("TotalUndo"), c.undos);
        EXPECT_EQ(GameGlobals::TotalUndo, c.undos);
        EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
    }
}

// Each booster code through the video: earned (the reward panel, then the claim grants one),
// failed (the 10 s time-out: nothing granted, the offer stays) and none (the host has no video:
// the same).
TEST_F(WatchAdsTest, AVideoEarnedFailedOrMissingForEachBooster) {
    struct Code {
        int code;
        const char* counter;
    };
    enum class Video { Earned, Failed, None };
    // Pairs each code with the store key that its claim raises by one. Code 7 opens a slot instead
    // of raising a counter, so it has a test of its own below.
    for (const Code& c : std::vector<Code>{
             {1, "TotalHint"}, {2, "TotalUndo"}, {3, "TotalShuffle"}, {6, "TotalThreeUndo"}}) {
        for (Video v : {Video::Earned, Video::Failed, Video::None}) {
            SCOPED_TRACE(::testing::Message() << "code " << c.code << " video " << int(v));
            Tile_PlayArea* level = RunLevel(2);
            if (v == Video::None) th->removeMethod("showReward");
            GameGlobals::WatchAdsSelected = c.code;
            const int before = Stored(c.counter);
            WatchAds_Popup* offer = Open<WatchAds_Popup>(level, kNoticeDepth);
            d().advance(1.1);
            d().tap(kOfferVideo);
            if (v == Video::Earned) {
                th->reportReward();
                d().step();
                ASSERT_NE(offer->rewardPanel(), nullptr);
                EXPECT_EQ(offer->content()->getScale(), 0.f) << "the offer vanishes";
                EXPECT_EQ(Stored(c.counter), before) << "paid at the claim";
                d().tapNode(offer->claimButton());
                // A second claim right after the first must not pay again: the counter is expected
                // at before + 1, not before + 2.
                d().tapNode(offer->claimButton());
                EXPECT_EQ(Stored(c.counter), before + 1);
                d().advance(0.3);
                EXPECT_EQ(offer->getParent(), nullptr);
                EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
                // The level pops the granted booster back onto its button.
                EXPECT_GT(level->countLabelOf(static_cast<OfferCode>(c.code))
                              ->getParent()
                              ->getNumberOfRunningActions(),
                          0u);
            } else {
                // Just past the 10 s time-out, which ends the wait whether the video failed or the
                // host never had one. The offer has to take taps again afterwards, or the close
                // below would be lost.
                d().advance(10.1);
                EXPECT_FALSE(offer->video().overlayShown());
                EXPECT_EQ(offer->rewardPanel(), nullptr);
                EXPECT_EQ(Stored(c.counter), before);
                d().tap(kOfferClose);
                d().advance(0.45);
                EXPECT_EQ(offer->getParent(), nullptr);
                EXPECT_EQ(Stored(c.counter), before);
            }
            // No pass sets the diamonds, so the same 20 each time shows that neither the video nor
            // the claim costs any.
            EXPECT_EQ(Stored("Total_Diamond"), 20);
            // The host is shared by the passes, so leaving the method out would turn the next
            // Earned and Failed passes into None ones.
            if (v == Video::None) th->restoreMethod("showReward");
        }
    }
}

TEST_F(WatchAdsTest, TheExtraSlotVideoOpensTheEighthSlot) {
    Tile_PlayArea* level = RunLevel(12);
    GameGlobals::WatchAdsSelected = 7;
    WatchAds_Popup* offer = Open<WatchAds_Popup>(level, kPopupDepth);
    d().advance(1.1);
    EXPECT_EQ(offer->buyButton(), nullptr);
    d().tap(kOfferVideoAlone);
    EXPECT_EQ(th->count("showReward"), 1);
    th->reportReward();
    d().step();
    EXPECT_TRUE(level->extraSlotOpen());
    EXPECT_EQ(level->extraSlotButton()->getOpacity(), 0);
    // There is no claim step here: the slot opens as soon as the reward is seen, in contrast to
    // the booster codes, where the claim pays.
    EXPECT_EQ(offer->rewardPanel(), nullptr);
    // Unlike the booster offers, this one is not removed when it is done, so a null parent cannot
    // be used to tell that it has finished.
    EXPECT_EQ(offer->getParent(), level);  // folded away, stays with the level
    EXPECT_EQ(offer->content()->getScale(), 0.f);
    EXPECT_EQ(WritesOf("TotalHint") + WritesOf("TotalUndo"), 0);
}

// A second tap on buy during its wobble charges nothing more: one purchase per popup.
TEST_F(WatchAdsTest, ADoubleTapOnBuyChargesOnce) {
    Tile_PlayArea* level = RunLevel(2);
    Inventory::store(Inventory::Total_Diamond, 100);
    Inventory::store(Inventory::TotalShuffle, 0);
    GameGlobals::WatchAdsSelected = 3;
    WatchAds_Popup* offer = Open<WatchAds_Popup>(level, kNoticeDepth);
    d().advance(1.1);
    d().tap(kOfferBuy);
    EXPECT_FALSE(eng::Director::instance().getEventDispatcher().isEnabled())
        << "input is off from the press";
    // The second tap lands while the first purchase is still being animated. A second charge would
    // leave 40 diamonds and 2 shuffles instead of 70 and 1.
    d().advance(0.1);
    d().tap(kOfferBuy);
    d().advance(0.4);
    EXPECT_EQ(offer->getParent(), nullptr);
    EXPECT_EQ(Stored("Total_Diamond"), 70);
    EXPECT_EQ(Stored("TotalShuffle"), 1);
    EXPECT_EQ(WritesOf("Total_Diamond"), 2);  // the store above and the one purchase
}

// A reward that lands while the offer closes builds no reward panel and pays nothing.
TEST_F(WatchAdsTest, ARewardDuringTheCloseBuildsNothing) {
    Tile_PlayArea* level = RunLevel(2);
    GameGlobals::WatchAdsSelected = 1;
    const int before = Stored("TotalHint");
    WatchAds_Popup* offer = Open<WatchAds_Popup>(level, kNoticeDepth);
    d().advance(1.1);
    d().tap(kOfferVideo);
    d().advance(10.1);  // timed out: the offer is usable again
    d().tap(kOfferClose);
    // One frame lets the close begin before the reward arrives. A late reward can still come in
    // after the time-out, so the close itself has to shut it out.
    d().step();
    th->reportReward();
    d().advance(0.5);
    EXPECT_EQ(offer->getParent(), nullptr);
    EXPECT_EQ(offer->rewardPanel(), nullptr);
    EXPECT_EQ(Stored("TotalHint"), before);
}

// The three-undo is counted from the stored value, not from a mirror the offer never reloaded.
TEST_F(WatchAdsTest, TheThreeUndoGrantCountsFromTheStoredValue) {
    Tile_PlayArea* level = RunLevel(2);
    Inventory::store(Inventory::Total_Diamond, 30);
    Persist::WriteInt(Keys::TotalThreeUndo, 4);  // written elsewhere; the mirror still says 0
    GameGlobals::TotalThreeUndo = 0;
    GameGlobals::WatchAdsSelected = 6;
    Open<WatchAds_Popup>(level, kNoticeDepth);
    d().advance(1.1);
    d().tap(kOfferBuy);
    d().advance(0.4);
    // Counting from the mirror would give 0 + 1 = 1; from the store it is 4 + 1 = 5. The mirror
    // has to end at 5 too, so the grant also puts right what was out of date.
    EXPECT_EQ(Stored("TotalThreeUndo"), 5);
    EXPECT_EQ(GameGlobals::TotalThreeUndo, 5);
}

TEST_F(WatchAdsTest, CloseGrantsNothing) {
    Tile_PlayArea* level = RunLevel(2);
    GameGlobals::WatchAdsSelected = 3;
    WatchAds_Popup* offer = Open<WatchAds_Popup>(level, kNoticeDepth);
    d().advance(1.1);
    d().tap(kOfferClose);
    d().advance(0.45);
    EXPECT_EQ(offer->getParent(), nullptr);
    // RunLevel emptied the log before the offer opened, so this rules out a write of any key, not
    // just of the boosters and the diamonds.
    EXPECT_EQ(WriteCount(), 0u);
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
}

}  // namespace
