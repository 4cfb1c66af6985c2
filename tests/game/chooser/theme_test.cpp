// The theme popup as the player meets it over area 1: the locks by level and by the kept unlock
// keys, choosing an open theme and seeing the level's tiles in it, a locked theme's hint (and a
// second tap on it), a hand-edited theme key, the entrance and the back button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Settings.h"
#include "engine/testing/Driver.h"
#include "game/areas/PlayArea_1.h"
#include "game/board/Tile_PlayArea.h"
#include "game/chooser/Theme_Selection.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Setting_Popup.h"
#include "tests/game/game_test_support.h"
#include "tests/support/TestHost.h"

namespace {

// The driver's clock starts on the 10th.
constexpr int kToday = 10;

class ThemeTest : public game_test::GameTest {
  protected:
    ThemeTest() { areaTutorialDone = true; }
    // A fresh process whose player has reached `level` with `theme` chosen. The daily reward and
    // the events' first openings are behind the player, so area 1 opens with nothing over it.
    void Start(int level, int theme = 1) {
        Launch({});
        Persist::WriteInt(Keys::Level_Open, level);
        Persist::WriteInt(Keys::SelectedTheme, theme);
        Persist::WriteBool(Keys::DailyRewardFirstTime, true);
        Persist::WriteInt(Keys::DailyRewardDate, kToday);
        for (const char* k :
             {Keys::FirstTimeSpinOpen, Keys::FirstTimeHalloweenOpen, Keys::FirstTimeCarnivalOpen})
            Persist::WriteBool(k, true);
    }

    // Opens area 1, taps its theme button and returns the popup on its first frame; the store's
    // write log starts afresh there.
    Theme_Selection* OpenPopup() {
        d().run(PlayArea_1::createScene());
        d().advance(1.1);
        d().tapNode(driver->findOf<PlayArea_1>()->themeSprite(1));
        for (int i = 0; i < 60 && !Popup(); ++i) d().step();
        popup = Popup();
        eng::SettingsStore::instance().clearLog();
        tapsAtOpen = Plays(kTap);
        return popup;
    }
    // Opens it and waits until input is on and the cards have popped in.
    Theme_Selection* OpenSettled() {
        if (!OpenPopup()) return nullptr;
        d().advance(1.7);
        return popup;
    }
    Theme_Selection* Popup() const { return driver->findOf<Theme_Selection>(); }

    void TapCard(int n) { d().tapNode(popup->card(n)); }

    static int WritesOf(const std::string& key) {
        const auto w = eng::SettingsStore::instance().writes();
        return static_cast<int>(
            std::count_if(w.begin(), w.end(), [&](const auto& e) { return e.key == key; }));
    }
    static int Plays(const std::string& sound) { return eng::Audio::instance().playCount(sound); }
    // Tap sounds since the popup opened (the area's theme button plays one before).
    int PopupTaps() const { return Plays(kTap) - tapsAtOpen; }

    static constexpr const char* kTap = "tap button.mp3";
    Theme_Selection* popup = nullptr;
    int tapsAtOpen = 0;
};

// --- locks and the highlight at opening
// -----------------------------------------------------------

struct LockCase {
    const char* name;
    int level, theme;
    bool key2Before, key3Before;  // unlock keys kept from an earlier opening
    bool locked2, locked3;
    bool key2After, key3After;
};

class ThemeLockTest : public ThemeTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ThemeLockTest, LocksFollowTheLevelAndTheKeptUnlocks) {
    const LockCase& c = GetParam();
    Start(c.level, c.theme);
    if (c.key2Before) Persist::WriteBool(Keys::Them2UnLock, true);
    if (c.key3Before) Persist::WriteBool(Keys::Them3UnLock, true);
    ASSERT_NE(OpenPopup(), nullptr);

    EXPECT_FALSE(popup->isThemeLocked(1));
    EXPECT_EQ(popup->isThemeLocked(2), c.locked2);
    EXPECT_EQ(popup->isThemeLocked(3), c.locked3);
    EXPECT_EQ(Persist::ReadBool(Keys::Them2UnLock), c.key2After);
    EXPECT_EQ(Persist::ReadBool(Keys::Them3UnLock), c.key3After);
    EXPECT_EQ(popup->highlightedTheme(), c.theme);
    EXPECT_EQ(GameGlobals::SelectedTheme, c.theme);
    EXPECT_EQ(GameGlobals::SelectedPlayArea, c.level);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ThemeLockTest,
    ::testing::Values(LockCase{"Level49", 49, 1, false, false, true, true, false, false},
                      LockCase{"Level50", 50, 1, false, false, false, true, true, false},
                      LockCase{"Level119", 119, 1, false, false, false, true, true, false},
                      LockCase{"Level120", 120, 1, false, false, false, false, true, true},
                      LockCase{"Level300", 300, 2, false, false, false, false, true, true},
                      // The chosen theme is never shown locked.
                      LockCase{"ChosenThreeAt49", 49, 3, false, false, true, false, false, false},
                      // Once set, an unlock stays whatever the level reads now.
                      LockCase{"KeptUnlocks", 10, 1, true, true, false, false, true, true}),
    [](const ::testing::TestParamInfo<LockCase>& row) { return std::string(row.param.name); });

TEST_F(ThemeTest, EntranceAndInputGating) {
    Start(120);
    ASSERT_NE(OpenPopup(), nullptr);
    EXPECT_GE(th->count("MultitouchDisable"), 1);
    EXPECT_EQ(popup->background()->getOpacity(), 255);
    EXPECT_EQ(popup->getParent(), driver->findOf<PlayArea_1>());
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(popup->card(n)->getScale(), 0.f);
    EXPECT_EQ(popup->title()->getScale(), 0.f);

    d().advance(0.6);
    EXPECT_GT(popup->card(1)->getScale(), 0.f);
    EXPECT_EQ(popup->card(2)->getScale(), 0.f);
    // Touches wait for the first second: a tap on the grown first card chooses nothing.
    EXPECT_FALSE(driver->inputOn());
    d().advance(0.3);
    TapCard(2);
    EXPECT_EQ(WritesOf(Keys::SelectedTheme), 0);
    EXPECT_EQ(PopupTaps(), 0);

    d().advance(0.8);
    EXPECT_TRUE(driver->inputOn());
    for (int n = 1; n <= 3; ++n) EXPECT_FLOAT_EQ(popup->card(n)->getScale(), 1.f);
    EXPECT_FLOAT_EQ(popup->title()->getScale(), 1.f);
}

// --- choosing -----------------------------------------------------------------------------------

TEST_F(ThemeTest, ChoosingAnOpenThemeStoresItAndTheLevelShowsItsTiles) {
    struct Case {
        int stored, chosen;
    };
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{3, 1}}) {
        SCOPED_TRACE(c.chosen);
        Start(120, c.stored);
        ASSERT_NE(OpenSettled(), nullptr);

        TapCard(c.chosen);
        // Stored at once, while the press still holds the input.
        EXPECT_EQ(Persist::ReadInt(Keys::SelectedTheme), c.chosen);
        EXPECT_EQ(GameGlobals::SelectedTheme, c.chosen);
        EXPECT_EQ(WritesOf(Keys::SelectedTheme), 1);
        EXPECT_EQ(popup->highlightedTheme(), c.chosen);
        EXPECT_FALSE(driver->inputOn());
        d().advance(0.25);
        EXPECT_TRUE(driver->inputOn());
        EXPECT_EQ(PopupTaps(), 1);
        // The popup stays open after a choice.
        EXPECT_EQ(Popup(), popup);

        d().tapNode(popup->backButton());
        d().advance(0.3);
        ASSERT_EQ(Popup(), nullptr);
        EXPECT_EQ(driver->sceneName(), "PlayArea_1");

        // The area's play button: the level's tiles are in the chosen theme.
        d().tapNode(driver->findOf<PlayArea_1>()->playButton());
        d().advance(0.3);
        ASSERT_EQ(driver->sceneName(), "Tile_PlayArea");
        Tile_PlayArea* board = driver->findOf<Tile_PlayArea>();
        ASSERT_NE(board, nullptr);
        ASSERT_GT(board->tileCount(), 0);
        const std::string prefix = "CPA_PA_Icon_" + std::to_string(c.chosen) + "_";
        for (int k = 1; k <= board->tileCount(); ++k)
            ASSERT_EQ(board->parts(k).icon->getPicture().rfind(prefix, 0), 0u) << "tile " << k;
    }
}

TEST_F(ThemeTest, ChoosingTheChosenThemeStoresItAgain) {
    Start(120, 2);
    ASSERT_NE(OpenSettled(), nullptr);
    TapCard(2);
    EXPECT_EQ(WritesOf(Keys::SelectedTheme), 1);
    EXPECT_EQ(popup->highlightedTheme(), 2);
}

TEST_F(ThemeTest, LockedThemeShowsItsHintAndChoosesNothing) {
    Start(49);
    ASSERT_NE(OpenSettled(), nullptr);

    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        eng::Sprite* hint = popup->hint(n);
        EXPECT_EQ(hint->getPicture(), "Theme_Instruction_" + std::to_string(n) + ".png");
        const int taps = PopupTaps();
        TapCard(n);
        EXPECT_EQ(PopupTaps(), taps + 1);
        EXPECT_FALSE(driver->inputOn());
        d().advance(0.55);
        EXPECT_TRUE(driver->inputOn());
        EXPECT_EQ(hint->getOpacity(), 255);
        d().advance(1.9);
        EXPECT_EQ(hint->getOpacity(), 255);
        d().advance(0.6);
        EXPECT_EQ(hint->getOpacity(), 0);

        EXPECT_EQ(WritesOf(Keys::SelectedTheme), 0);
        EXPECT_EQ(Persist::ReadInt(Keys::SelectedTheme), 1);
        EXPECT_EQ(popup->highlightedTheme(), 1);
        EXPECT_TRUE(popup->isThemeLocked(n));
    }
}

TEST_F(ThemeTest, SecondTapOnALockedThemeShowsTheHintItsFullTime) {
    Start(49);
    ASSERT_NE(OpenSettled(), nullptr);
    eng::Sprite* hint = popup->hint(2);
    TapCard(2);
    d().advance(2.0);
    TapCard(2);
    // The first showing would fade out now; the second keeps the hint up for its 2 s.
    d().advance(1.5);
    EXPECT_EQ(hint->getOpacity(), 255);
    d().advance(1.0);
    EXPECT_EQ(hint->getOpacity(), 255);
    d().advance(0.6);
    EXPECT_EQ(hint->getOpacity(), 0);
}

TEST_F(ThemeTest, CardTappedWhileGrowingInEndsAtFullSize) {
    Start(120);
    ASSERT_NE(OpenPopup(), nullptr);
    // The third card grows from 0.9 s to 1.4 s; a press begun at 1.3 s would end after it.
    d().advance(1.3);
    ASSERT_TRUE(driver->inputOn());
    TapCard(3);
    EXPECT_EQ(Persist::ReadInt(Keys::SelectedTheme), 3);
    d().advance(0.6);
    EXPECT_FLOAT_EQ(popup->card(3)->getScale(), 1.f);
}

// --- a hand-edited theme key
// ----------------------------------------------------------------------

TEST_F(ThemeTest, StoredThemeOutsideTheThreeHighlightsNoneAndCanBeChosenAgain) {
    for (int stored : {0, 4, -3, 1000000}) {
        SCOPED_TRACE(stored);
        Start(49, stored);
        ASSERT_NE(OpenSettled(), nullptr);
        EXPECT_EQ(popup->highlightedTheme(), 0);
        EXPECT_TRUE(d().logContains("outside 1..3"));
        EXPECT_FALSE(popup->isThemeLocked(1));
        EXPECT_TRUE(popup->isThemeLocked(2));
        EXPECT_TRUE(popup->isThemeLocked(3));
        // Nothing is rewritten until the player chooses.
        EXPECT_EQ(Persist::ReadInt(Keys::SelectedTheme), stored);

        TapCard(1);
        EXPECT_EQ(Persist::ReadInt(Keys::SelectedTheme), 1);
        EXPECT_EQ(popup->highlightedTheme(), 1);
    }
}

// --- closing ------------------------------------------------------------------------------------

TEST_F(ThemeTest, BackButtonClosesOnceAndLeavesTheAreaAsItWas) {
    Start(120, 2);
    ASSERT_NE(OpenSettled(), nullptr);
    PlayArea_1* area = driver->findOf<PlayArea_1>();
    const int enables = th->count("MultitouchEnable");

    d().tapNode(popup->backButton());
    // The press holds the input: a second tap on the back button and a tap on a card are lost.
    EXPECT_FALSE(driver->inputOn());
    d().tapNode(popup->backButton());
    TapCard(3);
    d().advance(0.3);

    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(PopupTaps(), 1);
    EXPECT_EQ(th->count("MultitouchEnable"), enables + 1);
    EXPECT_EQ(Persist::ReadInt(Keys::SelectedTheme), 2);
    EXPECT_EQ(WritesOf(Keys::SelectedTheme), 0);
    EXPECT_EQ(driver->findOf<PlayArea_1>(), area);
    EXPECT_TRUE(driver->inputOn());

    // The area takes taps again.
    d().tapNode(area->settingsButton());
    d().advance(0.3);
    EXPECT_NE(driver->findOf<Setting_Popup>(), nullptr);
}

TEST_F(ThemeTest, CloseCalledTwiceInOneFrameClosesOnce) {
    Start(120);
    ASSERT_NE(OpenSettled(), nullptr);
    const int enables = th->count("MultitouchEnable");
    popup->CloseAction();
    popup->CloseAction();
    d().advance(0.3);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(PopupTaps(), 1);
    EXPECT_EQ(th->count("MultitouchEnable"), enables + 1);
    EXPECT_TRUE(driver->inputOn());
}

TEST_F(ThemeTest, BackKeyOnlySwitchesTheKeysOff) {
    Start(120);
    ASSERT_NE(OpenPopup(), nullptr);
    d().advance(2.2);
    EXPECT_TRUE(popup->isKeyboardEnabled());
    d().back();
    d().advance(0.5);
    EXPECT_EQ(Popup(), popup);
    EXPECT_FALSE(popup->isKeyboardEnabled());
}

}  // namespace
