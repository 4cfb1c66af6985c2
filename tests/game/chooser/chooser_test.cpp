// The area chooser as the player meets it: the cards and their locks by the stored area
// progress, the first scroll, entering an open area, a locked card's hint, drags of the card
// scroll, the header buttons and the life countdown from the out-of-lives stamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/Settings.h"
#include "engine/testing/Driver.h"
#include "game/chooser/Main_LevelScreen.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Setting_Popup.h"
#include "game/outcome/Refil_Life_Popup.h"
#include "tests/game/game_test_support.h"
#include "tests/support/TestHost.h"

namespace {

// The driver's clock starts on the 10th at 12:00:00.
constexpr int kToday = 10;
constexpr int kNoonSeconds = 12 * 3600;

class ChooserTest : public game_test::GameTest {
  protected:
    // A fresh start for one row of a table inside a test.
    void Restart() {
        TearDown();
        SetUp();
    }

    // The out-of-lives stamp, written `age` seconds before now (today).
    static void StampLivesOut(int age) {
        const int t = kNoonSeconds - age;
        Persist::WriteInt("GameDate", kToday);
        Persist::WriteInt("GameHours", t / 3600);
        Persist::WriteInt("GameMinutes", t / 60 % 60);
        Persist::WriteInt("GameSeconds", t % 60);
    }

    // Opens the chooser as the running scene and runs its first frame (timers count from the
    // frame after it); the store's write log starts afresh here.
    Main_LevelScreen* Open() {
        eng::SettingsStore::instance().clearLog();
        d().run(Main_LevelScreen::createScene());
        d().step();
        screen = d().findOf<Main_LevelScreen>();
        return screen;
    }
    // Opens it and waits until input is on and the first scroll has settled.
    Main_LevelScreen* OpenAndSettle() {
        Open();
        d().advance(1.2);
        return screen;
    }

    static int WritesOf(const std::string& key) {
        const auto w = eng::SettingsStore::instance().writes();
        return static_cast<int>(
            std::count_if(w.begin(), w.end(), [&](const auto& e) { return e.key == key; }));
    }
    int Plays(const std::string& sound) const {
        int n = 0;
        for (const auto& c : driver->audioCalls())
            if (c.op == "playEffect" && c.name == sound) ++n;
        return n;
    }
    std::string LifeText() const { return screen->lifeLabel()->getString(); }
    // The centre of a card on screen.
    eng::Vec2 CardPoint(int n) const { return eng::testing::Driver::centreOf(screen->card(n)); }

    eng::testing::Driver& d() { return *driver; }

    Main_LevelScreen* screen = nullptr;
};

// --- cards, locks and the first scroll
// ------------------------------------------------------------

struct ProgressCase {
    int progress;
    bool open1, open2, open3;
    float settledPercent;  // where the first scroll ends
    bool jumpsFirst;       // starts at the right end, then glides back
    bool warns;            // a stored value outside 1..4
};

class ChooserProgressTest : public ChooserTest,
                            public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ChooserProgressTest, CardsLocksAndFirstScroll) {
    const ProgressCase& c = GetParam();
    Persist::WriteInt(Keys::MS_LevelOpen, c.progress);
    ASSERT_NE(Open(), nullptr);

    const bool open[] = {c.open1, c.open2, c.open3};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        eng::MenuItemImage* card = screen->card(n);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getTag(), n);
        const std::string picture =
            (open[n - 1] ? "MLS_Item_" : "MLS_Lock_Item_") + std::to_string(n) + ".png";
        EXPECT_EQ(card->getNormalImage(), picture);
        EXPECT_EQ(card->getOpacity(), open[n - 1] ? 255 : 254);
        EXPECT_EQ(screen->isCardLocked(n), !open[n - 1]);
        EXPECT_EQ(screen->hint(n)->getScale(), 0.f);
    }
    // Card 1 at (x1, y); each next card one card width and 30 units on; four widths of room.
    const eng::Size s = screen->card(1)->getContentSize();
    EXPECT_EQ(screen->card(1)->getPosition(),
              eng::Vec2(std::trunc(s.width / 2 + 60), std::trunc(s.height / 2 + 80)));
    EXPECT_EQ(screen->card(2)->getPositionX() - screen->card(1)->getPositionX(), s.width + 30);
    EXPECT_EQ(screen->card(3)->getPositionX() - screen->card(2)->getPositionX(), s.width + 30);
    EXPECT_EQ(screen->scroll()->getInnerContainerSize().width, 4 * s.width);

    // Right after opening: at the far end for the jump-and-return scroll, else just leaving the
    // start.
    if (c.jumpsFirst)
        EXPECT_NEAR(screen->scroll()->getScrolledPercentHorizontal(), 100.f, 0.01f);
    else
        EXPECT_LT(screen->scroll()->getScrolledPercentHorizontal(), 10.f);
    d().advance(1.2);
    EXPECT_NEAR(screen->scroll()->getScrolledPercentHorizontal(), c.settledPercent, 0.01f);
    EXPECT_EQ(d().logContains("outside 1..4"), c.warns);
    EXPECT_TRUE(d().missingAssets().empty());
}

INSTANTIATE_TEST_SUITE_P(AreaProgress, ChooserProgressTest,
                         ::testing::Values(ProgressCase{1, true, false, false, 0.f, true, false},
                                           ProgressCase{2, true, true, false, 43.91f, false, false},
                                           ProgressCase{3, true, true, true, 95.99f, false, false},
                                           ProgressCase{4, true, true, true, 0.f, true, false},
                                           ProgressCase{0, false, false, false, 0.f, true, true},
                                           ProgressCase{-7, false, false, false, 0.f, true, true},
                                           ProgressCase{99, true, true, true, 0.f, true, true}),
                         [](const ::testing::TestParamInfo<ProgressCase>& row) {
                             const int p = row.param.progress;
                             return p < 0 ? "minus" + std::to_string(-p) : std::to_string(p);
                         });

// --- card taps
// ------------------------------------------------------------------------------------

TEST_F(ChooserTest, TouchesWaitOneSecondAfterOpening) {
    Persist::WriteInt(Keys::MS_LevelOpen, 4);
    Open();
    EXPECT_EQ(th->count("MultitouchDisable"), 1);
    d().advance(0.5);
    d().tap(CardPoint(1));
    d().advance(0.5);
    EXPECT_EQ(driver->sceneName(), "Main_LevelScreen");
    EXPECT_EQ(Plays("tap button.mp3"), 0);
}

TEST_F(ChooserTest, OpenCardEntersItsAreaAfterThePress) {
    struct Case {
        int progress, card;
        const char* scene;
    };
    for (const Case c : {Case{1, 1, "PlayArea_1"}, Case{2, 2, "PlayArea_2"},
                         Case{3, 3, "PlayArea_3"}, Case{4, 1, "PlayArea_1"}}) {
        SCOPED_TRACE(c.scene);
        Restart();
        Persist::WriteInt(Keys::MS_LevelOpen, c.progress);
        OpenAndSettle();
        d().tap(CardPoint(c.card));
        EXPECT_EQ(Plays("tap button.mp3"), 1);
        EXPECT_TRUE(d().logContains("Button clicked ENDED"));
        // Input is off through the 0.2 s press, and the area comes after it.
        EXPECT_FALSE(eng::Director::instance().getEventDispatcher().isEnabled());
        EXPECT_EQ(driver->sceneName(), "Main_LevelScreen");
        d().advance(0.25);
        EXPECT_EQ(driver->sceneName(), c.scene);
    }
}

TEST_F(ChooserTest, LockedCardShowsItsHintAndNeverEnters) {
    Persist::WriteInt(Keys::MS_LevelOpen, 1);
    OpenAndSettle();
    eng::Sprite* hint = screen->hint(2);

    d().tap(CardPoint(2));
    EXPECT_EQ(Plays("Bubble_pop.mp3"), 1);
    EXPECT_EQ(Plays("tap button.mp3"), 0);
    EXPECT_FALSE(eng::Director::instance().getEventDispatcher().isEnabled());
    d().advance(0.25);
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
    d().advance(0.3);
    EXPECT_FLOAT_EQ(hint->getScale(), 1.f);
    d().advance(4.9);  // 5.45 s after the tap: still up
    EXPECT_FLOAT_EQ(hint->getScale(), 1.f);
    d().advance(0.35);  // 0.5 + 5.0 + 0.2 s: gone
    EXPECT_FLOAT_EQ(hint->getScale(), 0.f);
    EXPECT_FLOAT_EQ(screen->hint(3)->getScale(), 0.f);

    // Tapped again: the sound and the hint again, and still no area.
    d().tap(CardPoint(2));
    d().advance(1.0);
    EXPECT_EQ(Plays("Bubble_pop.mp3"), 2);
    EXPECT_FLOAT_EQ(hint->getScale(), 1.f);
    EXPECT_EQ(driver->sceneName(), "Main_LevelScreen");
    EXPECT_EQ(d().scenes().size(), 1u);
}

TEST_F(ChooserTest, ReTappedLockedCardRestartsItsHint) {
    Persist::WriteInt(Keys::MS_LevelOpen, 1);
    OpenAndSettle();
    eng::Sprite* hint = screen->hint(3);
    d().tap(CardPoint(3));
    d().advance(3.0);
    d().tap(CardPoint(3));  // the first showing would close 5.7 s after the first tap
    EXPECT_LE(hint->getNumberOfRunningActions(), 1u);
    d().advance(0.6);
    EXPECT_FLOAT_EQ(hint->getScale(), 1.f);
    d().advance(4.8);  // 8.4 s after the first tap, 5.4 s after the second: still up
    EXPECT_FLOAT_EQ(hint->getScale(), 1.f);
    d().advance(0.35);
    EXPECT_FLOAT_EQ(hint->getScale(), 0.f);
    EXPECT_EQ(hint->getNumberOfRunningActions(), 0u);
}

TEST_F(ChooserTest, DragAcrossACardScrollsAndNeverTapsIt) {
    Persist::WriteInt(Keys::MS_LevelOpen, 4);
    OpenAndSettle();
    const eng::Vec2 start = CardPoint(1);
    const float innerBefore = screen->scroll()->getInnerContainer()->getPositionX();

    // Across the card and off it.
    d().drag(start, start + eng::Vec2(-250, 0));
    EXPECT_LT(screen->scroll()->getInnerContainer()->getPositionX(), innerBefore - 200);

    // Away and back, released over the card it started on.
    const eng::Vec2 back = CardPoint(1);
    d().touchDown(back);
    d().touchMove(back + eng::Vec2(-60, 0));
    d().touchMove(back + eng::Vec2(-120, 0));
    d().touchMove(back + eng::Vec2(-60, 0));
    d().touchUp(back + eng::Vec2(-60, 0));

    d().advance(0.5);
    EXPECT_EQ(driver->sceneName(), "Main_LevelScreen");
    EXPECT_FALSE(d().logContains("Button clicked ENDED"));
    EXPECT_EQ(Plays("tap button.mp3"), 0);

    // A still tap after the drags still enters.
    d().tap(CardPoint(2));
    d().advance(0.25);
    EXPECT_EQ(driver->sceneName(), "PlayArea_2");
}

// --- header
// ---------------------------------------------------------------------------------------

TEST_F(ChooserTest, HeaderShowsTheStoredCounts) {
    Persist::WriteInt(Keys::Total_Coin, 1234);
    Persist::WriteInt(Keys::Total_Diamond, 7);
    Persist::WriteInt(Keys::Total_Life, 3);
    GameGlobals::Total_Coin = 1;  // stale mirrors are reloaded
    Open();
    EXPECT_EQ(screen->coinLabel()->getString(), "1234");
    EXPECT_EQ(screen->diamondLabel()->getString(), "7");
    EXPECT_EQ(LifeText(), "03");
    EXPECT_EQ(screen->coinPanel()->getPositionX(), screen->settingsButton()->getPositionX() - 125);
    EXPECT_EQ(screen->coinLabel()->getFont(), "MOHRROUNDED-BOLDIT.TTF");
    EXPECT_TRUE(d().missingAssets().empty());
}

TEST_F(ChooserTest, SettingsButtonOpensTheSettingsPopup) {
    OpenAndSettle();
    d().tapNode(screen->settingsButton());
    EXPECT_EQ(Plays("tap button.mp3"), 1);
    d().advance(0.25);
    Setting_Popup* popup = d().findOf<Setting_Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), screen);
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
}

TEST_F(ChooserTest, DiamondPanelAndEmptySpaceDoNothing) {
    OpenAndSettle();
    d().tapNode(screen->diamondPanel());
    d().tap({700, 600});
    d().advance(0.5);
    EXPECT_EQ(Plays("tap button.mp3"), 0);
    EXPECT_EQ(d().findOf<Setting_Popup>(), nullptr);
    EXPECT_EQ(driver->sceneName(), "Main_LevelScreen");
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
}

TEST_F(ChooserTest, LifePanelAsksForTheRefillOnlyWithoutLives) {
    struct Case {
        int lives;
        bool playAreaOpen;
        bool asks;
    };
    for (const Case c : {Case{0, false, true}, Case{0, true, false}, Case{2, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.lives << " lives, play area open " << c.playAreaOpen);
        Restart();
        Persist::WriteInt(Keys::Total_Life, c.lives);
        StampLivesOut(300);  // a running countdown keeps the lives as they are
        OpenAndSettle();
        GameGlobals::isPlayAreaOpen = c.playAreaOpen;
        d().tapNode(screen->lifePanel());
        EXPECT_EQ(Plays("tap button.mp3"), 1);
        d().advance(0.25);
        auto* popup = d().findOf<Refil_Life_Popup>();
        EXPECT_EQ(popup != nullptr, c.asks);
        if (popup) {
            EXPECT_EQ(popup->getParent(), screen);
            EXPECT_EQ(popup->getLocalZOrder(), 1000);
        }
        // Input is on again: at once, or once the popup's opening second is over.
        d().advance(1.0);
        EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
    }
}

TEST_F(ChooserTest, BackKeyOnlySwitchesKeysOff) {
    OpenAndSettle();
    d().advance(1.0);
    EXPECT_TRUE(screen->isKeyboardEnabled());
    d().back();
    EXPECT_FALSE(screen->isKeyboardEnabled());
    EXPECT_EQ(driver->sceneName(), "Main_LevelScreen");
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
}

// --- the life countdown
// ---------------------------------------------------------------------------

TEST_F(ChooserTest, CountdownFromAStamp100SecondsOld) {
    Persist::WriteInt(Keys::Total_Life, 0);
    StampLivesOut(100);
    Open();
    // 28 minutes and 20 seconds left, less the tick at opening.
    EXPECT_EQ(LifeText(), "28:19");
    EXPECT_EQ(GameGlobals::MGTimeMinutes, 28);
    EXPECT_EQ(GameGlobals::MGTimeSeconds, 19);
    EXPECT_TRUE(screen->isLifeCountdownRunning());
    d().advance(1.0);
    EXPECT_EQ(LifeText(), "28:18");
    // A minute's seconds run down to 01; the next tick is the next minute's 59.
    d().advance(17.0);
    EXPECT_EQ(LifeText(), "28:01");
    d().advance(1.0);
    EXPECT_EQ(LifeText(), "27:59");
    // Nothing is written while it runs, and the lives stay out.
    EXPECT_EQ(WritesOf("Total_Life"), 0);
    EXPECT_EQ(WritesOf("GameDate"), 0);
    EXPECT_EQ(GameGlobals::Total_Life, 0);
}

TEST_F(ChooserTest, CountdownLabelsByStampAge) {
    struct Case {
        int age, lives;
        const char* label;
        bool running;
    };
    for (const Case c :
         {Case{450, 0, "22:29", true}, Case{1740, 0, "00:59", true}, Case{1798, 0, "00:01", true},
          Case{1700, 5, "01:39", true}, Case{1799, 0, "Full", false}, Case{1800, 0, "Full", false},
          Case{1800, 3, "03", false}, Case{-40, 0, "29:59", true}}) {
        SCOPED_TRACE(c.age);
        Restart();
        Persist::WriteInt(Keys::Total_Life, c.lives);
        StampLivesOut(c.age);
        Open();
        EXPECT_EQ(LifeText(), c.label);
        EXPECT_EQ(screen->isLifeCountdownRunning(), c.running);
        EXPECT_EQ(Persist::ReadInt("GameDate"), c.running ? kToday : 0);
    }
}

TEST_F(ChooserTest, ExpiredStampGivesFiveLivesOnce) {
    struct Case {
        const char* what;
        int day, age;
    };
    for (const Case c : {Case{"yesterday, an hour ago", kToday - 1, 3600},
                         Case{"yesterday, a minute before midnight", kToday - 1, 0},
                         Case{"1799 s old", kToday, 1799}, Case{"no stamp", 0, 0}}) {
        SCOPED_TRACE(c.what);
        Restart();
        Persist::WriteInt(Keys::Total_Life, 0);
        StampLivesOut(c.age);
        Persist::WriteInt("GameDate", c.day);
        if (c.day == kToday - 1 && c.age == 0) {
            Persist::WriteInt("GameHours", 23);
            Persist::WriteInt("GameMinutes", 59);
        }
        Open();
        EXPECT_EQ(LifeText(), "Full");
        EXPECT_EQ(Persist::ReadInt(Keys::Total_Life), 5);
        EXPECT_EQ(GameGlobals::Total_Life, 5);
        for (const char* key : {"GameDate", "GameHours", "GameMinutes", "GameSeconds"})
            EXPECT_EQ(Persist::ReadInt(key), 0) << key;
        EXPECT_FALSE(screen->isLifeCountdownRunning());
        d().advance(3.0);
        EXPECT_EQ(WritesOf("Total_Life"), 1);
        EXPECT_EQ(WritesOf("GameDate"), 1);
        // With lives back, the life panel opens nothing.
        d().tapNode(screen->lifePanel());
        d().advance(0.25);
        EXPECT_EQ(d().findOf<Refil_Life_Popup>(), nullptr);
    }
}

TEST_F(ChooserTest, CountdownEndWhileOpenRefillsOnceAndStops) {
    Persist::WriteInt(Keys::Total_Life, 0);
    StampLivesOut(1795);
    Open();
    EXPECT_EQ(LifeText(), "00:04");
    d().advance(3.0);
    EXPECT_EQ(LifeText(), "00:01");
    d().advance(1.0);
    EXPECT_EQ(LifeText(), "Full");
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Life), 5);
    EXPECT_EQ(Persist::ReadInt("GameDate"), 0);
    EXPECT_FALSE(screen->isLifeCountdownRunning());
    d().advance(5.0);
    EXPECT_EQ(WritesOf("Total_Life"), 1);
    EXPECT_EQ(WritesOf("GameDate"), 1);
}

TEST_F(ChooserTest, CountdownEndKeepsLivesAlreadyRefilled) {
    // Lives bought while the countdown ran (the key written, the stamp cleared elsewhere).
    Persist::WriteInt(Keys::Total_Life, 3);
    StampLivesOut(1797);
    Open();
    d().advance(2.0);
    EXPECT_EQ(LifeText(), "03");
    EXPECT_EQ(WritesOf("Total_Life"), 0);
}

// While the app is in the background no frame runs, so no tick; the clock goes on. Back in the
// foreground the countdown shows what its stamp says, and one that ran out meanwhile ends.
TEST_F(ChooserTest, TheCountdownFollowsItsStampAfterTheBackground) {
    struct Case {
        double away;
        const char* shown;
    };
    for (const Case& c : {Case{600.5, "18:18"}, Case{1800, "Full"}}) {
        Restart();
        Persist::WriteInt(Keys::Total_Life, 0);
        StampLivesOut(100);
        Open();
        ASSERT_EQ(LifeText(), "28:19");
        GameApplication* app = GameApplication::startHook();
        app->applicationDidEnterBackground();
        d().advance(0.5);
        eng::Clock::advance(c.away);
        app->applicationWillEnterForeground();
        d().step();
        EXPECT_EQ(LifeText(), c.shown) << c.away;
        d().advance(1.0);
        if (std::string(c.shown) == "Full") {
            EXPECT_FALSE(screen->isLifeCountdownRunning());
            EXPECT_EQ(Persist::ReadInt(Keys::Total_Life), 5);
        } else {
            EXPECT_EQ(LifeText(), "18:17");
        }
    }
}

}  // namespace
