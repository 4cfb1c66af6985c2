// Areas 2 and 3: their rooms and items where the room plans put them, the layers over the room
// in their drawing order, their openings (the event bar in place of area 1's event buttons, the
// hub's few differences), the layouts that move the bar too, and the purchases that differ from
// area 1's (late pictures, the curtain, the dust swept away, the looping items).
#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"
#include "engine/run/Director.h"
#include "game/areas/Scroll_Scale.h"
#include "game/events/Daily_Reward.h"
#include "game/events/LevelScreen_Buttons.h"
#include "game/events/Spin_Screen.h"
#include "game/frame/GameGlobals.h"
#include "later_areas_support.h"

namespace {

using areas_test::LaterAreaTest;
using areas_test::TempDir;

void ExpectNear(eng::Vec2 got, eng::Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

// Index of `child` among its parent's children (their order of adding).
int Order(const eng::Node* child) {
    const auto& kids = child->getParent()->getChildren();
    for (size_t k = 0; k < kids.size(); ++k)
        if (kids[k] == child) return static_cast<int>(k);
    return -1;
}

// Particle systems made from `file` in the running scene.
size_t Particles(const eng::testing::Driver& d, const std::string& file) {
    size_t n = 0;
    eng::testing::Driver::visit(d.scene(), [&](eng::Node* node) {
        auto* p = dynamic_cast<eng::ParticleSystem*>(node);
        if (p && p->getFile() == file) ++n;
    });
    return n;
}

// The first daily reward has been taken today, so none opens over the area.
void RewardTakenToday() {
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);
    Persist::WriteInt(Keys::DailyRewardDate, 10);
}

bool Enabled() {
    return eng::Director::instance().getEventDispatcher().isEnabled();
}

TEST_F(LaterAreaTest, ItemsStandWhereTheRoomPlansPutThem) {
    struct Row {
        int area, n;
        eng::Vec2 oldPos, newPos;  // where the anchor sits
        eng::Vec2 anchor;
        int z;
        // The marker: on the new picture's centre (fixed false) or at its own place.
        bool fixed;
        eng::Vec2 marker;
        float markerDx;
        const char* name;
    };
    // A sample over both plans: full-room items, fixed markers, the bottom-anchored item 10,
    // area 2's item 7 with its two positions, the markers moved left, the z exceptions.
    const Row rows[] = {
        {2, 1, {0, 0}, {0, 0}, {0.5f, 0.5f}, 0, true, {0, 0}, 0, "Floor"},
        {2, 3, {0, 0}, {0, 0}, {0.5f, 0.5f}, 0, true, {-81, 275}, 0, "Wall"},
        {2, 4, {-79, -94}, {-79, -94}, {0.5f, 1}, 2, false, {}, 0, "Ramp Mat"},
        {2, 7, {8, 169}, {5, 169}, {0.5f, 1}, 2, false, {}, 0, "Tools"},
        {2, 10, {112, 134}, {112, 134}, {0.5f, 0}, 1, false, {}, 0, "Shelves"},
        {2, 14, {568, 158}, {568, 158}, {0.5f, 1}, 3, false, {}, -80, "Flower"},
        {2, 21, {508, -39}, {508, -39}, {0.5f, 1}, 2, false, {}, -40, "Flower"},
        {2, 22, {-443, -26}, {-443, -26}, {0.5f, 1}, 2, false, {}, 0, "Dressing"},
        {3, 1, {700, 400}, {700, 400}, {0.5f, 0.5f}, 0, true, {817, 432}, 0, "Clean"},
        {3, 2, {700, 400}, {700, 400}, {0.5f, 0.5f}, 0, true, {305, 320}, 0, "Floor"},
        {3, 3, {1034, 160}, {1034, 160}, {0.5f, 0.5f}, 0, true, {1128, 189}, 0, "Pond"},
        {3, 7, {894, 512}, {894, 512}, {0.5f, 1}, 3, false, {}, 0, "Fountain"},
        {3, 10, {485, 306}, {485, 306}, {0.5f, 0}, 2, false, {}, 0, "Food Truck"},
        {3, 20, {489, 616}, {489, 616}, {0.5f, 1}, 2, true, {396, 215}, 0, "Balloon"},
        {3, 21, {751, 665}, {751, 665}, {0.5f, 1}, 1, false, {}, 0, "Fence Plant"},
        {3, 24, {760, 691}, {760, 691}, {0.5f, 1}, 2, false, {}, 0, "Wall Lamp"},
    };
    for (int number : {2, 3}) {
        Start({});
        AreaScreen* area = Open(number);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->itemCount(), number == 2 ? 22 : 24);
        for (const Row& r : rows) {
            if (r.area != number) continue;
            SCOPED_TRACE("area " + std::to_string(r.area) + " item " + std::to_string(r.n));
            const ItemNodes& it = area->itemNodes(r.n);
            ExpectNear(it.oldPic->getPosition(), r.oldPos, "old picture");
            ExpectNear(it.newPic->getPosition(), r.newPos, "new picture");
            ExpectNear(it.oldPic->getAnchorPoint(), r.anchor, "anchor");
            eng::Vec2 marker = r.marker;
            if (!r.fixed) {
                // The centre of the new picture, whatever its height.
                const float h = it.newPic->getContentSize().height;
                marker = {r.newPos.x + r.markerDx, r.newPos.y + h * (0.5f - r.anchor.y)};
            }
            ExpectNear(it.marker->getPosition(), marker, "marker");
            ExpectNear(it.price.panel->getPosition(), marker, "price panel");
            EXPECT_EQ(it.oldPic->getLocalZOrder(), r.z);
            EXPECT_EQ(it.newPic->getLocalZOrder(), r.z);
            EXPECT_EQ(it.oldPic->getTag(), 1200);
            EXPECT_EQ(it.price.name->getString(), r.name);
            EXPECT_EQ(it.oldPic->getPicture(),
                      "PA" + std::to_string(number) + "_Item_" + std::to_string(r.n) + "_0.png");
            EXPECT_EQ(it.price.icon->getPicture(),
                      "PA" + std::to_string(number) + "_Flat_Icon_" + std::to_string(r.n) + ".png");
            // The ring keeps scale 1; nothing shows before the design layout.
            EXPECT_FLOAT_EQ(it.marker->getScaleX(), 1.f);
            EXPECT_FALSE(it.marker->isVisible());
            EXPECT_FALSE(it.price.panel->isVisible());
            EXPECT_FALSE(it.newPic->isVisible());
        }
    }
}

TEST_F(LaterAreaTest, TheRoomsAndTheirLayersDrawInTheirOrder) {
    // Area 2: no room picture, an empty container of no size at the screen centre; the curtain
    // added last, hidden, so that it covers even the z-3 items once shown.
    AreaScreen* area = Open(2);
    eng::Node* room = area->room();
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(room), nullptr);
    EXPECT_FLOAT_EQ(room->getContentSize().width, 0.f);
    ExpectNear(room->convertToWorldSpace({0, 0}), {568, 320}, "area 2's room centre");
    EXPECT_EQ(GameGlobals::pzLayerPA2, area->panLayer());
    ASSERT_NE(area->overlay(), nullptr);
    EXPECT_EQ(area->overlay()->getPicture(), "PA2_CurtainUppart.png");
    EXPECT_EQ(area->overlay()->getLocalZOrder(), 3);
    EXPECT_FALSE(area->overlay()->isVisible());
    EXPECT_GT(Order(area->overlay()), Order(area->itemNodes(22).newPic));
    EXPECT_EQ(Particles(d(), "particle_texture.plist"), 1u);

    // Area 3: the sky at scale 1, the dust over item 1 and under items 2 and 3, the fixed upper
    // part over items 1 to 3 and under item 4, no second copy of the sky.
    Start({});
    area = Open(3);
    auto* sky = dynamic_cast<eng::Sprite*>(area->room());
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getPicture(), "PA3_Sky_BG.png");
    EXPECT_FLOAT_EQ(sky->getScaleX(), 1.f);
    EXPECT_EQ(GameGlobals::pzLayerPA3, area->panLayer());
    eng::Sprite* dust = area->overlay();
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->getPicture(), "PA3_Dust.png");
    EXPECT_TRUE(dust->isVisible());
    EXPECT_EQ(dust->getLocalZOrder(), 0);
    EXPECT_GT(Order(dust), Order(area->itemNodes(1).newPic));
    EXPECT_LT(Order(dust), Order(area->itemNodes(2).oldPic));
    const eng::Sprite* upper = nullptr;
    int skies = 0;
    for (const auto& child : sky->getChildren()) {
        auto* s = dynamic_cast<const eng::Sprite*>(child);
        if (s && s->getPicture() == "PA3_CDUppart.png") upper = s;
        if (s && s->getPicture() == "PA3_Sky_BG.png") ++skies;
    }
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->getLocalZOrder(), 2);
    EXPECT_TRUE(upper->isVisible());
    EXPECT_GT(Order(upper), Order(area->itemNodes(3).newPic));
    EXPECT_LT(Order(upper), Order(area->itemNodes(4).oldPic));
    EXPECT_EQ(skies, 0);
    EXPECT_EQ(Particles(d(), "particle_texture.plist"), 0u);
}

TEST_F(LaterAreaTest, OpeningTakesTheEventBarAndItsOwnHubPlaces) {
    for (int number : {2, 3}) {
        SCOPED_TRACE("area " + std::to_string(number));
        Start({});
        Persist::WriteInt(Keys::Level_Open, 20);
        Persist::WriteInt(Keys::Total_Coin, 4321);
        Persist::WriteInt(Keys::SelectedTheme, 3);
        RewardTakenToday();
        AreaScreen* area = Open(number, 0.0);
        EXPECT_EQ(GameGlobals::SelectedLevelScreen, number);
        EXPECT_EQ(GameGlobals::SelectedPlayArea, 20);
        EXPECT_EQ(GameGlobals::Total_Coin, 4321);
        EXPECT_NE(GameGlobals::SelectedTheme, 3);  // not reloaded here
        // The event bar, a child of the area at 1000, held for the layouts.
        auto* bar = driver->findOf<LevelScreen_Buttons>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getParent(), area);
        EXPECT_EQ(bar->getLocalZOrder(), 1000);
        EXPECT_EQ(number == 2 ? GameGlobals::LB2 : GameGlobals::LB3, bar);
        EXPECT_EQ(area->eventBar(), bar);
        // The hub starts out of view; area 3's design button already stands in place.
        ExpectNear(area->homeButton()->getPosition(), {57, 61 - 300}, "home hidden");
        ExpectNear(area->playButton()->getPosition(), {1000, (number == 3 ? 55.f : 50.f) - 300},
                   "play hidden");
        ExpectNear(area->designButton()->getPosition(), {740, number == 3 ? 50.f : 50.f - 300},
                   "design at opening");
        d().advance(1.1);
        ExpectNear(area->homeButton()->getPosition(), {57, 55}, "home in the hub");
        ExpectNear(area->designButton()->getPosition(), {740, 50}, "design in the hub");
        ExpectNear(bar->wheelPicture(1)->getPosition(), {1080, 603 - 88}, "wheel in the hub");
        // No tutorial, no daily-bonus pointer, no theme news: areas 2 and 3 stay silent.
        EXPECT_EQ(eng::Audio::instance().playCount("tap button.mp3"), 0);
    }
}

TEST_F(LaterAreaTest, TheDailyRewardOpensDirectlyAndANewDayRotatesTheSharedLadders) {
    // The first reward due: the popup at once, no pointer, no key written.
    Persist::WriteInt(Keys::Level_Open, 10);
    Persist::WriteBool(Keys::DailyRewardFirstTime, false);
    Persist::WriteInt(Keys::SelectedSequenceType, 2);
    AreaScreen* area = Open(2, 0.0);
    auto* reward = d().findOf<Daily_Reward>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getParent(), area);
    EXPECT_EQ(reward->getLocalZOrder(), Daily_Reward::kDepth);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(area->bonusSprite(k)->getOpacity(), 0);
    EXPECT_EQ(Int(Keys::SelectedSequenceType), 2);

    // A new day in area 3: the ladders start again, the sequence type moves on.
    Start({});
    Persist::WriteInt(Keys::Level_Open, 20);
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);
    Persist::WriteInt(Keys::DailyRewardDate, 9);
    Persist::WriteInt(Keys::SelectedHalloween, 5);
    Persist::WriteInt(Keys::SelectedSequenceNo, 4);
    Persist::WriteInt(Keys::SelectedSequenceType, 2);
    Open(3, 0.0);
    EXPECT_NE(d().findOf<Daily_Reward>(), nullptr);
    EXPECT_EQ(Int(Keys::SelectedHalloween), 1);
    EXPECT_EQ(Int(Keys::SelectedSequenceNo), 1);
    EXPECT_EQ(Int(Keys::SelectedSequenceType), 3);
}

TEST_F(LaterAreaTest, TheEventBarOpensTheWheelOnceAtLevelThirteen) {
    Persist::WriteInt(Keys::Level_Open, 13);
    RewardTakenToday();
    Open(2, 0.0);
    auto* bar = d().findOf<LevelScreen_Buttons>();
    ASSERT_NE(bar, nullptr);
    auto* wheel = d().findOf<Spin_Screen>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getParent(), bar);
    EXPECT_TRUE(Bool(Keys::FirstTimeSpinOpen));
    // The key is shared: area 3 at the same level shows only the button.
    Open(3, 0.0);
    EXPECT_EQ(d().findOf<Spin_Screen>(), nullptr);
    EXPECT_TRUE(d().findOf<LevelScreen_Buttons>()->wheelPicture(1)->isVisible());
}

TEST_F(LaterAreaTest, TheLayoutsTakeTheEventBarAlong) {
    Persist::WriteInt(Keys::Level_Open, 20);
    RewardTakenToday();
    AreaScreen* area = Open(2);
    auto* bar = driver->findOf<LevelScreen_Buttons>();
    ASSERT_NE(bar, nullptr);
    Tap(area->designButton());
    d().advance(0.2 + 0.55);  // the press, then the slide
    EXPECT_TRUE(GameGlobals::isPlayAreaPnlOpen);
    ExpectNear(bar->wheelPicture(1)->getPosition(), {1080 + 300, 603 - 88}, "wheel out");
    ExpectNear(bar->claimPicture(1)->getPosition(), {58 - 300, 603 - 443}, "claim ladder out");
    ExpectNear(area->homeButton()->getPosition(), {57, 61 - 300}, "home out");
    ExpectNear(area->designBackButton()->getPosition(), {50, 50}, "design back in");
    area->PanelIn();
    d().advance(0.6);
    EXPECT_FALSE(GameGlobals::isPlayAreaPnlOpen);
    EXPECT_FALSE(area->designMode());
    ExpectNear(bar->wheelPicture(1)->getPosition(), {1080, 603 - 88}, "wheel home");
    ExpectNear(bar->claimPicture(1)->getPosition(), {58, 603 - 443}, "claim ladder home");
}

TEST_F(LaterAreaTest, PurchasesStoreTheAreasOwnKeysAtTheTap) {
    for (int number : {2, 3}) {
        SCOPED_TRACE("area " + std::to_string(number));
        Start({});
        Persist::WriteInt(Keys::Total_Coin, 1300);
        MarkDone(number, 1, 1);
        AreaScreen* area = Open(number);
        Buy(area, 2);
        EXPECT_EQ(Int(Keys::Total_Coin), 100);
        EXPECT_TRUE(Bool(Done(number, 2)));
        EXPECT_FALSE(Bool(ItemDone(2)));  // area 1's item stays as it was
        EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 1);
        EXPECT_EQ(eng::Audio::instance().playCount("tap button.mp3"), 0);
        d().advance(2.3);
        EXPECT_TRUE(area->itemNodes(2).newPic->isVisible());
        // Area 2's curtain comes in with its floor, as its design is confirmed.
        ConfirmDesign();
        if (number == 2) {
            EXPECT_TRUE(area->overlay()->isVisible());
        }
    }
}

TEST_F(LaterAreaTest, ItemsFourAndFiveComeInLate) {
    for (int number : {2, 3}) {
        SCOPED_TRACE("area " + std::to_string(number));
        Start({});
        Persist::WriteInt(Keys::Total_Coin, 5000);
        MarkDone(number, 1, 3);
        AreaScreen* area = Open(number);
        // Item 4: the new picture at once, the old one only half a second later.
        Buy(area, 4);
        d().advance(2.25);
        const ItemNodes& four = area->itemNodes(4);
        EXPECT_TRUE(four.newPic->isVisible());
        EXPECT_EQ(four.oldPic->getOpacity(), 255);
        d().advance(0.5);
        EXPECT_EQ(four.oldPic->getOpacity(), 0);
        // Item 5: the old one at once, the new one a second later.
        ConfirmDesign();
        d().advance(3.3);
        Buy(area, 5);
        d().advance(2.25);
        const ItemNodes& five = area->itemNodes(5);
        EXPECT_EQ(five.oldPic->getOpacity(), 0);
        EXPECT_FALSE(five.newPic->isVisible());
        d().advance(1.0);
        EXPECT_TRUE(five.newPic->isVisible());
    }
}

TEST_F(LaterAreaTest, BoughtItemsAndTheOverlaysAreDrawnBoughtAtOpening) {
    MarkDone(2, 1, 2);
    AreaScreen* area = Open(2);
    EXPECT_TRUE(area->overlay()->isVisible());
    EXPECT_EQ(area->itemNodes(2).oldPic->getOpacity(), 0);
    EXPECT_TRUE(area->itemNodes(2).newPic->isVisible());
    EXPECT_FALSE(area->itemNodes(3).newPic->isVisible());

    Start({});
    MarkDone(3, 1, 1);
    area = Open(3);
    EXPECT_FALSE(area->overlay()->isVisible());
    EXPECT_EQ(area->itemNodes(1).newPic->getOpacity(), 254);
    EXPECT_TRUE(area->itemNodes(1).newPic->isVisible());
}

TEST_F(LaterAreaTest, TheDustIsSweptAndTheSweepIsStoredAtTheTap) {
    TempDir dir;
    Start({.storePath = dir.store()});
    Persist::WriteInt(Keys::Total_Coin, 1500);
    AreaScreen* area = Open(3);
    Buy(area, 1);
    // Coins, item and gift counter together at the tap.
    EXPECT_EQ(Int(Keys::Total_Coin), 300);
    EXPECT_TRUE(Bool(Done(3, 1)));
    EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 1);
    d().advance(1.0);
    // The process ends during the animation; a relaunch finds the whole purchase.
    Start({.storePath = dir.store()});
    EXPECT_EQ(Int(Keys::Total_Coin), 300);
    EXPECT_TRUE(Bool(Done(3, 1)));
    EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 1);
    area = Open(3);
    EXPECT_FALSE(area->overlay()->isVisible());

    // The sweep itself, watched to its end.
    Start({});
    Persist::WriteInt(Keys::Total_Coin, 1500);
    area = Open(3);
    Buy(area, 1);
    d().advance(2.25);
    EXPECT_EQ(Particles(d(), "dust_particle.plist"), 2u);
    EXPECT_EQ(Particles(d(), "dust_particles_Mop 2.plist"), 2u);
    EXPECT_FALSE(Enabled());
    d().advance(1.0);
    const ItemNodes& clean = area->itemNodes(1);
    EXPECT_TRUE(clean.newPic->isVisible());
    EXPECT_EQ(clean.newPic->getOpacity(), 254);
    EXPECT_EQ(clean.oldPic->getOpacity(), 0);
    d().advance(1.6);
    EXPECT_EQ(area->overlay()->getOpacity(), 0);
    EXPECT_NEAR(area->overlay()->getPositionY(), 400 + 60, 0.01f);
    // No design chooser; the hub comes back and the next flat is offered.
    EXPECT_TRUE(Enabled());
    EXPECT_FALSE(d().logContains("design chooser for item 1"));
    EXPECT_TRUE(area->newPurchase());
    EXPECT_EQ(Int(Keys::FlatDoneCNT_PA3), 1);
    for (int n : {2, 3, 4}) EXPECT_TRUE(area->itemNodes(n).marker->isVisible()) << n;
}

TEST_F(LaterAreaTest, ALongPressNeverOpensTheSweptItem) {
    MarkDone(3, 1, 1);
    AreaScreen* area = Open(3);
    Tap(area->designButton());
    d().advance(0.6);
    const eng::Vec2 at = area->room()->convertToWorldSpace({300, 700});
    d().touchDown(at);
    d().advance(1.2);
    d().touchUp(at);
    EXPECT_FALSE(d().logContains("design chooser for item 1"));
}

TEST_F(LaterAreaTest, TheLoopingItemsPlayTheirStoredDesign) {
    MarkDone(3, 1, 3);
    Persist::WriteInt("Selected_PA3_Item_3", 2);
    AreaScreen* area = Open(3, 0.0);
    eng::Sprite* pond = area->itemNodes(3).newPic;
    d().advance(0.25);
    EXPECT_EQ(pond->getPicture(), "PA3_Item_Ani_3_2_2.png");
    d().advance(0.2);
    EXPECT_EQ(pond->getPicture(), "PA3_Item_Ani_3_2_3.png");
    // Item 7 is not bought: a still picture.
    EXPECT_EQ(area->itemNodes(7).newPic->getPicture(), "PA3_Item_7_1.png");
}

TEST_F(LaterAreaTest, ARefillSendsThreeHeartsInAreaTwoAndOneInAreaThree) {
    for (int number : {2, 3}) {
        SCOPED_TRACE("area " + std::to_string(number));
        Start({});
        AreaScreen* area = Open(number);
        const size_t before = area->getChildrenCount();
        area->LifeAnimation();
        EXPECT_EQ(area->getChildrenCount(), before + (number == 2 ? 3 : 1));
        d().advance(2.0);
        EXPECT_EQ(area->getChildrenCount(), before);
    }
}

}  // namespace
