// The not-enough-coins popup, the booster unlock notice and the booster offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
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
    d().advance(0.15);
    EXPECT_EQ(SceneName(), "RecordingArea");
    EXPECT_TRUE(StepUntilScene("Tile_PlayArea", 0.2));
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
        StepUntil([&] { return area->closeCalls > 0; }, 0.1);
        EXPECT_EQ(area->closeCalls, c.calls);
        EXPECT_EQ(ProgressWrites(), 0);
        if (*c.scene) {
            EXPECT_TRUE(StepUntilScene(c.scene, 0.1));
        } else {
            // No area to go to: the popup goes, the opener stays usable.
            d().step();
            EXPECT_EQ(SceneName(), "RecordingArea");
            EXPECT_EQ(popup->getParent(), nullptr);
            EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
        }
    }
}

TEST_F(NotEnoughCoinsTest, AnOpenerOfAnotherKindGetsNoCallButTheAreaIsRebuilt) {
    eng::Layer* opener = RunPlainOpener();
    Open<Not_Enough_Coins_Popup>(opener);
    d().advance(1.1);
    d().tap(kShortageClose);
    EXPECT_TRUE(StepUntilScene("PlayArea_1", 0.7));
}

TEST_F(NotEnoughCoinsTest, TapsInTheFirstSecondAreLost) {
    RecordingArea* area = RunRecordingArea();
    Not_Enough_Coins_Popup* popup = Open<Not_Enough_Coins_Popup>(area);
    d().advance(0.5);
    d().tap(kShortageClose);
    d().tap(kShortagePlay);
    d().advance(1.0);
    EXPECT_EQ(popup->getParent(), area);
    EXPECT_EQ(SceneName(), "RecordingArea");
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
        eng::Audio::instance().clearCalls();
    }
}

// --- booster offer ------------------------------------------------------------------------------

const eng::Vec2 kOfferBuy{472, 193};
const eng::Vec2 kOfferVideo{672, 193};
const eng::Vec2 kOfferVideoAlone{568, 195};
const eng::Vec2 kOfferClose{748, 505};

using WatchAdsTest = OutcomeTest;

TEST_F(WatchAdsTest, BuyForThirtyDiamonds) {
    struct Case {
        int diamonds;
        int left;
        int undos;
    };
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

TEST_F(WatchAdsTest, AVideoGrantsTheBoosterOrTheExtraSlot) {
    struct Case {
        int code;
        const char* counter;  // empty for the extra slot
    };
    for (const Case& c :
         std::vector<Case>{{1, "TotalHint"}, {3, "TotalShuffle"}, {6, "TotalThreeUndo"}, {7, ""}}) {
        SCOPED_TRACE(c.code);
        // The extra slot is offered from level 12 on.
        Tile_PlayArea* level = RunLevel(c.code == 7 ? 12 : 2);
        GameGlobals::WatchAdsSelected = c.code;
        const int before = *c.counter ? Stored(c.counter) : 0;
        WatchAds_Popup* offer = Open<WatchAds_Popup>(level, kNoticeDepth);
        d().advance(1.1);
        d().tap(c.code == 7 ? kOfferVideoAlone : kOfferVideo);
        EXPECT_EQ(th->count("showReward"), 1);
        th->reportReward();
        d().step();
        if (*c.counter) {
            EXPECT_EQ(Stored(c.counter), before + 1);
            EXPECT_EQ(offer->getParent(), nullptr);
        } else {
            EXPECT_EQ(offer->buyButton(), nullptr);
            EXPECT_TRUE(level->extraSlotOpen());
            EXPECT_EQ(offer->getParent(), level);  // folded away, stays with the level
            EXPECT_EQ(offer->content()->getScale(), 0.f);
        }
        EXPECT_EQ(Stored("Total_Diamond"), 20);
    }
}

TEST_F(WatchAdsTest, CloseGrantsNothing) {
    Tile_PlayArea* level = RunLevel(2);
    GameGlobals::WatchAdsSelected = 3;
    WatchAds_Popup* offer = Open<WatchAds_Popup>(level, kNoticeDepth);
    d().advance(1.1);
    d().tap(kOfferClose);
    d().advance(0.45);
    EXPECT_EQ(offer->getParent(), nullptr);
    EXPECT_EQ(WriteCount(), 0u);
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
}

}  // namespace
