// The hub's hit chain, through taps at design points: play, home, design and its way back,
// settings, lives, theme, mini game and the event buttons, the input gating of the opening,
// and the gate that keeps the area still while a level or reward screen lies over it.
#include <string>

#include "areas_test_support.h"
#include "engine/services/Audio.h"
#include "game/areas/Scroll_Scale.h"
#include "game/chooser/Theme_Selection.h"
#include "game/events/Halloween_Popup.h"
#include "game/events/Sequence_Popup.h"
#include "game/events/Spin_Screen.h"
#include "game/frame/Setting_Popup.h"
#include "game/outcome/Not_Enough_Coins_Popup.h"
#include "game/outcome/Refil_Life_Popup.h"

namespace {

using areas_test::AreaTest;

// Reads a running play count, not the sound of the last press, so a caller's expected number must
// include the presses made on the way. The marker test expects 2 for this reason: one for entering
// the design layout and one for the marker.
int TapSounds() {
    return eng::Audio::instance().playCount("tap button.mp3");
}

TEST_F(AreaTest, PlayStartsTheStoredLevel) {
    Persist::WriteInt(Keys::Level_Open, 4);
    PlayArea_1* area = OpenArea();
    GameGlobals::SelectedPlayArea = 99;  // whatever was left over
    Tap(area->playButton());
    d().advance(0.3);
    EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
    // 99 was put in after the area opened, so a 4 here can come only from the press itself.
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 4);
    EXPECT_EQ(TapSounds(), 1);
}

// The first tap lands at 0.5 s and the scene is checked at 0.8 s. The second lands at 1.1 s and
// gets the same 0.3 s to take effect, so the unchanged scene after the first means a swallowed
// press, not a slow scene change.
TEST_F(AreaTest, NoInputReachesTheAreaInItsFirstSecond) {
    OpenArea(0.5);
    Tap(Area()->playButton());
    d().advance(0.3);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    d().advance(0.3);  // 1.1 s
    Tap(Area()->playButton());
    d().advance(0.3);
    EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
}

TEST_F(AreaTest, PlayWithoutLivesOpensTheRefillPopupNotALevel) {
    PlayArea_1* area = OpenArea();
    Inventory::store(Inventory::Total_Life, 0);
    // The popup shows the countdown's time left (at 0:00 it would close by itself).
    GameGlobals::MGTimeMinutes = 20;
    Tap(area->playButton());
    d().advance(0.3);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    auto* popup = d().findOf<Refil_Life_Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), area);
    // Closed again, the area is usable.
    d().advance(3.5);
    // Looked up afresh because 3.5 s have passed: a popup that had closed by itself stops the test
    // here, before an old pointer is used for its close button.
    popup = d().findOf<Refil_Life_Popup>();
    ASSERT_NE(popup, nullptr);
    d().tapNode(popup->closeButton());
    d().advance(0.5);
    EXPECT_EQ(d().findOf<Refil_Life_Popup>(), nullptr);
    // The design button serves as a probe: its press getting through shows that the closed popup
    // no longer holds the area's input.
    Tap(area->designButton());
    d().advance(0.3);
    EXPECT_TRUE(area->designMode());
}

TEST_F(AreaTest, HomeOpensTheChooserAndTheHomeButtonRestsSmaller) {
    PlayArea_1* area = OpenArea();
    Tap(area->homeButton());
    // A single step shows the press before the scene changes. After the next 0.3 s the chooser has
    // replaced the area, so the button must be read first.
    d().step();
    EXPECT_LT(area->homeButton()->getScale(), 0.85f);
    d().advance(0.3);
    EXPECT_EQ(driver->sceneName(), "Main_LevelScreen");
}

TEST_F(AreaTest, SettingsOpensItsPopupWithoutATapSound) {
    PlayArea_1* area = OpenArea();
    Tap(area->settingsButton());
    d().advance(0.3);
    EXPECT_NE(d().findOf<Setting_Popup>(), nullptr);
    // Zero says something only because the popup was found just above: the tap did reach the
    // button, and it made no sound where the play button's press makes one.
    EXPECT_EQ(TapSounds(), 0);
}

TEST_F(AreaTest, ThemeOpensItsPopupOverTheArea) {
    // Level 4 is enough for the theme button to take a press; at level 3 it is kept transparent,
    // as TransparentButtonsTakeNoPress checks.
    Persist::WriteInt(Keys::Level_Open, 4);
    PlayArea_1* area = OpenArea();
    Tap(area->themeSprite(1));
    d().advance(0.3);
    Theme_Selection* popup = d().findOf<Theme_Selection>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), area);
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
}

TEST_F(AreaTest, TheLadderButtonsOpenTheirLaddersOverTheArea) {
    struct Case {
        const char* what;
        // Functions rather than node pointers, since the area and its popup don't exist yet when
        // the table is built and are made anew for each case.
        std::function<eng::Node*(PlayArea_1*)> button;
        std::function<eng::Node*()> popup;
    };
    const Case cases[] = {
        {"the box ladder", [](PlayArea_1* a) { return a->halloweenSprite(1); },
         [this]() -> eng::Node* { return d().findOf<Halloween_Popup>(); }},
        {"the claim ladder", [](PlayArea_1* a) { return a->carnivalSprite(1); },
         [this]() -> eng::Node* { return d().findOf<Sequence_Popup>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts the game again, so the stored values are written after this call and
        // before OpenArea, which builds the area from them.
        Start({});
        Persist::WriteInt(Keys::Level_Open, 20);
        // Keep the first opens of the events and today's daily reward out of the way.
        for (const char* k :
             {Keys::FirstTimeSpinOpen, Keys::FirstTimeHalloweenOpen, Keys::FirstTimeCarnivalOpen})
            Persist::WriteBool(k, true);
        Persist::WriteBool(Keys::DailyRewardFirstTime, true);
        Persist::WriteInt(Keys::DailyRewardDate, 10);
        PlayArea_1* area = OpenArea();
        Tap(c.button(area));
        d().advance(0.3);
        eng::Node* popup = c.popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getParent(), area);
        EXPECT_EQ(popup->getLocalZOrder(), kPopupDepth);
        // The ladder's own opening gives the input back.
        d().advance(1.0);
        // With the dispatcher left disabled no later touch would arrive, so a ladder that takes
        // the input away while it opens has to hand it back within this time.
        EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
        EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    }
}

TEST_F(AreaTest, TransparentButtonsTakeNoPress) {
    // Level 3: the theme button is kept transparent; a coin cooldown holds the mini game.
    Persist::WriteInt(Keys::Level_Open, 3);
    Persist::WriteInt("CoinDate", 10);
    Persist::WriteInt("CoinHours", 12);
    PlayArea_1* area = OpenArea();
    Tap(area->themeSprite(1));
    d().advance(0.3);
    EXPECT_EQ(d().findOf<Theme_Selection>(), nullptr);
    EXPECT_EQ(TapSounds(), 0);

    // The second half needs a run of its own: at level 20 the mini game button is the one under
    // test, and the cooldown is stored again before the area opens.
    Start({});
    Persist::WriteInt(Keys::Level_Open, 20);
    Persist::WriteInt("CoinDate", 10);
    Persist::WriteInt("CoinHours", 12);
    area = OpenArea();
    // One below the full 255: the sprite looks solid to the eye, yet the tap that follows must not
    // start the mini game. An opacity rounded up to 255 would lose that difference.
    EXPECT_EQ(area->challengeSprite(1)->getOpacity(), 254);
    Tap(area->challengeSprite(1));
    d().advance(0.3);
    EXPECT_FALSE(d().logContains("the mini game"));
}

TEST_F(AreaTest, DesignShowsTheFlatsMarkersAndDesignBackRebuildsTheArea) {
    PlayArea_1* area = OpenArea();
    EXPECT_FALSE(GameGlobals::isPlayAreaPnlOpen);
    EnterDesign();
    d().advance(0.5);
    EXPECT_TRUE(area->designMode());
    EXPECT_TRUE(GameGlobals::isPlayAreaPnlOpen);
    // With nothing renovated, item 1 has its marker and item 2 has none. Once item 1 is stored as
    // done, items 2 and 4 show theirs, which the price panel test further down relies on.
    EXPECT_TRUE(area->itemNodes(1).marker->isVisible());
    EXPECT_FALSE(area->itemNodes(2).marker->isVisible());
    // The hub slid away, the way back slid in.
    EXPECT_LT(area->playButton()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(area->designBackButton()->getPositionY(), 50);
    Tap(area->designBackButton());
    d().advance(0.3);
    PlayArea_1* rebuilt = Area();
    ASSERT_NE(rebuilt, nullptr);
    // The way back makes a new area instead of sliding the old one back, so node pointers taken
    // from the old area must not be used after this point.
    EXPECT_NE(rebuilt, area);
    EXPECT_FALSE(rebuilt->designMode());
}

TEST_F(AreaTest, AMarkerOpensItsPricePanelWithThePrice) {
    PlayArea_1* area = OpenArea();
    EnterDesign();
    const ItemNodes& floor = area->itemNodes(1);
    Tap(floor.marker);
    EXPECT_FALSE(floor.marker->isVisible());
    EXPECT_TRUE(floor.price.panel->isVisible());
    EXPECT_EQ(floor.price.price->getString(), "600");
    EXPECT_TRUE(GameGlobals::isPanelOpen);
    EXPECT_TRUE(area->pricePanelShown());
    EXPECT_EQ(TapSounds(), 2);  // the design button and the marker
    // While a panel is open the settings button does not react.
    Tap(area->settingsButton());
    d().advance(0.3);
    EXPECT_EQ(d().findOf<Setting_Popup>(), nullptr);
}

// The flag is set by hand, with no level or reward really on top, so the gate alone is tested. The
// marker is tapped again once the flag is cleared, and its panel then opens: the earlier tap was
// well aimed and the flag is what stopped it.
TEST_F(AreaTest, NothingOnTheAreaReactsWhileALevelOrRewardLiesOverIt) {
    PlayArea_1* area = OpenArea();
    EnterDesign();
    GameGlobals::isPlayAreaOpen = true;
    Tap(area->itemNodes(1).marker);
    Tap(area->designBackButton());
    d().advance(0.3);
    EXPECT_FALSE(area->itemNodes(1).price.panel->isVisible());
    EXPECT_EQ(Area(), area);
    GameGlobals::isPlayAreaOpen = false;
    Tap(area->itemNodes(1).marker);
    EXPECT_TRUE(area->itemNodes(1).price.panel->isVisible());
}

TEST_F(AreaTest, LayoutsMoveTheHubOutAndBackIn) {
    PlayArea_1* area = OpenArea();
    struct Spot {
        const char* name;
        eng::Node* node;
        eng::Vec2 hub, design;
    };
    // Positions are in design points. Most of the hub slides 300 vertically (play 50 to -250,
    // settings 603 to 903), but home moves 294, from 55 to -239. Theme and challenge leave
    // sideways by 250, and challenge also rises from 265 to 498. The coin panel stays where it is
    // in both layouts.
    const Spot spots[] = {
        {"play", area->playButton(), {1000, 50}, {1000, -250}},
        {"design", area->designButton(), {740, 50}, {740, -250}},
        {"design back", area->designBackButton(), {50, -250}, {50, 50}},
        {"settings", area->settingsButton(), {1099, 603}, {1099, 903}},
        {"home", area->homeButton(), {57, 55}, {57, -239}},
        {"lives", area->lifePanel(), {90, 603}, {90, 903}},
        {"diamonds", area->diamondPanel(), {290, 603}, {290, 903}},
        {"coins", area->coinPanel(), {974, 603}, {974, 603}},
        {"theme", area->themeSprite(2), {58, 515}, {-192, 515}},
        {"challenge", area->challengeSprite(3), {1080, 265}, {1330, 498}},
    };
    auto expectAt = [&](bool design) {
        for (const Spot& s : spots) {
            SCOPED_TRACE(std::string(s.name) + (design ? " (design)" : " (hub)"));
            const eng::Vec2 want = design ? s.design : s.hub;
            EXPECT_NEAR(s.node->getPositionX(), want.x, 0.01f);
            EXPECT_NEAR(s.node->getPositionY(), want.y, 0.01f);
        }
    };
    expectAt(false);
    EnterDesign();
    d().advance(0.5);
    expectAt(true);
}

TEST_F(AreaTest, ALongPressOpensNothingOnAnUnrenovatedItem) {
    PlayArea_1* area = OpenArea();
    EnterDesign();
    // The point is given in the room's own coordinates and converted after the design layout is
    // entered, so it follows wherever the room stands at that moment.
    const eng::Vec2 bed = area->room()->convertToWorldSpace({568, 327});
    d().touchDown(bed);
    // The wait begins even though item 5 isn't renovated; the log line shows the touch did hit it.
    // The refusal therefore shows only after the full second, which is why the touch is held for
    // 1.1 s before the log is checked.
    EXPECT_TRUE(area->longPressPending());
    EXPECT_TRUE(d().logContains("intersect:5"));
    d().advance(1.1);
    d().touchUp(bed);
    EXPECT_FALSE(d().logContains("design chooser for item 5"));
}

TEST_F(AreaTest, ALongPressOnARenovatedItemOpensItsDesignsAfterOneSecond) {
    Persist::WriteBool(ItemDone(5), true);
    PlayArea_1* area = OpenArea();
    EnterDesign();
    const eng::Vec2 bed = area->room()->convertToWorldSpace({568, 327});
    // Lifted after 0.9 s: cancelled.
    d().touchDown(bed);
    d().advance(0.9);
    d().touchUp(bed);
    // Brings the time since the touch to 1.4 s, past the one-second mark, so a wait that the lift
    // had failed to cancel would have opened the designs by now.
    d().advance(0.5);
    EXPECT_FALSE(d().logContains("design chooser for item 5"));
    // Held for 1.1 s.
    d().touchDown(bed);
    d().advance(1.1);
    // Checked before the finger lifts: the chooser opens when the time is up, not on release.
    EXPECT_TRUE(d().logContains("design chooser for item 5"));
    EXPECT_EQ(area->longPressItem(), 5);
    d().touchUp(bed);
}

}  // namespace

namespace {

using areas_test::AreaTest;

TEST_F(AreaTest, ThePricePanelTakesTheTapBeforeAMarkerUnderIt) {
    Persist::WriteBool(ItemDone(1), true);
    PlayArea_1* area = OpenArea();
    EnterDesign();
    Tap(area->itemNodes(2).marker);
    ASSERT_TRUE(area->itemNodes(2).price.panel->isVisible());
    // A point on item 2's price panel that item 4's marker covers too.
    const eng::Vec2 both{640, 420};
    // These three checks guard the setup. If the panel or the marker moves so that they no longer
    // share this point, the test stops here instead of passing without having tried which of the
    // two goes first.
    ASSERT_TRUE(area->itemNodes(2).price.panel->getBoundingBox().containsPoint(both));
    ASSERT_TRUE(area->itemNodes(4).marker->isVisible());
    ASSERT_TRUE(area->itemNodes(4).marker->getBoundingBox().containsPoint(both));
    TapRoom(both);
    // The tap on the panel buys item 2 at once, and the coins drop to 50. Item 4's panel staying
    // shut shows that the same touch was not also passed on to the marker.
    EXPECT_TRUE(Bool(ItemDone(2)));
    EXPECT_EQ(Int(Keys::Total_Coin), 50);
    EXPECT_FALSE(area->itemNodes(4).price.panel->isVisible());
}

TEST_F(AreaTest, WhileTheSecondHintIsUpATouchOnlyClosesIt) {
    // True means the hint is still due, the opposite of keys such as FirstTimeSpinOpen, where true
    // keeps the first open away. The first touch clears it and is used up by that, with no sound
    // and no level; the same tap repeated then starts the level.
    Persist::WriteBool(Keys::FirstTimeLSIndication2, true);
    PlayArea_1* area = OpenArea();
    Tap(area->playButton());
    d().advance(0.3);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    EXPECT_EQ(TapSounds(), 0);
    EXPECT_FALSE(Bool(Keys::FirstTimeLSIndication2));
    Tap(area->playButton());
    d().advance(0.3);
    EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
}

// One touch does two things here: it moves the stored step from 2 to 3, which sets off the return
// to the hub, and it still presses the design button. The design layout is therefore entered first
// and left again by the delayed return.
TEST_F(AreaTest, TheFirstTouchAfterTheZoomStepBringsTheHubBackASecondLater) {
    Persist::WriteInt(Keys::PAFirstTimeOpen, 2);
    PlayArea_1* area = OpenArea();
    // The touch still reaches the hub buttons when it ends.
    EnterDesign();
    EXPECT_EQ(Int(Keys::PAFirstTimeOpen), 3);
    EXPECT_TRUE(area->designMode());
    d().advance(0.8);
    EXPECT_FALSE(area->designMode());
    EXPECT_FALSE(GameGlobals::isPlayAreaPnlOpen);
    // Only once.
    EnterDesign();
    // Longer than the 0.8 s after which the first return had happened, so still being in the
    // design layout shows that step 3 sets off no second one.
    d().advance(1.0);
    EXPECT_TRUE(area->designMode());
}

}  // namespace

namespace {

using areas_test::AreaTest;

// The button is built from several sprites, and a tap on sprite 1 animates the others. Sprites 2
// to 5 rest at 0.27 and shrink below 0.2, sprite 6 rests at 1.0 and dips below 0.95, and sprite 1
// keeps its size. The scales are read 0.1 s into the press and again at 0.3 s, when all are back
// at rest and the wheel is open.
TEST_F(AreaTest, TheSpinButtonPressesItsWheelAndItsTopPlate) {
    Persist::WriteInt(Keys::Level_Open, 20);
    Persist::WriteBool(Keys::FirstTimeSpinOpen, true);
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);  // today's daily reward is taken
    Persist::WriteInt(Keys::DailyRewardDate, 10);
    PlayArea_1* area = OpenArea();
    Tap(area->spinSprite(1));
    d().advance(0.1);
    EXPECT_LT(area->spinSprite(6)->getScale(), 0.95f);  // the plate on top
    EXPECT_FLOAT_EQ(area->spinSprite(1)->getScale(), 1.0f);
    for (int k = 2; k <= 5; ++k) EXPECT_LT(area->spinSprite(k)->getScale(), 0.2f) << k;
    d().advance(0.2);
    EXPECT_FLOAT_EQ(area->spinSprite(6)->getScale(), 1.0f);
    for (int k = 2; k <= 5; ++k) EXPECT_FLOAT_EQ(area->spinSprite(k)->getScale(), 0.27f) << k;
    // The wheel opens over the area.
    const Spin_Screen* wheel = d().findOf<Spin_Screen>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getParent(), area);
}

}  // namespace
