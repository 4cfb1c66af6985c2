// Area 1's first-run tutorial, driven through taps from a fresh store: the first opening's
// lesson (the floor's marker, its price panel, the purchase, the way to the play button), the
// pinch-zoom step after the first level, the design arrow at level 3, and a game stopped in the
// middle of the lesson.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "areas_test_support.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/services/Clock.h"
#include "engine/services/Settings.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Setting_Popup.h"
#include "game/outcome/Not_Enough_Coins_Popup.h"

namespace {

using areas_test::AreaTest;
using areas_test::TempDir;

int TapSounds() {
    return eng::Audio::instance().playCount("tap button.mp3");
}

bool FarAway(const eng::Node* n) {
    return n->getPositionX() >= 9000 && n->getPositionY() >= 9000;
}

// Starts from a fresh store: area 1 has never been opened.
class TutorialTest : public AreaTest {
  protected:
    TutorialTest() { areaTutorialDone = false; }

    // The first opening, its input on (1.0 s) but its instruction not up yet.
    PlayArea_1* FirstOpening() { return OpenArea(1.1); }

    // Step 0 (any touch), then the floor's marker: its price panel is up.
    void ToThePricePanel() {
        d().advance(1.0);  // the instruction and the continue sign are up
        Tap(Area()->playButton());
        d().advance(1.1);
        Tap(Area()->itemNodes(1).marker);
        d().advance(1.1);
    }
    // The price panel's tap: the floor is bought.
    void BuyTheFloor() { Tap(Area()->itemNodes(1).price.panel); }
};

TEST_F(TutorialTest, TheFirstOpeningShowsTheLessonAndNoSecondaryButton) {
    // A player far enough for the theme and daily-challenge buttons still meets the lesson first.
    Persist::WriteInt(Keys::Level_Open, 20);
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);
    Persist::WriteInt(Keys::DailyRewardDate, eng::Clock::now().day);
    d().run(PlayArea_1::createScene());
    PlayArea_1* area = Area();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->tutorialRunning());
    EXPECT_EQ(area->tutorialStep(), 0);
    EXPECT_TRUE(GameGlobals::isPanelOpen);
    EXPECT_TRUE(area->itemNodes(1).marker->isVisible());
    EXPECT_FALSE(area->itemArrow()->isVisible());
    EXPECT_EQ(area->tutorialDim()->getOpacity(), 1);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(area->themeSprite(k)->getOpacity(), 0) << k;
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(area->challengeSprite(k)->getOpacity(), 0) << k;
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(area->bonusSprite(k)->getOpacity(), 0) << k;
    EXPECT_EQ(area->stageLabel()->getScaleX(), 0.f);

    // The instruction stands up at 1.5 s, the continue sign at 2.0 s.
    EXPECT_EQ(area->instruction()->getPicture(), "LS_Instruction_1.png");
    d().advance(1.45);
    EXPECT_EQ(area->instruction()->getScaleY(), 0.f);
    d().advance(0.1);
    EXPECT_EQ(area->instruction()->getScaleY(), FitScaleY());
    EXPECT_EQ(area->continueSign()->getScaleX(), 0.f);
    d().advance(0.5);
    EXPECT_EQ(area->continueSign()->getScaleX(), FitScaleX());
    EXPECT_EQ(area->themeSprite(1)->getOpacity(), 0);
    EXPECT_EQ(area->challengeSprite(1)->getOpacity(), 0);
}

TEST_F(TutorialTest, WhileItWaitsForTheMarkerNothingElseTakesATouch) {
    PlayArea_1* area = FirstOpening();
    d().advance(1.0);
    Tap(area->playButton());  // step 0 takes any touch, even one on play
    d().advance(0.5);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    EXPECT_EQ(area->tutorialStep(), 1);
    EXPECT_TRUE(area->itemArrow()->isVisible());
    EXPECT_EQ(area->tutorialDim()->getOpacity(), 0);
    EXPECT_TRUE(area->roomDim()->isVisible());
    EXPECT_FALSE(area->continueSign()->isVisible());
    EXPECT_EQ(area->instruction()->getPicture(), "LS_Instruction_2.png");
    EXPECT_EQ(TapSounds(), 0);
    d().advance(0.6);

    for (const eng::Node* button : {static_cast<const eng::Node*>(area->playButton()),
                                    static_cast<const eng::Node*>(area->designButton()),
                                    static_cast<const eng::Node*>(area->homeButton()),
                                    static_cast<const eng::Node*>(area->settingsButton()),
                                    static_cast<const eng::Node*>(area->lifePanel())}) {
        Tap(button);
        d().advance(0.3);
    }
    TapRoom({100, 100});
    d().advance(0.3);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    EXPECT_EQ(driver->findOf<Setting_Popup>(), nullptr);
    EXPECT_FALSE(area->designMode());
    EXPECT_EQ(area->tutorialStep(), 1);
    EXPECT_EQ(TapSounds(), 0);
    EXPECT_FALSE(Bool(Keys::FirstTimeLSIndication));
}

TEST_F(TutorialTest, ThroughTheLessonTheFloorIsBoughtAndTheNextOpeningShowsNothingOfIt) {
    PlayArea_1* area = FirstOpening();
    ToThePricePanel();
    EXPECT_EQ(area->tutorialStep(), 2);
    EXPECT_EQ(TapSounds(), 1);
    EXPECT_FALSE(area->itemNodes(1).marker->isVisible());
    EXPECT_TRUE(area->itemNodes(1).price.panel->isVisible());
    EXPECT_EQ(area->itemNodes(1).price.price->getString(), "600");
    EXPECT_EQ(area->instruction()->getPicture(), "LS_Instruction_3.png");
    EXPECT_TRUE(GameGlobals::isPlayAreaPnlOpen);

    eng::SettingsStore::instance().clearLog();
    BuyTheFloor();
    EXPECT_EQ(area->tutorialStep(), 3);
    EXPECT_EQ(TapSounds(), 2);
    EXPECT_EQ(Int(Keys::Total_Coin), 50);
    EXPECT_EQ(GameGlobals::Total_Coin, 50);
    EXPECT_TRUE(Bool(ItemDone(1)));
    // The lesson's purchase counts for no gift box.
    EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 0);
    EXPECT_FALSE(area->newPurchase());
    // The coins, the floor and the tutorial's end go to the store in one commit.
    std::set<std::string> firstCommit;
    for (const auto& w : eng::SettingsStore::instance().log()) {
        if (w.isFlush) break;
        firstCommit.insert(w.key);
    }
    EXPECT_EQ(firstCommit,
              (std::set<std::string>{"Total_Coin", "Item_1_done", "FirstTimeLSIndication"}));
    EXPECT_FALSE(area->itemArrow()->isVisible());
    EXPECT_FALSE(area->roomDim()->isVisible());

    // The floor shows, and the instruction praises it with its continue sign.
    d().advance(2.3);
    EXPECT_TRUE(area->itemNodes(1).newPic->isVisible());
    EXPECT_EQ(area->instruction()->getPicture(), "LS_Instruction_4.png");
    EXPECT_TRUE(area->continueSign()->isVisible());
    EXPECT_EQ(area->instruction()->getScaleY(), 0.f);
    d().advance(1.5);
    EXPECT_EQ(area->instruction()->getScaleY(), FitScaleY());
    EXPECT_EQ(area->continueSign()->getScaleX(), FitScaleX());
    EXPECT_FALSE(GameGlobals::isPanelOpen);

    // Any touch: on to the play button.
    TapRoom({100, 100});
    EXPECT_EQ(area->tutorialStep(), 4);
    EXPECT_FALSE(area->tutorialRunning());
    EXPECT_FALSE(area->continueSign()->isVisible());
    EXPECT_EQ(area->instruction()->getPicture(), "LS_Instruction_5.png");
    const eng::Vec2 overPlay = area->playButton()->getPosition() + eng::Vec2{0, 50};
    d().advance(0.5);  // a whole hop: the arrow is back on its place
    EXPECT_NEAR(area->designArrow()->getPositionX(), overPlay.x, 0.5f);
    EXPECT_NEAR(area->designArrow()->getPositionY(), overPlay.y, 0.5f);
    EXPECT_TRUE(Bool(Keys::FirstTimeLSIndication));

    // The hub is the player's now: play moves the pointers away and starts level 1.
    Tap(area->playButton());
    EXPECT_TRUE(FarAway(area->instruction()));
    EXPECT_TRUE(FarAway(area->itemArrow()));
    d().advance(0.3);
    EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
    GameGlobals::isPlayAreaOpen = false;  // the level's end clears it

    // The next opening shows nothing of the lesson (the level started makes it the zoom
    // step's), and its touches reach the hub.
    area = OpenArea();
    EXPECT_FALSE(area->tutorialRunning());
    EXPECT_EQ(area->zoomHand()->getOpacity(), 255);
    d().advance(2.0);
    for (const eng::Sprite* s : {area->instruction(), area->itemArrow(), area->continueSign()})
        EXPECT_EQ(s->getOpacity(), 0);
    EnterDesign();
    EXPECT_TRUE(area->designMode());
    EXPECT_TRUE(area->itemNodes(2).marker->isVisible());
}

// The lesson's last words point at Play; a player who takes Design instead gets its layout
// clear of them.
TEST_F(TutorialTest, DesignAfterTheLessonLeavesItsLastBubbleBehind) {
    PlayArea_1* area = FirstOpening();
    ToThePricePanel();
    BuyTheFloor();
    d().advance(3.8);
    TapRoom({100, 100});
    ASSERT_EQ(area->instruction()->getPicture(), "LS_Instruction_5.png");
    ASSERT_FALSE(area->tutorialRunning());
    d().advance(0.6);
    Tap(area->designButton());
    d().advance(0.3);
    EXPECT_TRUE(area->designMode());
    EXPECT_TRUE(FarAway(area->instruction()));
    EXPECT_FALSE(area->designArrow()->isVisible());
}

TEST_F(TutorialTest, TooFewCoinsForTheFloorOpenTheShortagePopupAndTheLessonWaits) {
    Persist::WriteInt(Keys::Total_Coin, 599);
    Inventory::reloadAll();
    PlayArea_1* area = FirstOpening();
    ToThePricePanel();
    BuyTheFloor();
    d().advance(0.1);
    EXPECT_NE(driver->findOf<Not_Enough_Coins_Popup>(), nullptr);
    EXPECT_EQ(Int(Keys::Total_Coin), 599);
    EXPECT_FALSE(Bool(ItemDone(1)));
    EXPECT_FALSE(Bool(Keys::FirstTimeLSIndication));
    // The area rebuilt after the popup starts the lesson again, the floor's marker up.
    area = OpenArea();
    EXPECT_TRUE(area->tutorialRunning());
    EXPECT_TRUE(area->itemNodes(1).marker->isVisible());
}

// A game stopped after the lesson's purchase and before its last step: at once (the coins still
// flying) or once the floor shows. The next process opens a usable hub.
class TutorialStopTest : public TutorialTest, public ::testing::WithParamInterface<double> {};

TEST_P(TutorialStopTest, AStopAfterTheLessonsPurchaseOpensAUsableArea) {
    TempDir dir;
    Start({.storePath = dir.store()});
    FirstOpening();
    ToThePricePanel();
    BuyTheFloor();
    d().advance(GetParam());
    // The process ends here. A relaunch on the same store:
    Start({.storePath = dir.store()});
    EXPECT_TRUE(Bool(ItemDone(1)));
    EXPECT_EQ(Int(Keys::Total_Coin), 50);
    EXPECT_TRUE(Bool(Keys::FirstTimeLSIndication));
    PlayArea_1* area = OpenArea();
    EXPECT_FALSE(area->tutorialRunning());
    EXPECT_FALSE(GameGlobals::isPanelOpen);
    EXPECT_EQ(area->instruction()->getOpacity(), 0);
    EXPECT_TRUE(area->itemNodes(1).newPic->isVisible());
    // The hub takes its touches: the design layout offers the next flat.
    EnterDesign();
    EXPECT_TRUE(area->designMode());
    EXPECT_TRUE(area->itemNodes(2).marker->isVisible());
    Tap(area->itemNodes(2).marker);
    EXPECT_TRUE(area->itemNodes(2).price.panel->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Stops, TutorialStopTest, ::testing::Values(0.5, 3.0));

TEST_F(TutorialTest, AStoreWithTheFloorBoughtButTheLessonOpenCountsTheLessonDone) {
    // As a game stopped between the two writes left the store before they went together.
    Persist::WriteBool(ItemDone(1), true);
    Persist::WriteInt(Keys::Total_Coin, 50);
    Inventory::reloadAll();
    PlayArea_1* area = OpenArea();
    EXPECT_TRUE(d().logContains("the first-run tutorial counts as done"));
    EXPECT_TRUE(Bool(Keys::FirstTimeLSIndication));
    EXPECT_TRUE(Bool(ItemDone(1)));
    EXPECT_EQ(Int(Keys::Total_Coin), 50);
    EXPECT_FALSE(area->tutorialRunning());
    EXPECT_EQ(area->instruction()->getOpacity(), 0);
    Tap(area->playButton());
    d().advance(0.3);
    EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
}

// A flat counter edited ahead of the unbought floor: the lesson still shows the floor's marker,
// and the floor is bought through it, whatever the counter said.
class TutorialCounterTest : public TutorialTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialCounterTest, ACounterAheadOfTheFloorIsCountedAgainAndTheLessonGoesOn) {
    Persist::WriteInt(Keys::FlatDoneCNT, GetParam());
    PlayArea_1* area = FirstOpening();
    EXPECT_TRUE(d().logContains("counting the flats again"));
    EXPECT_EQ(Int(Keys::FlatDoneCNT), 0);
    EXPECT_EQ(Int(Keys::MS_LevelOpen), 1) << "no area is done";
    EXPECT_TRUE(area->tutorialRunning());
    EXPECT_TRUE(area->itemNodes(1).marker->isVisible());
    ToThePricePanel();
    EXPECT_TRUE(area->itemNodes(1).price.panel->isVisible());
    BuyTheFloor();
    EXPECT_TRUE(Bool(ItemDone(1)));
    EXPECT_TRUE(Bool(Keys::FirstTimeLSIndication));
    d().advance(3.8);
    TapRoom({100, 100});
    EXPECT_FALSE(area->tutorialRunning());
    Tap(area->playButton());
    d().advance(0.3);
    EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
}

// One flat ahead, several, all eight (the area would count as done) and beyond.
INSTANTIATE_TEST_SUITE_P(Counters, TutorialCounterTest, ::testing::Values(1, 3, 8, 99));

// After the first level the area shows the pinch-zoom hand in the design layout, once.
TEST_F(AreaTest, TheFirstOpeningAfterTheFirstLevelShowsTheZoomHand) {
    Persist::WriteInt(Keys::PAFirstTimeOpen, 0);
    PlayArea_1* area = OpenArea();
    Tap(area->playButton());
    d().advance(0.3);
    ASSERT_EQ(driver->sceneName(), "Tile_PlayArea");
    EXPECT_EQ(Int(Keys::PAFirstTimeOpen), 1);
    GameGlobals::isPlayAreaOpen = false;  // the level's end clears it

    d().run(PlayArea_1::createScene());
    area = Area();
    EXPECT_EQ(Int(Keys::PAFirstTimeOpen), 2);
    EXPECT_EQ(area->tutorialDim()->getOpacity(), 180);
    EXPECT_EQ(area->zoomHand()->getOpacity(), 255);
    d().advance(0.95);
    EXPECT_FALSE(GameGlobals::isPlayAreaPnlOpen);
    d().advance(0.1);
    EXPECT_TRUE(GameGlobals::isPlayAreaPnlOpen);  // the design layout, with its pinch zoom

    // The first touch puts the hand away and brings the hub back a second later.
    d().advance(0.2);
    TapRoom({100, 100});
    EXPECT_EQ(area->tutorialDim()->getOpacity(), 0);
    EXPECT_EQ(area->zoomHand()->getOpacity(), 0);
    EXPECT_EQ(Int(Keys::PAFirstTimeOpen), 3);
    d().advance(1.05);
    EXPECT_FALSE(GameGlobals::isPlayAreaPnlOpen);

    // Once only.
    area = OpenArea();
    EXPECT_EQ(area->zoomHand()->getOpacity(), 0);
    EXPECT_EQ(Int(Keys::PAFirstTimeOpen), 3);
}

// The design arrow at opening: level 3 with 600 coins or more.
struct ArrowCase {
    const char* name;
    int level;
    int coins;
    bool shown;
};

class DesignArrowTest : public AreaTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(DesignArrowTest, PointsAtTheDesignButtonAtLevelThreeWithEnoughCoins) {
    const ArrowCase& c = GetParam();
    Persist::WriteInt(Keys::Level_Open, c.level);
    Persist::WriteInt(Keys::Total_Coin, c.coins);
    Inventory::reloadAll();
    // At every opening at that level.
    for (int opening = 0; opening < 2; ++opening) {
        PlayArea_1* area = OpenArea();
        const eng::Sprite* arrow = area->designArrow();
        const eng::Vec2 overDesign = area->designButton()->getPosition() + eng::Vec2{0, 50};
        if (!c.shown) {
            EXPECT_TRUE(FarAway(arrow));
            continue;
        }
        // It hops up to 20 units over its place.
        EXPECT_NEAR(arrow->getPositionX(), overDesign.x, 0.5f);
        EXPECT_GE(arrow->getPositionY(), overDesign.y - 0.5f);
        EXPECT_LE(arrow->getPositionY(), overDesign.y + 20.5f);
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_EQ(arrow->getOpacity(), 255);
        // The design button puts it away.
        EnterDesign();
        EXPECT_FALSE(arrow->isVisible());
        EXPECT_EQ(arrow->getOpacity(), 0);
        EXPECT_TRUE(FarAway(arrow));
    }
}

INSTANTIATE_TEST_SUITE_P(Openings, DesignArrowTest,
                         ::testing::Values(ArrowCase{"Level3With599", 3, 599, false},
                                           ArrowCase{"Level3With600", 3, 600, true},
                                           ArrowCase{"Level3With5000", 3, 5000, true},
                                           ArrowCase{"Level2With600", 2, 600, false},
                                           ArrowCase{"Level4With600", 4, 600, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
