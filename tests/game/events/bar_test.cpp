// The event button bar: its buttons by level and first-open keys, the first openings, the spin
// cooldown on the wheel button, the presses, the slides, and the gate while the daily reward is
// open over the area.
#include "events_test_support.h"
#include "game/frame/Router.h"
#include "game/frame/Stamps.h"

namespace {

using events_test::EventTest;
using events_test::Test_Opener;
using events_test::WithSeed;
using events_test::WithStore;

class BarTest : public EventTest {
  protected:
    // The bar on the test opener at depth 1000, as an area adds it.
    LevelScreen_Buttons* OpenBar(int level, double settle = 1.1) {
        Persist::WriteInt(Keys::Level_Open, level);
        GameGlobals::SelectedPlayArea = level;
        opener = RunOpener();
        if (stampAge_ >= 0) WriteStamp(stampAge_);
        eng::SettingsStore::instance().clearLog();
        auto* bar = dynamic_cast<LevelScreen_Buttons*>(
            Router::OpenPopup(PopupRoute::EventBar, opener, kPopupDepth));
        d().advance(settle);
        return bar;
    }
    // A spin cooldown stamp `age` seconds old when the bar is built.
    void StampAgo(int age) { stampAge_ = age; }
    static void WriteStamp(int age) {
        const eng::LocalDateTime now = eng::Clock::now();
        const int t = now.hour * 3600 + now.minute * 60 + now.second - age;
        Persist::WriteInt("SpinGameDate", now.day);
        Persist::WriteInt("SpinGameHours", t / 3600);
        Persist::WriteInt("SpinGameMinutes", (t / 60) % 60);
        Persist::WriteInt("SpinGameSeconds", t % 60);
    }
    Spin_Screen* WheelOnBar(LevelScreen_Buttons* bar) {
        for (eng::Node* n : bar->getChildren())
            if (auto* w = dynamic_cast<Spin_Screen*>(n)) return w;
        return nullptr;
    }
    Test_Opener* opener = nullptr;
    int stampAge_ = -1;
};

TEST_F(BarTest, ButtonsShowByLevelAndFirstOpenKeys) {
    struct Case {
        int level;
        bool spinKey, boxKey, claimKey;
        int boxDay;  // "SelectedHalloween"
        bool wheel, box, claim;
    };
    const Case cases[] = {
        {12, false, false, false, 1, false, false, false},
        {12, true, false, false, 1, true, false, false},
        {12, true, true, true, 1, true, true, true},
        {13, true, false, false, 1, true, false, false},
        {14, true, true, false, 1, true, true, false},
        {16, true, false, false, 1, true, true, false},
        {18, true, true, true, 1, true, true, true},
        {20, true, true, true, 5, true, false, true},
        {20, true, true, true, 4, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", box day " + std::to_string(c.boxDay));
        Launch({});
        Persist::WriteBool(Keys::FirstTimeSpinOpen, c.spinKey);
        Persist::WriteBool(Keys::FirstTimeHalloweenOpen, c.boxKey);
        Persist::WriteBool(Keys::FirstTimeCarnivalOpen, c.claimKey);
        Persist::WriteInt(Keys::SelectedHalloween, c.boxDay);
        LevelScreen_Buttons* bar = OpenBar(c.level);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getParent(), opener);
        EXPECT_EQ(bar->getLocalZOrder(), kPopupDepth);
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(bar->wheelPicture(k)->isVisible(), c.wheel) << k;
        EXPECT_EQ(bar->wheelLabel()->isVisible(), c.wheel);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(bar->boxPicture(k)->isVisible(), c.box) << k;
        EXPECT_EQ(bar->boxLabel()->isVisible(), c.box);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(bar->claimPicture(k)->isVisible(), c.claim) << k;
        EXPECT_EQ(bar->claimLabel()->isVisible(), c.claim);
        // Nothing opened by itself: every key was set or the level is none of 13, 14, 18.
        EXPECT_EQ(WheelOnBar(bar), nullptr);
        // Below level 13 the stamp is not looked at.
        if (c.level < 13) {
            EXPECT_EQ(WritesOf("SpinGameDate"), 0);
        }
    }
}

TEST_F(BarTest, EachEventOpensByItselfOnceAtItsLevel) {
    // Level 13: the wheel opens on the bar, even while a cooldown runs.
    StampAgo(100);
    LevelScreen_Buttons* bar = OpenBar(13, 0.1);
    EXPECT_TRUE(Bool(Keys::FirstTimeSpinOpen));
    Spin_Screen* wheel = WheelOnBar(bar);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getLocalZOrder(), kPopupDepth);
    EXPECT_TRUE(bar->wheelPicture(1)->isVisible());

    // The next opening at level 13 only shows the button.
    Launch({});
    Persist::WriteBool(Keys::FirstTimeSpinOpen, true);
    EXPECT_EQ(WheelOnBar(OpenBar(13, 0.1)), nullptr);

    // Levels 14 and 18 set their keys (the ladders open through the router).
    for (int level : {14, 18}) {
        Launch({});
        OpenBar(level, 0.1);
        EXPECT_EQ(Bool(level == 14 ? Keys::FirstTimeHalloweenOpen : Keys::FirstTimeCarnivalOpen),
                  true);
    }
}

TEST_F(BarTest, TheWheelButtonCountsTheCooldownDown) {
    struct Case {
        const char* what;
        int age;            // -1: no stamp; -2: yesterday's
        const char* label;  // after the first tick at creation
        bool waiting;
    };
    const Case cases[] = {
        {"just claimed", 0, "29:59", true},  {"59 s ago", 59, "28:59", true},
        {"1799 s ago", 1799, "Spin", false}, {"1800 s ago", 1800, "Spin", false},
        {"no stamp", -1, "Spin", false},     {"yesterday", -2, "Spin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch({});
        Persist::WriteBool(Keys::FirstTimeSpinOpen, true);
        if (c.age == -2) {
            WriteStamp(0);
            Persist::WriteInt("SpinGameDate", 9);
        }
        StampAgo(c.age);
        LevelScreen_Buttons* bar = OpenBar(20, 0.0);
        EXPECT_EQ(bar->wheelLabel()->getString(), c.label);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(bar->wheelPicture(k)->getOpacity(), c.waiting ? 254 : 255) << k;
        if (!c.waiting) {
            for (const char* key :
                 {"SpinGameDate", "SpinGameHours", "SpinGameMinutes", "SpinGameSeconds"})
                EXPECT_EQ(Int(key), 0) << key;
        }
    }
}

TEST_F(BarTest, TheCooldownEndsAndTheWheelButtonOpensTheWheel) {
    Persist::WriteBool(Keys::FirstTimeSpinOpen, true);
    StampAgo(1790);
    LevelScreen_Buttons* bar = OpenBar(20);
    EXPECT_EQ(bar->wheelLabel()->getString(), "00:08");  // 00:09 at creation, one tick since
    // A tap while it waits does nothing.
    Tap(bar->wheelPicture(1));
    d().advance(0.3);
    EXPECT_EQ(WheelOnBar(bar), nullptr);
    d().advance(9.0);
    EXPECT_EQ(bar->wheelLabel()->getString(), "Spin");
    EXPECT_EQ(bar->wheelPicture(1)->getOpacity(), 255);
    EXPECT_EQ(Int("SpinGameDate"), 0);
    // The last label before the end was 00:01, never 00:00.
    Tap(bar->wheelPicture(1));
    d().step();
    EXPECT_LT(bar->wheelPicture(3)->getScale(), 0.27f);  // the small pieces squash with it
    d().advance(0.3);
    Spin_Screen* wheel = WheelOnBar(bar);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getLocalZOrder(), kPopupDepth);
    EXPECT_FLOAT_EQ(bar->wheelPicture(3)->getScale(), 0.27f);
}

TEST_F(BarTest, ATapWhileTheDailyRewardOrALevelIsOverTheAreaOpensNothing) {
    for (bool reward : {true, false}) {
        SCOPED_TRACE(reward ? "the daily reward" : "the flag alone");
        Launch({});
        Persist::WriteBool(Keys::FirstTimeSpinOpen, true);
        LevelScreen_Buttons* bar = OpenBar(20);
        if (reward) {
            Screen::OpenPopup<Daily_Reward>(opener, Daily_Reward::kDepth);
            d().advance(2.0);
        } else {
            GameGlobals::isPlayAreaOpen = true;
        }
        ASSERT_TRUE(GameGlobals::isPlayAreaOpen);
        for (int k : {1, 6}) {
            Tap(bar->wheelPicture(k));
            Tap(bar->boxPicture(1));
            Tap(bar->claimPicture(1));
        }
        d().advance(0.5);
        EXPECT_EQ(WheelOnBar(bar), nullptr);
        EXPECT_EQ(eng::Audio::instance().playCount("tap button.mp3"), 0);
    }
}

TEST_F(BarTest, TheSlidesParkTheButtonsAndBringThemHome) {
    Persist::WriteBool(Keys::FirstTimeSpinOpen, true);
    LevelScreen_Buttons* bar = OpenBar(20);
    const eng::Vec2 wheelHome = bar->wheelPicture(1)->getPosition();
    const eng::Vec2 claimHome = bar->claimPicture(1)->getPosition();
    EXPECT_EQ(wheelHome, (eng::Vec2{1080, 515}));
    EXPECT_EQ(claimHome, (eng::Vec2{58, 160}));
    bar->PanelOut();
    d().advance(0.6);
    EXPECT_EQ(bar->wheelPicture(1)->getPosition(), (wheelHome + eng::Vec2{300, 0}));
    EXPECT_EQ(bar->wheelPicture(6)->getPosition(), (wheelHome + eng::Vec2{300, -40}));
    EXPECT_EQ(bar->claimPicture(1)->getPosition(), (claimHome + eng::Vec2{-300, 0}));
    // Parked, a tap on the home spot hits nothing.
    d().tap(wheelHome);
    d().advance(0.3);
    EXPECT_EQ(WheelOnBar(bar), nullptr);
    bar->PanelIn();
    d().advance(0.6);
    EXPECT_EQ(bar->wheelPicture(1)->getPosition(), wheelHome);
    EXPECT_EQ(bar->wheelPicture(2)->getPosition(), (wheelHome + eng::Vec2{0, 12}));
    EXPECT_EQ(bar->claimPicture(1)->getPosition(), claimHome);
}

}  // namespace
