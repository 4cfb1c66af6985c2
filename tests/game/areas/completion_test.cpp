// Flats and area completion in all three areas: the markers of the first flat with an item to
// restore, the counter that passes over finished flats, a hand-edited counter taken back into
// range, the area-done popup that opens the next area once and leads to the chooser; and the
// whole road from an empty store through the three areas, kept across a relaunch.
#include <climits>
#include <string>
#include <vector>

#include "engine/run/Director.h"
#include "game/areas/PlayArea_GiftOpen.h"
#include "game/chooser/Main_LevelScreen.h"
#include "game/frame/GameApplication.h"
#include "later_areas_support.h"

namespace {

using areas_test::LaterAreaTest;
using areas_test::TempDir;

std::string SceneNow() {
    eng::Scene* s = eng::Director::instance().getRunningScene();
    return s ? s->getName() : std::string();
}

int Popups(const eng::testing::Driver& d) {
    int n = 0;
    eng::testing::Driver::visit(d.scene(), [&](eng::Node* node) {
        if (dynamic_cast<PlayArea_Done_Popup*>(node)) ++n;
    });
    return n;
}

// The markers shown in area `a` (item numbers, ascending).
std::vector<int> Markers(const AreaScreen* a) {
    std::vector<int> shown;
    for (int n = 1; n <= a->itemCount(); ++n)
        if (a->itemNodes(n).marker->isVisible()) shown.push_back(n);
    return shown;
}

TEST_F(LaterAreaTest, TheDesignLayoutShowsTheFirstFlatWithAnItemToRestore) {
    struct Case {
        int area;
        int doneThrough;  // items 1 to this are bought
        int counter;      // stored before
        std::vector<int> markers;
        int counterAfter;
    };
    const Case cases[] = {
        {1, 0, 0, {1}, 0},           {1, 4, 1, {5, 6, 7}, 2},
        {2, 4, 0, {5, 6}, 2},  // one call passes over two finished flats
        {2, 5, 2, {6}, 2},     // a flat half done keeps its counter
        {2, 6, 2, {7, 8, 9, 10}, 3}, {2, 10, 3, {11, 12, 13}, 4},
        {3, 1, 0, {2, 3, 4}, 1},     {3, 22, 7, {23, 24}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("area " + std::to_string(c.area) + ", " + std::to_string(c.doneThrough) +
                     " items done");
        Start({});
        MarkDone(c.area, 1, c.doneThrough);
        Persist::WriteInt(Data(c.area).flatCounterKey, c.counter);
        AreaScreen* area = Open(c.area);
        EXPECT_TRUE(Markers(area).empty());  // nothing before the design layout
        Tap(area->designButton());
        d().advance(0.3);
        EXPECT_EQ(Markers(area), c.markers);
        EXPECT_EQ(Int(Data(c.area).flatCounterKey), c.counterAfter);
        EXPECT_EQ(Popups(d()), 0);
    }
}

TEST_F(LaterAreaTest, HandEditedFlatCountersOpenSanely) {
    for (int stored : {-5, 9, 99, INT_MIN, INT_MAX}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        Start({});
        Persist::WriteInt(Keys::MS_LevelOpen, 2);
        MarkDone(2, 1, 4);
        Persist::WriteInt(Keys::FlatDoneCNT_PA2, stored);
        AreaScreen* area = Open(2);
        ASSERT_NE(area, nullptr);
        Tap(area->designButton());
        d().advance(0.3);
        // Counted again from the done keys: the progress stays, nothing is given away.
        EXPECT_EQ(Markers(area), (std::vector<int>{5, 6}));
        EXPECT_EQ(Int(Keys::FlatDoneCNT_PA2), 2);
        EXPECT_EQ(Int(Keys::MS_LevelOpen), 2);
        EXPECT_EQ(Popups(d()), 0);
        EXPECT_TRUE(d().logContains("FlatDoneCNT_PA2"));
    }
    // Every item really done: the recount reaches the end and the area completes.
    Start({});
    Persist::WriteInt(Keys::MS_LevelOpen, 3);
    MarkDone(3, 1, 24);
    Persist::WriteInt(Keys::FlatDoneCNT_PA3, 99);
    AreaScreen* area = Open(3);
    Tap(area->designButton());
    d().advance(0.3);
    EXPECT_EQ(Int(Keys::FlatDoneCNT_PA3), 9);
    EXPECT_EQ(Int(Keys::MS_LevelOpen), 4);
    EXPECT_EQ(Popups(d()), 1);
}

TEST_F(LaterAreaTest, TheLastFlatOpensTheNextAreaOnce) {
    Persist::WriteInt(Keys::MS_LevelOpen, 2);
    Persist::WriteInt(Keys::Total_Coin, 1200);
    MarkDone(2, 1, 21);
    Persist::WriteInt(Keys::FlatDoneCNT_PA2, 7);
    AreaScreen* area = Open(2);
    Buy(area, 22);
    // Buying the last item moves nothing by itself; the gift step's ShowFlatIcon does.
    ConfirmDesign();
    d().advance(0.1);
    EXPECT_EQ(Int(Keys::FlatDoneCNT_PA2), 7);
    EXPECT_EQ(Int(Keys::MS_LevelOpen), 2);
    d().advance(3.1);
    EXPECT_EQ(Int(Keys::FlatDoneCNT_PA2), 8);
    EXPECT_EQ(Int(Keys::MS_LevelOpen), 3);
    ASSERT_EQ(Popups(d()), 1);
    auto* popup = d().findOf<PlayArea_Done_Popup>();
    EXPECT_EQ(popup->getParent(), area);
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    EXPECT_TRUE(Markers(area).empty());
    // Later calls find the key moved on: no second popup.
    area->ShowFlatIcon();
    area->ShowFlatIcon();
    EXPECT_EQ(Popups(d()), 1);
    EXPECT_EQ(Int(Keys::MS_LevelOpen), 3);

    // A finished area opened again (the next one already open): no marker, no popup.
    Start({});
    Persist::WriteInt(Keys::MS_LevelOpen, 4);
    MarkDone(2, 1, 22);
    Persist::WriteInt(Keys::FlatDoneCNT_PA2, 8);
    area = Open(2);
    Tap(area->designButton());
    d().advance(0.3);
    EXPECT_TRUE(Markers(area).empty());
    EXPECT_EQ(Popups(d()), 0);
    EXPECT_EQ(Int(Keys::MS_LevelOpen), 4);
}

TEST_F(LaterAreaTest, TheAreaDonePopupLeadsToTheChooserOnlyThroughItsClaim) {
    Persist::WriteInt(Keys::MS_LevelOpen, 1);
    MarkDone(1, 1, 22);
    Persist::WriteInt(Keys::FlatDoneCNT, 7);
    AreaScreen* area = Open(1);
    Tap(area->designButton());
    d().advance(0.25);  // the press, then the design layout's ShowFlatIcon
    auto* popup = d().findOf<PlayArea_Done_Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Int(Keys::MS_LevelOpen), 2);
    EXPECT_EQ(th->count("MultitouchDisable"), 1);
    const eng::Vec2 claim = eng::testing::Driver::centreOf(popup->content()) + eng::Vec2{0, -152};
    // The claim grows in from 2.0 s; until then, and by the back key, the popup stays.
    d().advance(1.5);
    d().tap(claim);
    d().back();
    d().tap(eng::testing::Driver::centreOf(area->designBackButton()));
    d().advance(0.6);
    EXPECT_EQ(SceneNow(), "PlayArea_1");
    EXPECT_NE(d().findOf<PlayArea_Done_Popup>(), nullptr);
    EXPECT_FLOAT_EQ(popup->star(1)->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(popup->trophy(3)->getScaleX(), 1.f);
    d().advance(0.5);  // 2.6 s: the claim has grown
    EXPECT_FLOAT_EQ(popup->claimButton()->getScaleX(), 1.f);
    const int taps = eng::Audio::instance().playCount("tap button.mp3");
    d().tap(claim);
    EXPECT_EQ(eng::Audio::instance().playCount("tap button.mp3"), taps + 1);
    EXPECT_GE(th->count("MultitouchEnable"), 1);
    d().advance(0.3);
    EXPECT_TRUE(eng::Director::instance().isFading());
    d().advance(0.6);
    EXPECT_EQ(SceneNow(), "Main_LevelScreen");
    auto* chooser = d().findOf<Main_LevelScreen>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->isCardLocked(2));
    EXPECT_TRUE(chooser->isCardLocked(3));
    // Nothing was paid.
    EXPECT_EQ(Int(Keys::MS_LevelOpen), 2);
}

// --- end to end --------------------------------------------------------------------------------

class AreasEndToEnd : public LaterAreaTest {
  protected:
    // Buys every item of the open area flat by flat, through its markers and price panels, and
    // returns once the area-done popup is up.
    void RestoreAll(int number) {
        AreaScreen* area = Current();
        ASSERT_NE(area, nullptr);
        for (int n = 1; n <= area->itemCount(); ++n) {
            SCOPED_TRACE("area " + std::to_string(number) + " item " + std::to_string(n));
            ASSERT_TRUE(area->designMode() || area->designButton()->isVisible());
            if (!area->designMode()) {
                Tap(area->designButton());
                d().advance(0.6);
            }
            ASSERT_TRUE(area->itemNodes(n).marker->isVisible());
            Tap(area->itemNodes(n).marker);
            ASSERT_TRUE(area->itemNodes(n).price.panel->isVisible());
            Tap(area->itemNodes(n).price.panel);
            ASSERT_TRUE(Bool(Done(number, n)));
            // Area 1's floor and area 3's dust open no design chooser.
            if ((number == 1 && n == 1) || Data(number).item(n).sweepsOverlay) {
                d().advance(2.2 + 3.3);
                continue;
            }
            ConfirmDesign();
            d().advance(3.3);
            // Every sixth purchase: the gift box, claimed, and the area is built again.
            if (auto* box = d().findOf<PlayArea_GiftOpen>()) {
                boxCoins_ += box->boxCoins();
                ++boxes_;
                d().advance(6.5);
                d().tapNode(box->claimButton());
                d().advance(2.9 + 0.5 + 1.1);  // the claim, the fade, the area's opening
                area = Current();
                ASSERT_NE(area, nullptr);
                ASSERT_EQ(d().findOf<PlayArea_GiftOpen>(), nullptr) << SceneNow();
            }
        }
        EXPECT_EQ(Int(Data(number).flatCounterKey), Data(number).flatCount());
        EXPECT_EQ(Int(Keys::MS_LevelOpen), number + 1);
        EXPECT_EQ(Popups(d()), 1);
    }
    int boxCoins_ = 0;  // coins of the gift boxes claimed on the way
    int boxes_ = 0;
    // The claim of the area-done popup, into the chooser, then the card of area `next`.
    void ClaimAndEnter(int next) {
        auto* popup = d().findOf<PlayArea_Done_Popup>();
        ASSERT_NE(popup, nullptr);
        d().advance(2.6);
        d().tapNode(popup->claimButton());
        d().advance(1.0);
        auto* chooser = d().findOf<Main_LevelScreen>();
        ASSERT_NE(chooser, nullptr) << SceneNow();
        d().advance(1.1);
        EXPECT_FALSE(chooser->isCardLocked(next));
        if (next < 3) {
            EXPECT_TRUE(chooser->isCardLocked(next + 1));
        }
        d().tapNode(chooser->card(next));
        d().advance(0.5);
        ASSERT_EQ(SceneNow(), "PlayArea_" + std::to_string(next));
        d().advance(1.1);
    }
};

TEST_F(AreasEndToEnd, ThreeAreasRestoredFromAnEmptyStoreAndKeptAcrossARelaunch) {
    TempDir dir;
    Start({.storePath = dir.store()});
    // The coins of many won levels; the privacy popup was agreed to on the way in.
    Persist::WriteInt(Keys::Total_Coin, 100000);
    Persist::WriteBool(Keys::FirstTimeComeMS, true);
    Open(1);
    RestoreAll(1);
    ClaimAndEnter(2);
    RestoreAll(2);
    ClaimAndEnter(3);
    // The first purchase of area 3 sweeps its dust.
    AreaScreen* area = Current();
    Buy(area, 1);
    d().advance(2.2 + 2.1);
    EXPECT_TRUE(Bool(Done(3, 1)));
    EXPECT_EQ(Int(Keys::FlatDoneCNT_PA3), 1);
    const int coins = Int(Keys::Total_Coin);
    // Every sixth of the 45 purchases earned a box.
    EXPECT_EQ(boxes_, 7);
    EXPECT_EQ(coins, 100000 - (5 * 600 + 5 * 900 + 12 * 1200) - 23 * 1200 + boxCoins_);

    // A relaunch: the title goes to area 3, which shows everything as it was left.
    Start({.storePath = dir.store()});
    ASSERT_TRUE(GameApplication::launch({1136, 640}));
    for (int k = 0; k < 120 && SceneNow() != "PlayArea_3"; ++k) d().advance(0.1);
    ASSERT_EQ(SceneNow(), "PlayArea_3");
    d().advance(1.2);
    area = Current();
    EXPECT_FALSE(area->overlay()->isVisible());
    EXPECT_EQ(area->itemNodes(1).newPic->getOpacity(), 254);
    EXPECT_EQ(Int(Keys::Total_Coin), coins);
    EXPECT_EQ(Int(Keys::FlatDoneCNT), 8);
    EXPECT_EQ(Int(Keys::FlatDoneCNT_PA2), 8);
    for (int n = 1; n <= 22; ++n) {
        EXPECT_TRUE(Bool(Done(1, n))) << n;
        EXPECT_TRUE(Bool(Done(2, n))) << n;
    }
    // Areas 1 and 2 open bought, with no marker and no popup.
    Open(2);
    Tap(Current()->designButton());
    d().advance(0.3);
    EXPECT_TRUE(Markers(Current()).empty());
    EXPECT_TRUE(Current()->overlay()->isVisible());
    EXPECT_EQ(Popups(d()), 0);
    EXPECT_EQ(Int(Keys::MS_LevelOpen), 3);
}

}  // namespace
