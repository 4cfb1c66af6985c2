// The key chest of a won level with a full key jar: three prizes, one claim, the prize stored at
// the claim, then the level won popup over it; and a win that is kept when the game ends on the
// chest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "engine/testing/TempDir.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Router.h"
#include "game/outcome/Key_Collect_Gift.h"
#include "game/outcome/Level_Completed.h"
#include "outcome_test_support.h"

namespace {

using outcome_test::OutcomeTest;

class KeyChestTest : public OutcomeTest {
  protected:
    // The win step of a level with 20 keys: the chest over the level's screen.
    Key_Collect_Gift* WinWithFullJar(int level) {
        GameGlobals::SelectedPlayArea = level;
        eng::Layer* opener = RunPlainOpener();
        opened = d().now();
        return Open<Key_Collect_Gift>(opener);
    }
    void AdvanceTo(double t) {
        const double left = opened + t - d().now();
        if (left > 0) d().advance(left);
    }
    int FlyingIcons() { return static_cast<int>(d().findAll("PrizeIcon").size()); }
    static int Commits() {
        int n = 0;
        for (const auto& w : eng::SettingsStore::instance().log())
            if (w.isFlush) ++n;
        return n;
    }
    double opened = 0;
};

TEST_F(KeyChestTest, EachPrizeIsStoredAtItsClaimThenTheWonPopupOpens) {
    struct Case {
        int button;
        const char* key;
        int before, after;
        int icons;
        bool sound;
        double labelAt, wonAt;  // seconds after the claim
    };
    const std::vector<Case> cases = {
        // The win's 300 coins are stored when it is decided, before the chest opens.
        {1, "Total_Coin", 950, 1750, 10, true, 1.7, 2.9},
        {2, "Total_Diamond", 20, 70, 10, true, 1.7, 2.9},
        {3, "TotalHint", 2, 4, 2, false, 0.9, 2.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Launch({});
        GameGlobals::SelectedLevelScreen = 1;
        Key_Collect_Gift* chest = WinWithFullJar(14);
        // The claims pop in by 2.5 s; input is on from 1 s.
        AdvanceTo(2.6);
        EXPECT_FALSE(chest->prizePanel(c.button)->isVisible());
        eng::SettingsStore::instance().clearLog();
        d().tapNode(chest->claimButton(c.button));
        const double claimed = d().now();
        // Stored at once, and only this prize.
        EXPECT_EQ(Stored(c.key), c.after);
        EXPECT_EQ(Inventory::mirror(c.button == 1   ? Inventory::Total_Coin
                                    : c.button == 2 ? Inventory::Total_Diamond
                                                    : Inventory::TotalHint),
                  c.after);
        // The prize and the chest no longer owed, in one commit.
        EXPECT_EQ(Commits(), 1);
        EXPECT_FALSE(Persist::ReadBool(Keys::KeyChestOwed));
        EXPECT_EQ(chest->claimed(), c.button);
        EXPECT_TRUE(chest->prizePanel(c.button)->isVisible());
        EXPECT_EQ(chest->prizeLabel(c.button)->getString(), std::to_string(c.before));
        EXPECT_EQ(FlyingIcons(), c.icons);
        d().advance(c.labelAt - 0.05);
        EXPECT_EQ(chest->prizeLabel(c.button)->getString(), std::to_string(c.before));
        d().advance(0.1);
        EXPECT_EQ(chest->prizeLabel(c.button)->getString(), std::to_string(c.after));
        EXPECT_EQ(eng::Audio::instance().playCount("Coin_Sound.mp3"), c.sound ? 1 : 0);
        // The won popup, as this popup's child, once the icons have landed.
        d().advance(c.wonAt - (d().now() - claimed) - 0.05);
        EXPECT_EQ(d().findOf<Level_Completed>(), nullptr);
        EXPECT_FALSE(eng::Director::instance().getEventDispatcher().isEnabled());
        d().advance(0.1);
        auto* won = d().findOf<Level_Completed>();
        ASSERT_NE(won, nullptr);
        EXPECT_EQ(won->getParent(), chest);
        EXPECT_GT(chest->content()->getPositionX(), 8000.f);
        EXPECT_EQ(FlyingIcons(), 0);
        // The won popup goes on with the win: its coins, then Next back to the area.
        EXPECT_EQ(Stored("Level_Open"), 15);
        EXPECT_EQ(WritesOf("Level_Open"), 0);  // stored when the chest opened
        EXPECT_EQ(Stored("Total_Coin"), (c.button == 1 ? 1750 : 950));
        d().advance(3.8);
        d().tap({428, 112});
        EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 3.0));
    }
}

TEST_F(KeyChestTest, OnlyOnePrizeIsTaken) {
    Key_Collect_Gift* chest = WinWithFullJar(30);
    AdvanceTo(2.6);
    d().tapNode(chest->claimButton(1));
    d().step();
    d().tapNode(chest->claimButton(2));
    d().tapNode(chest->claimButton(3));
    chest->ClickBtn2();  // however a second claim would arrive
    chest->ClickBtn3();
    d().advance(3.0);
    EXPECT_EQ(chest->claimed(), 1);
    EXPECT_EQ(Stored("Total_Diamond"), 20);
    EXPECT_EQ(Stored("TotalHint"), 2);
    EXPECT_EQ(Stored("Total_Coin"), 650 + 800 + 300);
    EXPECT_EQ(static_cast<int>(d().findAll("PrizeIcon").size()), 0);
    ASSERT_NE(d().findOf<Level_Completed>(), nullptr);
    // The won popup switches input on after its first second, and the chest takes no claim.
    d().advance(1.1);
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
    chest->ClickBtn2();
    EXPECT_EQ(Stored("Total_Diamond"), 20);
}

TEST_F(KeyChestTest, TheClaimsAreThereOnlyOnceTheyHavePoppedIn) {
    Key_Collect_Gift* chest = WinWithFullJar(30);
    AdvanceTo(1.2);
    EXPECT_EQ(chest->claimButton(1)->getScale(), 0.f);
    d().tap(d().centreOf(chest->claimButton(1)));
    EXPECT_EQ(chest->claimed(), 0);
    EXPECT_EQ(Stored("Total_Coin"), 650 + 300);
}

TEST_F(KeyChestTest, TheBackKeyDoesNothing) {
    Key_Collect_Gift* chest = WinWithFullJar(30);
    AdvanceTo(2.5);
    ASSERT_TRUE(chest->isKeyboardEnabled());
    d().back();
    EXPECT_TRUE(chest->isKeyboardEnabled());
    EXPECT_EQ(chest->claimed(), 0);
    EXPECT_EQ(d().findOf<Level_Completed>(), nullptr);
}

// The game ends while the chest is up (the store as it was left): the win is kept whole, the
// next level and its 300 coins, so the level can't be won again; a prize already claimed stays,
// once; a chest left unclaimed is still owed.
TEST_F(KeyChestTest, AGameEndedOnTheChestKeepsTheWin) {
    for (const bool claim : {false, true}) {
        SCOPED_TRACE(claim ? "prize claimed" : "nothing claimed");
        eng::testing::TempDir dir;
        Launch({.storePath = dir.store()});
        Key_Collect_Gift* chest = WinWithFullJar(12);
        AdvanceTo(2.6);
        if (claim) {
            d().tapNode(chest->claimButton(2));
            d().advance(0.5);
        }
        Launch({.storePath = dir.store()}, false);
        EXPECT_EQ(Stored("Level_Open"), 13);
        EXPECT_EQ(Stored("Total_Diamond"), claim ? 70 : 20);
        EXPECT_EQ(Stored("Total_Coin"), 650 + 300);
        EXPECT_EQ(Persist::ReadBool(Keys::KeyChestOwed), !claim);
    }
}

// The chest of a win the game ended on comes back over the next area that opens after a
// relaunch; its claim pays the prize once and closes it, and the area takes touches again.
// The win's own coins are not paid again.
TEST_F(KeyChestTest, AChestOwedAfterARelaunchIsOfferedOverTheArea) {
    eng::testing::TempDir dir;
    Launch({.storePath = dir.store()});
    GameGlobals::SelectedLevelScreen = 1;
    WinWithFullJar(5);
    AdvanceTo(1.0);
    Launch({.storePath = dir.store()}, false);
    Inventory::reloadAll();
    ASSERT_TRUE(Persist::ReadBool(Keys::KeyChestOwed));

    d().run(Router::MakeScene(Destination::Area, 1));
    d().step();
    auto* chest = d().findOf<Key_Collect_Gift>();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->owed());
    d().advance(2.6);
    d().tapNode(chest->claimButton(1));
    EXPECT_EQ(Stored("Total_Coin"), 650 + 300 + 800);
    EXPECT_FALSE(Persist::ReadBool(Keys::KeyChestOwed));
    EXPECT_EQ(Stored("Level_Open"), 6);
    d().advance(3.5);
    EXPECT_EQ(d().findOf<Key_Collect_Gift>(), nullptr);
    EXPECT_EQ(d().findOf<Level_Completed>(), nullptr);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
    EXPECT_EQ(Stored("Total_Coin"), 650 + 300 + 800);

    // Once claimed it is not offered again.
    d().run(Router::MakeScene(Destination::Area, 1));
    d().step();
    EXPECT_EQ(d().findOf<Key_Collect_Gift>(), nullptr);
}

// The level screen stores the win when it is decided, in one commit; the popups that follow
// don't store it a second time.
TEST_F(KeyChestTest, TheWinIsStoredOnceInOneCommit) {
    GameGlobals::SelectedPlayArea = 40;
    Level_Completed::StoreWin(true);
    EXPECT_EQ(Commits(), 1);
    EXPECT_EQ(Stored("Level_Open"), 41);
    EXPECT_EQ(Stored("Total_Coin"), 650 + 300);
    EXPECT_TRUE(Persist::ReadBool(Keys::KeyChestOwed));
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 40);
    Key_Collect_Gift* chest = WinWithFullJar(40);
    AdvanceTo(2.6);
    d().tapNode(chest->claimButton(3));
    d().advance(2.5);
    ASSERT_NE(d().findOf<Level_Completed>(), nullptr);
    EXPECT_EQ(Stored("Level_Open"), 41);
    EXPECT_EQ(WritesOf("Level_Open"), 1);
    EXPECT_EQ(WritesOf("Total_Coin"), 1);
    EXPECT_EQ(Stored("Total_Coin"), 650 + 300);
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 41);
}

}  // namespace
