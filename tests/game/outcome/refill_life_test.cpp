// The out-of-lives popup: the countdown it shows, five lives for 50 diamonds, three for a video,
// its closes (the button, the countdown's end), one way out per popup whatever is tapped or
// reported meanwhile, and the screens below it usable again afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "game/areas/PlayArea_1.h"
#include "game/chooser/Main_LevelScreen.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Setting_Popup.h"
#include "game/frame/Stamps.h"
#include "game/outcome/Refil_Life_Popup.h"
#include "outcome_test_support.h"

namespace {

using outcome_test::OutcomeTest;
using outcome_test::RecordingArea;

constexpr int kToday = 10;
constexpr int kNoonSeconds = 12 * 3600;

void StampLivesOut(int age) {
    const int t = kNoonSeconds - age;
    Persist::WriteInt("GameDate", kToday);
    Persist::WriteInt("GameHours", t / 3600);
    Persist::WriteInt("GameMinutes", t / 60 % 60);
    Persist::WriteInt("GameSeconds", t % 60);
}

bool StampCleared() {
    return Persist::ReadInt("GameDate") == 0 && Persist::ReadInt("GameHours") == 0 &&
           Persist::ReadInt("GameMinutes") == 0 && Persist::ReadInt("GameSeconds") == 0;
}

eng::EventDispatcher& Dispatcher() {
    return eng::Director::instance().getEventDispatcher();
}

int plays(const std::string& sound) {
    return eng::Audio::instance().playCount(sound);
}

// Input is on and nothing holds it.
bool InputLive() {
    return Dispatcher().isEnabled() && Dispatcher().holdCount() == 0;
}

class RefillLifeTest : public OutcomeTest {
  protected:
    // Out of lives for five minutes, with `diamonds`, the popup over a recording area.
    Refil_Life_Popup* OpenOverArea(int diamonds) {
        Inventory::store(Inventory::Total_Diamond, diamonds);
        Inventory::store(Inventory::Total_Life, 0);
        StampLivesOut(300);
        GameGlobals::MGTimeMinutes = 25;
        GameGlobals::MGTimeSeconds = 0;
        area = RunRecordingArea();
        opened = d().now();
        Refil_Life_Popup* popup = Open<Refil_Life_Popup>(area);
        eng::SettingsStore::instance().clearLog();
        th->clearCalls();
        return popup;
    }
    // Steps on until `t` seconds after the popup opened.
    void AdvanceTo(double t) {
        const double left = opened + t - d().now();
        if (left > 0) d().advance(left);
    }
    static bool Gone(const Refil_Life_Popup* p) { return p->getParent() == nullptr; }

    RecordingArea* area = nullptr;
    double opened = 0;
};

TEST_F(RefillLifeTest, ShowsTheTimeLeftAndPopsItsPiecesIn) {
    Refil_Life_Popup* popup = OpenOverArea(0);
    EXPECT_EQ(popup->countdownLabel()->getString(), "25:00");
    EXPECT_EQ(plays("Popup_Open.mp3"), 1);
    // The screen below counts the pair down; the popup shows it with its leading zeros.
    GameGlobals::MGTimeMinutes = 4;
    GameGlobals::MGTimeSeconds = 7;
    AdvanceTo(1.05);
    EXPECT_EQ(popup->countdownLabel()->getString(), "04:07");
    // Input comes on after 1 s; the buttons pop in at 1.5, 2.5 and 3.0 s.
    EXPECT_TRUE(InputLive());
    EXPECT_EQ(popup->buyButton()->getScale(), 0.f);
    AdvanceTo(3.6);
    for (eng::Node* b : {popup->videoButton(), popup->closeButton(), popup->buyButton()})
        EXPECT_NEAR(b->getScale(), 1.f, 1e-3);
}

TEST_F(RefillLifeTest, BuyTakesFiftyDiamondsForFiveLives) {
    struct Case {
        int diamonds;
        bool buys;
    };
    for (const Case c : {Case{49, false}, Case{50, true}, Case{120, true}}) {
        SCOPED_TRACE(c.diamonds);
        Launch({});
        Refil_Life_Popup* popup = OpenOverArea(c.diamonds);
        AdvanceTo(3.6);
        d().tapNode(popup->buyButton());
        EXPECT_EQ(plays(kTapSound), 1);
        d().advance(0.5);
        const int diamondsLeft = c.buys ? c.diamonds - 50 : c.diamonds;
        EXPECT_EQ(Stored("Total_Diamond"), diamondsLeft);
        EXPECT_EQ(GameGlobals::Total_Diamond, diamondsLeft);
        EXPECT_EQ(Stored("Total_Life"), c.buys ? 5 : 0);
        EXPECT_EQ(GameGlobals::Total_Life, c.buys ? 5 : 0);
        EXPECT_EQ(StampCleared(), c.buys);
        EXPECT_EQ(area->lifeCalls, c.buys ? 1 : 0);
        EXPECT_EQ(Gone(popup), c.buys);
        EXPECT_EQ(th->count("MultitouchEnable"), c.buys ? 1 : 0);
        EXPECT_TRUE(InputLive());
        if (!c.buys) {
            EXPECT_EQ(ProgressWrites(), 0);
        }
    }
}

// The wobble after a purchase holds input: a second tap buys nothing more.
TEST_F(RefillLifeTest, ADoubleTapBuysOnce) {
    Refil_Life_Popup* popup = OpenOverArea(200);
    AdvanceTo(3.6);
    const eng::Vec2 buy = d().centreOf(popup->buyButton());
    d().tap(buy);
    d().advance(0.05);
    EXPECT_FALSE(Dispatcher().isEnabled());
    d().tap(buy);
    popup->BuyAction();  // however it would arrive
    d().advance(1.0);
    EXPECT_EQ(Stored("Total_Diamond"), 150);
    EXPECT_EQ(WritesOf("Total_Diamond"), 1);
    EXPECT_EQ(area->lifeCalls, 1);
    EXPECT_TRUE(Gone(popup));
    EXPECT_TRUE(InputLive());
}

TEST_F(RefillLifeTest, VideoEarnedFailedOrMissing) {
    struct Case {
        const char* what;
        bool hostHasVideos;
        double rewardAfter;  // < 0: no reward comes
        bool pays;
    };
    for (const Case& c : std::vector<Case>{{"earned", true, 2.0, true},
                                           {"earned after the time-out", true, 12.0, true},
                                           {"failed", true, -1, false},
                                           {"no videos", false, -1, false}}) {
        SCOPED_TRACE(c.what);
        Launch({});
        if (!c.hostHasVideos) th->removeMethod("showReward");
        Refil_Life_Popup* popup = OpenOverArea(0);
        AdvanceTo(1.8);
        d().tapNode(popup->videoButton());
        EXPECT_TRUE(popup->video().overlayShown());
        if (c.rewardAfter >= 0) {
            d().advance(c.rewardAfter);
            th->reportReward();
        } else {
            d().advance(10.2);
        }
        d().advance(0.2);
        EXPECT_FALSE(popup->video().overlayShown());
        EXPECT_EQ(Stored("Total_Life"), c.pays ? 3 : 0);
        EXPECT_EQ(GameGlobals::Total_Life, c.pays ? 3 : 0);
        EXPECT_EQ(StampCleared(), c.pays);
        EXPECT_EQ(area->lifeCalls, c.pays ? 1 : 0);
        EXPECT_EQ(Gone(popup), c.pays);
        EXPECT_TRUE(InputLive());
        if (!c.pays) {
            // Still usable: the diamonds buy as before.
            Inventory::store(Inventory::Total_Diamond, 50);
            d().tapNode(popup->buyButton());
            d().advance(0.5);
            EXPECT_EQ(Stored("Total_Life"), 5);
            EXPECT_TRUE(Gone(popup));
        }
    }
}

// Lives that came back while the video played stay: the video gives at least three.
TEST_F(RefillLifeTest, TheVideoNeverTakesLivesAway) {
    Refil_Life_Popup* popup = OpenOverArea(0);
    AdvanceTo(1.8);
    d().tapNode(popup->videoButton());
    d().advance(1.0);
    Inventory::store(Inventory::Total_Life, 5);  // the countdown below ended meanwhile
    th->reportReward();
    d().advance(0.2);
    EXPECT_EQ(Stored("Total_Life"), 5);
    EXPECT_EQ(GameGlobals::Total_Life, 5);
    EXPECT_TRUE(Gone(popup));
}

// A reward that lands once the close has begun pays nothing and leaves the close to finish.
TEST_F(RefillLifeTest, ARewardDuringTheCloseIsNotPaid) {
    Refil_Life_Popup* popup = OpenOverArea(0);
    AdvanceTo(2.6);
    d().tapNode(popup->videoButton());
    d().advance(10.2);  // timed out: the overlay is gone, the poll would go on
    d().tapNode(popup->closeButton());
    d().advance(0.1);
    th->reportReward();
    d().advance(0.6);
    EXPECT_TRUE(Gone(popup));
    EXPECT_EQ(Stored("Total_Life"), 0);
    EXPECT_FALSE(StampCleared());
    EXPECT_EQ(area->lifeCalls, 0);
    EXPECT_EQ(ProgressWrites(), 0);
    EXPECT_TRUE(InputLive());
}

TEST_F(RefillLifeTest, TheCloseButtonStoresNothing) {
    Refil_Life_Popup* popup = OpenOverArea(80);
    AdvanceTo(3.6);
    d().tapNode(popup->closeButton());
    d().advance(0.2);
    EXPECT_FALSE(Gone(popup));
    EXPECT_FALSE(Dispatcher().isEnabled());
    d().advance(0.3);
    EXPECT_TRUE(Gone(popup));
    EXPECT_EQ(ProgressWrites(), 0);
    EXPECT_EQ(area->lifeCalls, 0);
    EXPECT_EQ(th->count("MultitouchEnable"), 1);
    EXPECT_TRUE(InputLive());
}

// The countdown below ends: the popup closes at its next tick, with input on again, also when a
// close of its own is already running then.
TEST_F(RefillLifeTest, ClosesItselfWhenTheCountdownEnds) {
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "during its close" : "on its own");
        Launch({});
        Refil_Life_Popup* popup = OpenOverArea(0);
        AdvanceTo(4.5);
        GameGlobals::MGTimeMinutes = 0;
        GameGlobals::MGTimeSeconds = 0;
        AdvanceTo(4.75);
        if (closing) d().tapNode(popup->closeButton());  // its swell spans the tick at 5 s
        AdvanceTo(4.95);
        EXPECT_FALSE(Gone(popup));
        AdvanceTo(5.3);
        EXPECT_TRUE(Gone(popup));
        EXPECT_EQ(th->count("MultitouchEnable"), 1);
        EXPECT_TRUE(InputLive());
        EXPECT_EQ(ProgressWrites(), 0);
    }
}

TEST_F(RefillLifeTest, OpenedAtZeroClosesOneSecondLater) {
    GameGlobals::MGTimeMinutes = 0;
    GameGlobals::MGTimeSeconds = 0;
    area = RunRecordingArea();
    const double t0 = d().now();
    Refil_Life_Popup* popup = Open<Refil_Life_Popup>(area);
    d().advance(0.9 - (d().now() - t0));
    EXPECT_FALSE(Gone(popup));
    d().advance(0.2);
    EXPECT_TRUE(Gone(popup));
    EXPECT_TRUE(InputLive());
}

// The popup over the real screens, opened from their life panels: a refill leaves each usable.
class RefillOverScreensTest : public RefillLifeTest {
  protected:
    void OutOfLives(int diamonds) {
        Persist::WriteInt("Total_Diamond", diamonds);
        Persist::WriteInt("Total_Life", 0);
        StampLivesOut(300);
        DayTimeStamp::Write(Keys::LifeGameStamp);  // the area's own refill is not due
    }
    // Buys or watches, then waits for the close.
    void Refill(Refil_Life_Popup* popup, bool video) {
        d().advance(3.6);
        if (video) {
            d().tapNode(popup->videoButton());
            d().advance(1.0);
            th->reportReward();
        } else {
            d().tapNode(popup->buyButton());
        }
        d().advance(0.5);
    }
};

TEST_F(RefillOverScreensTest, OverAreaOneTheHeartsFlyAndTheAreaStaysLive) {
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "diamonds");
        Launch({});
        OutOfLives(60);
        d().run(PlayArea_1::createScene());
        d().advance(1.2);
        auto* screen = d().findOf<PlayArea_1>();
        ASSERT_TRUE(screen->isScheduled("ScheduleMGTimeMethod"));
        d().tapNode(screen->lifePanel());
        d().advance(0.3);
        auto* popup = d().findOf<Refil_Life_Popup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getParent(), screen);
        Refill(popup, video);
        EXPECT_EQ(d().findOf<Refil_Life_Popup>(), nullptr);
        // The area's life animation: its countdown stops, the label shows the lives.
        EXPECT_FALSE(screen->isScheduled("ScheduleMGTimeMethod"));
        EXPECT_EQ(screen->lifeLabel()->getString(), video ? "03" : "05");
        EXPECT_EQ(Stored("Total_Life"), video ? 3 : 5);
        EXPECT_TRUE(InputLive());
        // The play button starts the level now.
        d().tapNode(screen->playButton());
        d().advance(0.5);
        EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
    }
}

TEST_F(RefillOverScreensTest, OverTheChooserLivesAreFullForTheChooserToo) {
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "diamonds");
        Launch({});
        OutOfLives(60);
        d().run(Main_LevelScreen::createScene());
        d().advance(1.2);
        auto* screen = d().findOf<Main_LevelScreen>();
        d().tapNode(screen->lifePanel());
        d().advance(0.3);
        auto* popup = d().findOf<Refil_Life_Popup>();
        ASSERT_NE(popup, nullptr);
        Refill(popup, video);
        EXPECT_EQ(d().findOf<Refil_Life_Popup>(), nullptr);
        // Key and mirror together: the life panel offers no popup for lives already back.
        EXPECT_EQ(Stored("Total_Life"), video ? 3 : 5);
        EXPECT_EQ(GameGlobals::Total_Life, video ? 3 : 5);
        EXPECT_TRUE(StampCleared());
        EXPECT_TRUE(InputLive());
        d().tapNode(screen->lifePanel());
        d().advance(1.5);
        EXPECT_EQ(d().findOf<Refil_Life_Popup>(), nullptr);
        d().tapNode(screen->settingsButton());
        d().advance(0.3);
        EXPECT_NE(d().findOf<Setting_Popup>(), nullptr);
    }
}

// The area's countdown gives the five lives back while the popup is still up (it closes at its
// own next tick, up to a second later): a buy in that second sells nothing, takes no diamond and
// closes the popup; the area stays usable.
TEST_F(RefillOverScreensTest, ABuyAfterTheLivesAreBackTakesNothing) {
    Launch({});
    Persist::WriteInt("Total_Diamond", 60);
    Persist::WriteInt("Total_Life", 0);
    StampLivesOut(kLifeRefillPeriod - 6);
    DayTimeStamp::Write(Keys::LifeGameStamp);
    d().run(PlayArea_1::createScene());
    d().advance(1.2);
    auto* screen = d().findOf<PlayArea_1>();
    d().tapNode(screen->lifePanel());
    d().advance(0.3);
    auto* popup = d().findOf<Refil_Life_Popup>();
    ASSERT_NE(popup, nullptr);
    d().advance(3.6);
    ASSERT_TRUE(driver->stepUntil([] { return Persist::ReadInt("Total_Life") == 5; }, 5.0));
    ASSERT_EQ(d().findOf<Refil_Life_Popup>(), popup) << "the popup is still up";
    d().tapNode(popup->buyButton());
    d().advance(0.5);
    EXPECT_EQ(Stored("Total_Diamond"), 60);
    EXPECT_EQ(Stored("Total_Life"), 5);
    EXPECT_EQ(d().findOf<Refil_Life_Popup>(), nullptr);
    EXPECT_TRUE(InputLive());
    d().tapNode(screen->playButton());
    d().advance(0.5);
    EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
}

// The buy is one commit: the diamonds, the stamp and the lives go together or not at all.
TEST_F(RefillLifeTest, TheBuyIsOneCommit) {
    Refil_Life_Popup* popup = OpenOverArea(80);
    AdvanceTo(3.6);
    d().tapNode(popup->buyButton());
    int commits = 0;
    for (const auto& w : eng::SettingsStore::instance().log()) commits += w.isFlush ? 1 : 0;
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(Stored("Total_Diamond"), 30);
    EXPECT_EQ(Stored("Total_Life"), 5);
    EXPECT_TRUE(StampCleared());
}

}  // namespace
