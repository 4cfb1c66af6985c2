// Buying items with coins: the price panel's tap pays through the inventory, counts towards the
// gift box and shows the bought item; too few coins open the shortage popup; the whole purchase
// is stored at the tap, so a stop during its animation loses nothing.
#include <set>
#include <string>

#include "areas_test_support.h"
#include "engine/core/ProgressBar.h"
#include "engine/services/Audio.h"
#include "game/outcome/Not_Enough_Coins_Popup.h"

namespace {

using areas_test::AreaTest;
using areas_test::TempDir;

int Plays(const char* sound) {
    return eng::Audio::instance().playCount(sound);
}

TEST_F(AreaTest, BuyingPaysTheStoredPriceAndShowsTheItem) {
    struct Case {
        int coins;
        int item;
        int price;
    };
    // Item 1 from the first flat; item 6 (900) and 11 (1200) once their flats are current;
    // exactly the price leaves nothing.
    const Case cases[] = {{650, 1, 600}, {900, 6, 900}, {5000, 11, 1200}, {600, 1, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item) + " with " + std::to_string(c.coins));
        Start({});
        Persist::WriteInt(Keys::Total_Coin, c.coins);
        // Every earlier flat finished.
        for (int n = 1; n < c.item; ++n) Persist::WriteBool(ItemDone(n), true);
        PlayArea_1* area = OpenArea();
        BuyItem(c.item);
        // Stored at the tap, before the animation.
        EXPECT_EQ(Int(Keys::Total_Coin), c.coins - c.price);
        EXPECT_EQ(GameGlobals::Total_Coin, c.coins - c.price);
        EXPECT_TRUE(Bool(ItemDone(c.item)));
        EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 1);
        EXPECT_TRUE(area->newPurchase());
        EXPECT_EQ(Plays("Coin_Sound.mp3"), 1);
        const ItemNodes& it = area->itemNodes(c.item);
        EXPECT_FALSE(it.marker->isVisible());
        EXPECT_FALSE(it.newPic->isVisible());  // the animation shows it later
        d().advance(2.3);
        EXPECT_TRUE(it.newPic->isVisible());
        EXPECT_EQ(it.oldPic->getOpacity(), 0);
        EXPECT_FALSE(it.price.panel->isVisible());
    }
}

TEST_F(AreaTest, TheFirstItemOpensTheNextFlat) {
    PlayArea_1* area = OpenArea();
    BuyItem(1);
    d().advance(2.2 + 0.6);
    EXPECT_EQ(Int(Keys::FlatDoneCNT), 1);
    for (int n : {2, 3, 4}) EXPECT_TRUE(area->itemNodes(n).marker->isVisible()) << n;
    EXPECT_FALSE(area->itemNodes(5).marker->isVisible());
    EXPECT_FALSE(GameGlobals::isPanelOpen);
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
}

TEST_F(AreaTest, TenCoinsFlyToTheFingerAndInputWaitsForTheAnimation) {
    PlayArea_1* area = OpenArea();
    const size_t before = area->getChildrenCount();
    BuyItem(1);
    EXPECT_EQ(area->getChildrenCount(), before + 10);
    EXPECT_FALSE(eng::Director::instance().getEventDispatcher().isEnabled());
    d().advance(2.15);  // the last coin leaves at 1.1 s and lands 1.0 s later
    EXPECT_FALSE(eng::Director::instance().getEventDispatcher().isEnabled());
    EXPECT_EQ(area->getChildrenCount(), before);  // each coin went when it landed
    // The floor's own half second after the purchase's 2.2 s.
    d().advance(0.5);
    EXPECT_FALSE(eng::Director::instance().getEventDispatcher().isEnabled());
    d().advance(0.1);
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
}

TEST_F(AreaTest, TooFewCoinsOpenTheShortagePopupAndPayNothing) {
    Persist::WriteInt(Keys::Total_Coin, 599);
    PlayArea_1* area = OpenArea();
    BuyItem(1);
    EXPECT_NE(d().findOf<Not_Enough_Coins_Popup>(), nullptr);
    EXPECT_EQ(Int(Keys::Total_Coin), 599);
    EXPECT_FALSE(Bool(ItemDone(1)));
    EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 0);
    EXPECT_TRUE(area->itemNodes(1).price.panel->isVisible());
    EXPECT_EQ(Plays("Coin_Sound.mp3"), 0);
}

TEST_F(AreaTest, TheShortagePopupsCloseTidiesTheAreaAndRebuildsIt) {
    Persist::WriteInt(Keys::Total_Coin, 100);
    PlayArea_1* area = OpenArea();
    BuyItem(1);
    ASSERT_NE(d().findOf<Not_Enough_Coins_Popup>(), nullptr);
    d().advance(1.1);
    d().tap({568 + 182, 270 + 212});  // the popup's close button
    d().advance(0.7);
    PlayArea_1* rebuilt = Area();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, area);
    EXPECT_FALSE(GameGlobals::isPanelOpen);
    EXPECT_FALSE(rebuilt->itemNodes(1).price.panel->isVisible());
}

TEST_F(AreaTest, AStopDuringThePurchaseAnimationKeepsCoinsItemAndCounter) {
    TempDir dir;
    Start({.storePath = dir.store()});
    OpenArea();
    eng::SettingsStore::instance().clearLog();
    BuyItem(1);
    // The coins, the counter and the item go to the store in one commit.
    std::set<std::string> firstCommit;
    for (const auto& w : eng::SettingsStore::instance().log()) {
        if (w.isFlush) break;
        firstCommit.insert(w.key);
    }
    EXPECT_EQ(firstCommit, (std::set<std::string>{"Total_Coin", "PA1_UpgradeCNT", "Item_1_done"}));
    d().advance(1.0);  // the coins are still flying
    // The process ends here. A relaunch on the same store:
    Start({.storePath = dir.store()});
    EXPECT_EQ(Int(Keys::Total_Coin), 50);
    EXPECT_TRUE(Bool(ItemDone(1)));
    EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 1);
    PlayArea_1* area = OpenArea();
    EXPECT_TRUE(area->itemNodes(1).newPic->isVisible());
    EXPECT_EQ(area->itemNodes(1).oldPic->getOpacity(), 0);
    EXPECT_EQ(area->coinLabel()->getString(), "50");
    // The next flat is offered once the markers are asked for.
    EnterDesign();
    EXPECT_FALSE(area->itemNodes(1).marker->isVisible());
    EXPECT_TRUE(area->itemNodes(2).marker->isVisible());
}

TEST_F(AreaTest, ThePriceLabelShowsThePriceOnlyOnceThePanelIsShown) {
    for (int n = 1; n <= 5; ++n) Persist::WriteBool(ItemDone(n), true);
    PlayArea_1* area = OpenArea();
    EnterDesign();
    for (int n : {6, 7}) {
        EXPECT_EQ(area->itemNodes(n).price.price->getString(), "x500");
    }
    Tap(area->itemNodes(6).marker);
    EXPECT_EQ(area->itemNodes(6).price.price->getString(), "900");
    EXPECT_EQ(area->itemNodes(7).price.price->getString(), "x500");
    // Another marker of the flat while a panel is up: the first panel goes, the second shows.
    Tap(area->itemNodes(7).marker);
    EXPECT_FALSE(area->itemNodes(6).price.panel->isVisible());
    EXPECT_TRUE(area->itemNodes(6).marker->isVisible());
    EXPECT_TRUE(area->itemNodes(7).price.panel->isVisible());
    EXPECT_EQ(area->itemNodes(7).price.price->getString(), "900");
}

TEST_F(AreaTest, PurchasesInARowCountTowardsTheGiftBox) {
    Persist::WriteInt(Keys::Total_Coin, 10000);
    Persist::WriteInt(Keys::PA1_UpgradeCNT, 4);
    PlayArea_1* area = OpenArea();
    BuyItem(1);
    d().advance(3.0);
    BuyItem(2);
    EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 6);
    EXPECT_EQ(Int(Keys::Total_Coin), 10000 - 600 - 600);
    EXPECT_EQ(area->giftCount(), 6);
}

TEST_F(AreaTest, TheCarpetGrowsIntoPlace) {
    for (int n = 1; n <= 7; ++n) Persist::WriteBool(ItemDone(n), true);
    Persist::WriteInt(Keys::Total_Coin, 900);
    PlayArea_1* area = OpenArea();
    BuyItem(8);
    d().advance(2.2);
    const ItemNodes& carpet = area->itemNodes(8);
    EXPECT_TRUE(carpet.newPic->isVisible());
    EXPECT_LT(carpet.newPic->getScale(), 0.2f);
    EXPECT_EQ(carpet.oldPic->getOpacity(), 255);
    d().advance(0.6);
    EXPECT_EQ(carpet.oldPic->getOpacity(), 0);
    d().advance(1.0);
    EXPECT_FLOAT_EQ(carpet.newPic->getScale(), 1.0f);
}

}  // namespace

namespace {

using areas_test::AreaTest;
using areas_test::TempDir;

// The gift step runs at the confirm of the bought item's design.
TEST_F(AreaTest, AConfirmedPurchaseFillsTheGiftBarOneStep) {
    Persist::WriteBool(ItemDone(1), true);
    PlayArea_1* area = OpenArea();
    BuyAndConfirm(2);
    d().advance(1.3);
    EXPECT_FLOAT_EQ(area->giftBar().background->getPositionY(), 603);
    d().advance(1.3);
    EXPECT_FLOAT_EQ(area->giftBar().fill->getPercentage(), 16.f);
    d().advance(0.7);  // 3.3 s after the step began
    EXPECT_FLOAT_EQ(area->giftBar().background->getPositionY(), 753);
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
    EXPECT_FALSE(GameGlobals::isPanelOpen);
    EXPECT_FALSE(area->newPurchase());
    // The area stays in the design layout with the rest of the flat offered.
    EXPECT_TRUE(GameGlobals::isPlayAreaPnlOpen);
    EXPECT_TRUE(area->itemNodes(3).marker->isVisible());
    EXPECT_EQ(Int(Keys::PA1_UpgradeCNT), 1);
}

// No touch gets through from the confirm until the bar has filled and gone (3.0 s later).
TEST_F(AreaTest, TheGiftBarHoldsInputUntilItHasFilled) {
    Persist::WriteBool(ItemDone(1), true);
    OpenArea();
    BuyAndConfirm(2);
    auto& dispatcher = eng::Director::instance().getEventDispatcher();
    const double confirmed = d().now();
    while (d().now() < confirmed + 2.95) {
        d().step();
        ASSERT_FALSE(dispatcher.isEnabled()) << "input on " << d().now() - confirmed << " s after";
    }
    d().advance(0.15);
    EXPECT_TRUE(dispatcher.isEnabled());
}

}  // namespace

namespace {

TEST_F(AreaTest, AHandEditedGiftCounterIsReadWithinItsRange) {
    // 7 is what a stop before the box was handed over leaves: due, not an error.
    struct Case {
        int stored;
        bool logged;
    };
    for (const Case& c : {Case{-5, true}, Case{2000000000, true}, Case{7, false}}) {
        SCOPED_TRACE(c.stored);
        Start({});
        Persist::WriteInt(Keys::PA1_UpgradeCNT, c.stored);
        PlayArea_1* area = OpenArea();
        d().advance(2.0);
        EXPECT_LE(area->giftCount(), kGiftTarget);
        EXPECT_GE(area->giftCount(), 0);
        EXPECT_EQ(d().logContains("\"PA1_UpgradeCNT\""), c.logged);
    }
}

}  // namespace
