// Opening area 1: the room and its 22 items where they belong, the state the opening reloads
// and writes, the header's visibility by level, and bought items drawn bought.
#include <cmath>
#include <string>

#include "areas_test_support.h"
#include "engine/core/ProgressBar.h"
#include "engine/services/Clock.h"
#include "game/areas/AreaData.h"
#include "game/areas/Scroll_Scale.h"
#include "game/events/Spin_Screen.h"
#include "game/frame/GameApplication.h"
#include "game/frame/PersistedKeys.h"

namespace {

using areas_test::AreaTest;

// Takes the middle of the bounding box instead of the node's position, so the result does not
// depend on where the picture's anchor point lies.
eng::Vec2 Centre(const eng::Node* n) {
    const eng::Rect b = n->getBoundingBox();
    return {b.midX(), b.midY()};
}

// Each axis is checked on its own with a non-fatal check, so one bad coordinate does not hide the
// other. `what` names the node in the failure text, since one item goes through here several
// times.
void ExpectNear(eng::Vec2 got, eng::Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

// Checks a sample of the table in full, then the position of items 3 to 22 against the area's own
// descriptor. Nothing has been bought here, so the pictures, markers and panels must be in their
// first state.
TEST_F(AreaTest, EveryItemStandsOnItsPlaceWithItsPriceAndName) {
    PlayArea_1* area = OpenArea();
    ASSERT_NE(area, nullptr);
    // Fatal, because the loops below ask for items up to number 22.
    ASSERT_EQ(area->itemCount(), 22);
    const eng::Size room = area->room()->getContentSize();
    const eng::Vec2 roomCentre{room.width / 2, room.height / 2};
    struct Row {
        int n;
        // In the room's coordinates, the space in which the items' nodes are placed.
        eng::Vec2 centre;  // the picture's centre and the marker
        // Kept apart from the centre for item 19, whose panel stands 40 to the left of its
        // picture: 1258 - 40 = 1218. The panel's height is still the centre's.
        float panelX;      // where the price panel stands
        int z;
        int price;
        const char* name;
    };
    // A sample over the table: both full-room items, the three price steps, the offset panel,
    // the highest and lowest z.
    const Row rows[] = {
        {1, roomCentre, roomCentre.x, 0, 600, "Floor"},
        {2, roomCentre, roomCentre.x, 0, 600, "Underwater"},
        {3, {553, 249}, 553, 2, 600, "Carpet"},
        {6, {796, 464}, 796, 2, 900, "Painting"},
        {8, {1138, 341}, 1138, 2, 900, "Carpet"},
        {11, {601, 509}, 601, 1, 1200, "Mirror"},
        {12, {279, 361}, 279, 3, 1200, "Table Lamp"},
        {19, {1258, 372}, 1218, 3, 1200, "Flower Pot"},
        {22, {438, 196}, 438, 2, 1200, "Slipper"},
    };
    for (const Row& r : rows) {
        // Puts the item number into every failure in this pass, as the checks themselves do not
        // say which row they belong to.
        SCOPED_TRACE("item " + std::to_string(r.n));
        const ItemNodes& it = area->itemNodes(r.n);
        ExpectNear(Centre(it.oldPic), r.centre, "old picture");
        ExpectNear(Centre(it.newPic), r.centre, "new picture");
        ExpectNear(it.marker->getPosition(), r.centre, "marker");
        ExpectNear(it.price.panel->getPosition(), {r.panelX, r.centre.y}, "price panel");
        EXPECT_EQ(it.oldPic->getLocalZOrder(), r.z);
        // The item's price is carried in the tag of its old picture, so the tag has to match the
        // price column even though the label still reads "x500".
        EXPECT_EQ(it.oldPic->getTag(), r.price);
        EXPECT_EQ(it.price.name->getString(), r.name);
        EXPECT_EQ(it.price.price->getString(), "x500");  // until the panel is first shown
        EXPECT_TRUE(it.oldPic->isVisible());
        EXPECT_FALSE(it.newPic->isVisible());
        EXPECT_FALSE(it.marker->isVisible());
        EXPECT_FALSE(it.price.panel->isVisible());
        EXPECT_EQ(it.oldPic->getPicture(), "PA1_Item_" + std::to_string(r.n) + "_0.png");
    }
    // Every placed item's picture is centred on its position, whatever its height.
    for (int n = 3; n <= 22; ++n) {
        SCOPED_TRACE("item " + std::to_string(n));
        // The expected place comes from the descriptor here, not from numbers in the test, so this
        // catches a picture drawn off its table position. Items 1 and 2 are left out because they
        // take the room's centre, checked above.
        ExpectNear(Centre(area->itemNodes(n).oldPic), Area1Descriptor().item(n).pos, "centre");
    }
    // The room sits centred on the screen, the pan layer pinned at scale 1.
    ExpectNear(area->room()->convertToWorldSpace(roomCentre), {568, 320}, "room centre");
    EXPECT_EQ(GameGlobals::pzLayer2, area->panLayer());
    EXPECT_FLOAT_EQ(GameGlobals::_scaleCommon, 1.0f);
}

// The stored values differ from what a fresh state would show, so each check proves that the
// opening read the store. The missing refill stamp then makes it raise the lives from 2 to 5.
TEST_F(AreaTest, OpeningReloadsStateAndRefillsLivesOnItsFirstVisit) {
    Persist::WriteInt(Keys::Level_Open, 7);
    Persist::WriteInt(Keys::Total_Coin, 1234);
    Persist::WriteInt(Keys::Total_Life, 2);
    Persist::WriteInt(Keys::SelectedTheme, 3);
    // Cleared so that the 1234 expected below can come from the store alone and not from a value
    // left in the global.
    GameGlobals::Total_Coin = 0;
    PlayArea_1* area = OpenArea();
    EXPECT_EQ(GameGlobals::SelectedLevelScreen, 1);
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 7);
    EXPECT_EQ(GameGlobals::SelectedTheme, 3);
    EXPECT_EQ(GameGlobals::Total_Coin, 1234);
    EXPECT_EQ(area->coinLabel()->getString(), "1234");
    // The label pads the level to two digits, so 7 reads "07".
    EXPECT_EQ(area->levelLabel()->getString(), "07");
    // No life refill stamp yet: the lives come back and the stamp is written now.
    EXPECT_EQ(Int(Keys::Total_Life), 5);
    EXPECT_EQ(area->lifeLabel()->getString(), "Full");
    // The new stamp is the driver's own time, day 10 at 12:00, which the later tests count back
    // from.
    EXPECT_EQ(Int("LifeGameDate"), 10);
    EXPECT_EQ(Int("LifeGameHours"), 12);
    EXPECT_EQ(th->count("MultitouchEnable"), 1);
}

TEST_F(AreaTest, LivesStayWhenTheLastNoticedLossIsUnderThirtyMinutesOld) {
    // Stamped 1799 s before the driver's start time (12:00:00).
    Persist::WriteInt("LifeGameDate", 10);
    // 11:30:01 to 12:00:00 is 1799 s, one second short of the 1800 s after which the refill is
    // due.
    Persist::WriteInt("LifeGameHours", 11);
    Persist::WriteInt("LifeGameMinutes", 30);
    Persist::WriteInt("LifeGameSeconds", 1);
    Persist::WriteInt(Keys::Total_Life, 3);
    PlayArea_1* area = OpenArea();
    EXPECT_EQ(Int(Keys::Total_Life), 3);
    EXPECT_EQ(area->lifeLabel()->getString(), "03");
    // An unchanged 30 shows that the stamp was left alone. A renewal at 12:00 would have stored 0
    // minutes.
    EXPECT_EQ(Int("LifeGameMinutes"), 30);
}

TEST_F(AreaTest, TheOutOfLivesCountdownRunsOnTheLifePanelAndGivesFiveLives) {
    // Out of lives 100 s ago; the area's own refill is not due.
    Persist::WriteInt(Keys::Total_Life, 0);
    // The two prefixes are separate stamps with the same four parts: "Game" drives the
    // out-of-lives countdown and "LifeGame" the area's refill. Both are set to 11:58:20, which
    // leaves 1800 - 100 = 1700 s, or 28:20.
    for (const char* p : {"Game", "LifeGame"}) {
        Persist::WriteInt(std::string(p) + "Date", 10);
        Persist::WriteInt(std::string(p) + "Hours", 11);
        Persist::WriteInt(std::string(p) + "Minutes", 58);
        Persist::WriteInt(std::string(p) + "Seconds", 20);
    }
    // A short settle, so that the label has ticked just once when it is read.
    PlayArea_1* area = OpenArea(0.05);
    // 28:20 left, and the opening's own tick.
    EXPECT_EQ(area->lifeLabel()->getString(), "28:19");
    d().advance(1.0);
    EXPECT_EQ(area->lifeLabel()->getString(), "28:18");
    // More than the 28:18 (1698 s) still on the label, so the countdown runs out within this
    // advance.
    d().advance(1700.0);
    EXPECT_EQ(Int(Keys::Total_Life), 5);
    EXPECT_EQ(GameGlobals::Total_Life, 5);
    EXPECT_EQ(area->lifeLabel()->getString(), "Full");
    // A date of 0 means that no countdown is running. It must be cleared along with the refill, or
    // the next opening would find an old stamp.
    EXPECT_EQ(Int("GameDate"), 0);
}

// Back from the background (no frames ran, the clock went on 300 s) the area's countdowns show
// what their stamps say: the life countdown and the mini game's cooldown alike.
TEST_F(AreaTest, CountdownsFollowTheirStampsAfterTheBackground) {
    Persist::WriteInt(Keys::Total_Life, 0);
    // A level at which the mini game's button is open, so that its cooldown can be read from the
    // stage label.
    Persist::WriteInt(Keys::Level_Open, 20);
    for (const char* p : {"Game", "LifeGame"}) {
        Persist::WriteInt(std::string(p) + "Date", 10);
        Persist::WriteInt(std::string(p) + "Hours", 11);
        Persist::WriteInt(std::string(p) + "Minutes", 58);
        Persist::WriteInt(std::string(p) + "Seconds", 20);
    }
    // Minutes and seconds are left unset and count as 0, so the stamp is 12:00:00, the start time.
    // The full ten minutes remain and the first tick shows 09:59.
    Persist::WriteInt("CoinDate", 10);
    Persist::WriteInt("CoinHours", 12);
    PlayArea_1* area = OpenArea(0.05);
    // Fatal, because the values after the return make sense only when measured from these two.
    ASSERT_EQ(area->lifeLabel()->getString(), "28:19");
    ASSERT_EQ(area->stageLabel()->getString(), "09:59");
    GameApplication* app = GameApplication::startHook();
    app->applicationDidEnterBackground();
    d().advance(0.5);
    // Moves the clock without running frames. A countdown that merely subtracted its ticks would
    // miss these 300 s.
    eng::Clock::advance(300);
    app->applicationWillEnterForeground();
    d().step();
    // One frame after the return both labels have dropped by exactly five minutes: 28:19 to 23:19
    // and 09:59 to 04:59.
    EXPECT_EQ(area->lifeLabel()->getString(), "23:19");
    EXPECT_EQ(area->stageLabel()->getString(), "04:59");
}

// The loss is made while the area is open: the store gets the new count and the flag tells the
// area to look. The area then has to lower the flag, redraw the label and renew the stamp.
TEST_F(AreaTest, ALostLifeIsNoticedWithinHalfASecondAndRestampsTheRefill) {
    Persist::WriteInt(Keys::Total_Life, 5);
    PlayArea_1* area = OpenArea(0.05);
    // Written after the opening, because the opening writes this stamp itself when none is stored
    // and would replace the 3.
    Persist::WriteInt("LifeGameHours", 3);  // so the renewal shows
    Inventory::store(Inventory::Total_Life, 4);
    GameGlobals::isLifeLose = true;
    d().advance(0.5);
    EXPECT_FALSE(GameGlobals::isLifeLose);
    EXPECT_EQ(area->lifeLabel()->getString(), "04");
    EXPECT_EQ(Int("LifeGameHours"), 12);
}

// The rows sit around the levels where buttons appear. The news mark is expected at level 4 but
// not at 15, so it does not simply stay on once reached as the other buttons do.
TEST_F(AreaTest, HeaderButtonsShowByLevel) {
    struct Case {
        int level;
        bool theme, news, challenge, spin, halloween, carnival;
        const char* label;
    };
    const Case cases[] = {
        {1, false, false, false, false, false, false, "01"},
        {3, false, false, false, false, false, false, "03"},
        {4, true, true, false, false, false, false, "04"},
        {15, true, false, false, true, true, false, "15"},
        {16, true, false, true, true, true, false, "16"},
        {18, true, false, true, true, true, true, "18"},
        {120, true, false, true, true, true, true, "120"},
        // Hand-edited levels: below 1 the area shows level 1, which is what the button plays.
        {0, false, false, false, false, false, false, "01"},
        {-7, false, false, false, false, false, false, "01"},
        {2147483647, true, false, true, true, true, true, "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Starts afresh for each row, so that keys written by the opening of one level, such as
        // the wheel's first open, do not reach the next.
        Start({});
        Persist::WriteInt(Keys::Level_Open, c.level);
        PlayArea_1* area = OpenArea();
        // Full opacity is what marks this button as open. Comparing the two booleans checks both
        // the shown and the hidden case in one line.
        EXPECT_EQ(area->themeSprite(1)->getOpacity() == 255, c.theme);
        // The count is tested first, so the first child is not read when the sprite has no
        // children.
        EXPECT_EQ(area->themeSprite(4)->getChildrenCount() == 2 &&
                      area->themeSprite(4)->getChildren()[0]->isVisible(),
                  c.news);
        EXPECT_EQ(area->challengeSprite(1)->getOpacity() == 255, c.challenge);
        EXPECT_EQ(area->spinSprite(1)->isVisible(), c.spin);
        EXPECT_EQ(area->halloweenSprite(1)->isVisible(), c.halloween);
        EXPECT_EQ(area->carnivalSprite(1)->isVisible(), c.carnival);
        // Two digits are a minimum width: 120 and 2147483647 come out whole, while 0 and -7 are
        // both shown as "01".
        EXPECT_EQ(area->levelLabel()->getString(), c.label);
        // The daily bonus never shows on the area.
        EXPECT_EQ(area->bonusSprite(1)->getOpacity(), 0);
    }
}

// Three openings: level 13 for the first time puts up the wheel, level 13 with the flag already
// stored does not, and level 20 with a used-up ladder hides that one button.
TEST_F(AreaTest, EventButtonsOpenOnceAtTheirLevelAndTheLadderHidesWhenUsedUp) {
    Persist::WriteInt(Keys::Level_Open, 13);
    OpenArea();
    EXPECT_TRUE(Bool(Keys::FirstTimeSpinOpen));
    const Spin_Screen* wheel = d().findOf<Spin_Screen>();
    ASSERT_NE(wheel, nullptr);
    // The wheel is a child of the area, not a scene of its own, and its z of 1000 puts it above
    // the markers and price panels at 10.
    EXPECT_EQ(wheel->getParent(), Area());
    EXPECT_EQ(wheel->getLocalZOrder(), 1000);
    EXPECT_EQ(Area()->spinLabel()->getString(), "Spin");

    // A later opening at the same level shows only the button.
    Start({});
    Persist::WriteInt(Keys::Level_Open, 13);
    Persist::WriteBool(Keys::FirstTimeSpinOpen, true);
    OpenArea();
    EXPECT_EQ(d().findOf<Spin_Screen>(), nullptr);
    EXPECT_TRUE(Area()->spinSprite(1)->isVisible());

    Start({});
    Persist::WriteInt(Keys::Level_Open, 20);
    // At 5 the ladder is used up, so its button stays hidden although the level is high enough.
    // The carnival button is checked to show that the others are not affected.
    Persist::WriteInt(Keys::SelectedHalloween, 5);
    OpenArea();
    EXPECT_FALSE(Area()->halloweenSprite(1)->isVisible());
    EXPECT_TRUE(Area()->carnivalSprite(1)->isVisible());
}

// The label has two uses: progress through the stages, and the time left while the cooldown runs.
// When the cooldown ends it must go back to progress.
TEST_F(AreaTest, TheStageLabelFollowsTheMiniGameAndItsCooldown) {
    Persist::WriteInt(Keys::Level_Open, 20);
    Persist::WriteInt(Keys::MG_Level_Open, 2);
    PlayArea_1* area = OpenArea();
    // The stored number is the open stage, so 2 means that one stage is finished.
    EXPECT_EQ(area->stageLabel()->getString(), "1/2");
    EXPECT_TRUE(area->challengeSprite(6)->isVisible());
    EXPECT_FALSE(area->challengeSprite(7)->isVisible());

    // A stage finished just now: ten minutes of cooldown, the button does not take presses.
    Start({});
    Persist::WriteInt(Keys::Level_Open, 20);
    Persist::WriteInt("CoinDate", 10);
    Persist::WriteInt("CoinHours", 12);
    area = OpenArea(0.05);
    EXPECT_EQ(area->stageLabel()->getString(), "09:59");
    // The opacity doubles as the button's state: 254 looks the same as 255 to a player but marks
    // it as not taking presses.
    EXPECT_EQ(area->challengeSprite(1)->getOpacity(), 254);
    d().advance(600.0);
    EXPECT_EQ(area->challengeSprite(1)->getOpacity(), 255);
    // The expired stamp is cleared, so the cooldown does not start again at the next opening.
    EXPECT_EQ(Int("CoinDate"), 0);
    EXPECT_EQ(area->stageLabel()->getString(), "0/2");
}

// Item 5 is bought with design 2, item 2 is bought with no stored design, item 9 has a design
// number that does not exist, and item 4 is untouched. Each takes a different path through the
// drawing.
TEST_F(AreaTest, BoughtItemsAreDrawnBoughtInTheirStoredDesign) {
    Persist::WriteBool(ItemDone(5), true);
    Persist::WriteInt(Persist::Key(Keys::Selected_Item, 5), 2);
    Persist::WriteBool(ItemDone(2), true);
    Persist::WriteInt(Persist::Key(Keys::Selected_Item, 9), 7);  // hand-edited: no such design
    PlayArea_1* area = OpenArea();
    const ItemNodes& bed = area->itemNodes(5);
    // The old picture of a bought item is hidden by its opacity, so a check of isVisible would not
    // show the difference.
    EXPECT_EQ(bed.oldPic->getOpacity(), 0);
    EXPECT_TRUE(bed.newPic->isVisible());
    EXPECT_EQ(bed.newPic->getPicture(), "PA1_Item_5_2.png");
    // The unknown design 7 falls back to design 1, and the log line checked next reports the
    // stored value.
    EXPECT_EQ(area->itemNodes(9).newPic->getPicture(), "PA1_Item_9_1.png");
    EXPECT_TRUE(d().logContains("stored design 7 of item 9"));
    // Item 2 done: the water is clean.
    for (int k = 1; k <= 7; ++k) {
        EXPECT_TRUE(area->fish(k)->isVisible());
        EXPECT_FALSE(area->dirt(k)->isVisible());
    }
    // Guards against the purchases of items 2 and 5 showing on a neighbour that was not bought.
    EXPECT_FALSE(area->itemNodes(4).newPic->isVisible());
}

TEST_F(AreaTest, TheGiftBarShowsTheStepBeforeTheCurrentOneOutOfView) {
    Persist::WriteInt(Keys::PA1_UpgradeCNT, 3);
    PlayArea_1* area = OpenArea(2.0);
    EXPECT_EQ(area->giftCount(), 3);
    EXPECT_FLOAT_EQ(area->giftBar().fill->getPercentage(), 33.f);
    // 603 is the bar's place in view. With 150 added it stands at 753, above the top of the
    // 640-high frame.
    EXPECT_FLOAT_EQ(area->giftBar().background->getPositionY(), 603 + 150);
}

}  // namespace

namespace {

using areas_test::AreaTest;

// The full table, where the first test takes a sample. It also covers the z order of new pictures,
// markers and panels, and the icon of each price panel.
TEST_F(AreaTest, AllTwentyTwoItemsStandWhereTheRoomPlanPutsThem) {
    // Before the markers' first hop (each waits at least a second).
    PlayArea_1* area = OpenArea(0.5);
    ASSERT_EQ(area->itemCount(), 22);
    const eng::Size room = area->room()->getContentSize();
    const eng::Vec2 c{room.width / 2, room.height / 2};
    struct Row {
        int n;
        eng::Vec2 pos;
        int z;
        int price;
        const char* name;
        // Rows that leave this out get 0, which puts the panel on the item's centre. Item 19 alone
        // sets it.
        float panelDx = 0;
    };
    const Row rows[] = {
        {1, c, 0, 600, "Floor"},
        {2, c, 0, 600, "Underwater"},
        {3, {553, 249}, 2, 600, "Carpet"},
        {4, {629, 426}, 2, 600, "Table"},
        {5, {568, 327}, 2, 600, "Bed"},
        {6, {796, 464}, 2, 900, "Painting"},
        {7, {292, 252}, 3, 900, "Side Table"},
        {8, {1138, 341}, 2, 900, "Carpet"},
        {9, {404, 569}, 2, 900, "Wall Decor"},
        {10, {1136, 408}, 3, 900, "Wing Chair"},
        {11, {601, 509}, 1, 1200, "Mirror"},
        {12, {279, 361}, 3, 1200, "Table Lamp"},
        {13, {328, 331}, 3, 1200, "Clock"},
        {14, {1026, 392}, 2, 1200, "Teapoy"},
        {15, {617, 571}, 3, 1200, "Wall Lamp"},
        {16, {709, 302}, 2, 1200, "Food Tray"},
        {17, {1022, 489}, 2, 1200, "Decor"},
        {18, {1164, 193}, 2, 1200, "Basket"},
        {19, {1258, 372}, 3, 1200, "Flower Pot", -40},
        {20, {242, 511}, 2, 1200, "Catcher"},
        {21, {982, 194}, 2, 1200, "Floor Object"},
        {22, {438, 196}, 2, 1200, "Slipper"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("item " + std::to_string(r.n));
        const ItemNodes& it = area->itemNodes(r.n);
        const std::string stem = "PA1_Item_" + std::to_string(r.n) + "_";
        EXPECT_EQ(it.oldPic->getPicture(), stem + "0.png");
        // With no design stored, the hidden new picture is already loaded with design 1.
        EXPECT_EQ(it.newPic->getPicture(), stem + "1.png");
        ExpectNear(Centre(it.oldPic), r.pos, "old picture");
        ExpectNear(Centre(it.newPic), r.pos, "new picture");
        EXPECT_EQ(it.oldPic->getLocalZOrder(), r.z);
        // Both pictures share one z, so buying an item does not change what it covers or what
        // covers it.
        EXPECT_EQ(it.newPic->getLocalZOrder(), r.z);
        EXPECT_EQ(it.oldPic->getTag(), r.price);
        EXPECT_EQ(it.price.name->getString(), r.name);
        ExpectNear(it.marker->getPosition(), r.pos, "marker");
        // Above the highest item z of 3, so no picture can cover a marker.
        EXPECT_EQ(it.marker->getLocalZOrder(), 10);
        ExpectNear(it.price.panel->getPosition(), {r.pos.x + r.panelDx, r.pos.y}, "price panel");
        EXPECT_EQ(it.price.panel->getLocalZOrder(), 10);
        EXPECT_EQ(it.price.icon->getPicture(), "PA1_Flat_Icon_" + std::to_string(r.n) + ".png");
    }
}

// Sets up a state in which every step listed below has something to write, then compares where the
// first write of each key falls in the store's log.
TEST_F(AreaTest, TheOpeningWritesItsKeysInTheOrderOfItsSteps) {
    // Level 13 on a new day, every stamp expired, the spin not opened yet.
    Persist::WriteInt(Keys::Level_Open, 13);
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);
    // The clock stands at day 10, so a stored 9 makes this opening the first of a new day.
    Persist::WriteInt(Keys::DailyRewardDate, 9);
    Persist::WriteInt(Keys::SelectedSequenceType, 2);
    // Drops the set-up's own writes. Otherwise SelectedSequenceType, written just above, would be
    // found at the front of the log and break the expected order.
    eng::SettingsStore::instance().clearLog();
    OpenArea();
    const auto writes = eng::SettingsStore::instance().writes();
    // Gives the index of the key's first write, so later writes of the same key do not matter.
    auto first = [&](const std::string& key) {
        for (size_t i = 0; i < writes.size(); ++i)
            if (writes[i].key == key) return static_cast<int>(i);
        // The failure has to be raised here, because -1 on the left of the comparison below would
        // pass as "earlier".
        ADD_FAILURE() << key << " was not written";
        return -1;
    };
    const char* order[] = {
        "SpinGameDate",       // 5: the spin cooldown is over
        "FirstTimeSpinOpen",  // 6: the wheel's first open
        "GameDate",           // 16: no out-of-lives countdown
        "CoinDate",           // 17: no coin cooldown
        "LifeGameDate",       // 20: the area's life refill
        "Total_Life",
        "SelectedHalloween",  // 21: the new day
        "SelectedSequenceNo", "SelectedSequenceType",
    };
    // Comparing neighbours is enough: if each key comes before the next, the whole list is in
    // order.
    for (size_t k = 1; k < std::size(order); ++k)
        EXPECT_LT(first(order[k - 1]), first(order[k])) << order[k - 1] << " before " << order[k];
    // The new day moves the sequence type on by one, from the stored 2 to 3.
    EXPECT_EQ(Int(Keys::SelectedSequenceType), 3);
}

}  // namespace
