// The out-of-lives countdown every lives label runs: the opening check, the tick with its
// labels, and the expiry that gives five lives back; then the same countdown on an area and on
// the area chooser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "game/areas/PlayArea_1.h"
#include "game/chooser/Main_LevelScreen.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/LifeRefillCountdown.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Stamps.h"
#include "outcome_test_support.h"

namespace {

using outcome_test::OutcomeTest;

// The driver's clock starts on the 10th at 12:00:00.
constexpr int kToday = 10;
constexpr int kNoonSeconds = 12 * 3600;

// The out-of-lives stamp of `day`, written `age` seconds before noon.
void StampLivesOut(int age, int day = kToday) {
    const int t = kNoonSeconds - age;
    Persist::WriteInt("GameDate", day);
    Persist::WriteInt("GameHours", t / 3600);
    Persist::WriteInt("GameMinutes", t / 60 % 60);
    Persist::WriteInt("GameSeconds", t % 60);
}

bool StampCleared() {
    for (const char* key : {"GameDate", "GameHours", "GameMinutes", "GameSeconds"})
        if (Persist::ReadInt(key) != 0) return false;
    return true;
}

// A screen of its own with a lives label, running the countdown.
class CountdownScreen : public eng::Layer {
  public:
    static CountdownScreen* create() { return eng::makeNode<CountdownScreen>(); }
    bool init() override {
        if (!Layer::init()) return false;
        label = eng::Label::createWithTTF("", "MOHRROUNDEDALT-BOLD.TTF", 25);
        addChild(label);
        countdown.Attach(this, label);
        return true;
    }
    eng::Label* label = nullptr;
    LifeRefillCountdown countdown;
};

class LifeCountdownTest : public OutcomeTest {
  protected:
    CountdownScreen* RunScreen() {
        eng::Scene* scene = eng::Scene::create();
        scene->setName("Countdown");
        CountdownScreen* s = CountdownScreen::create();
        scene->addChild(s);
        d().run(scene);
        return s;
    }
    // Long waits in quarter-second frames (the ticks fall on whole seconds).
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 4 + 0.5); ++i) d().step(0.25f);
    }
};

TEST_F(LifeCountdownTest, OpeningTickAndExpiryByStampAge) {
    struct Case {
        const char* what;
        int age, day;
        const char* label;  // after the opening tick
        int ticks;          // ticks until it ends, the opening one counted (0: no tick runs)
    };
    const std::vector<Case> cases = {
        {"age 0", 0, kToday, "29:59", 1771},    {"age 59", 59, kToday, "28:59", 1712},
        {"age 61", 61, kToday, "28:58", 1711},  {"age 1740", 1740, kToday, "00:59", 60},
        {"age 1798", 1798, kToday, "00:01", 2}, {"age 1799", 1799, kToday, "Full", 1},
        {"age 1800", 1800, kToday, "Full", 0},  {"yesterday", 600, kToday - 1, "Full", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch({});
        Inventory::store(Inventory::Total_Life, 0);
        StampLivesOut(c.age, c.day);
        CountdownScreen* s = RunScreen();
        const bool runs = s->countdown.AtOpening();
        EXPECT_EQ(s->label->getString(), c.label);
        EXPECT_EQ(runs, c.ticks > 1);
        EXPECT_EQ(s->countdown.running(), c.ticks > 1);
        if (c.ticks > 1) {
            // Nothing is written while it runs; the last tick before the end shows 00:01.
            eng::SettingsStore::instance().clearLog();
            Seconds(c.ticks - 2 + 0.5);
            EXPECT_TRUE(s->countdown.running());
            EXPECT_EQ(s->label->getString(), "00:01");
            EXPECT_EQ(WriteCount(), 0u);
            EXPECT_TRUE(Persist::ReadInt("GameDate") != 0);
            Seconds(1.0);
            // The stamp's end and the lives come back in one commit: a game ended between two
            // commits would keep the stamp without the lives, or the lives with the stamp.
            size_t flushes = 0;
            for (const auto& w : eng::SettingsStore::instance().log()) flushes += w.isFlush;
            EXPECT_EQ(flushes, 1u);
        }
        // Over: stamp cleared, lives back (key and mirror), the tick gone.
        EXPECT_FALSE(s->countdown.running());
        EXPECT_EQ(s->label->getString(), "Full");
        EXPECT_TRUE(StampCleared());
        EXPECT_EQ(Stored("Total_Life"), 5);
        EXPECT_EQ(GameGlobals::Total_Life, 5);
        // It stays over.
        eng::SettingsStore::instance().clearLog();
        Seconds(3.0);
        EXPECT_EQ(WriteCount(), 0u);
    }
}

TEST_F(LifeCountdownTest, TheTickNeverShowsZeroSecondsWhileMinutesRemain) {
    Inventory::store(Inventory::Total_Life, 0);
    StampLivesOut(1000);  // 13:20 left
    CountdownScreen* s = RunScreen();
    s->countdown.AtOpening();
    EXPECT_EQ(s->label->getString(), "13:19");
    Seconds(18.0);
    EXPECT_EQ(s->label->getString(), "13:01");
    Seconds(1.0);
    EXPECT_EQ(s->label->getString(), "12:59");
    EXPECT_EQ(GameGlobals::MGTimeMinutes, 12);
    EXPECT_EQ(GameGlobals::MGTimeSeconds, 59);
}

// Lives that came back while the countdown ran (a refill, another screen) are kept at the end.
TEST_F(LifeCountdownTest, TheEndKeepsLivesAlreadyBack) {
    struct Case {
        int storedLives, mirror;
        const char* label;
        int lives;
    };
    for (const Case& c : {Case{3, 3, "03", 3}, Case{3, 0, "03", 3}, Case{0, 4, "Full", 5}}) {
        SCOPED_TRACE(c.storedLives);
        Launch({});
        StampLivesOut(1797);
        CountdownScreen* s = RunScreen();
        Persist::WriteInt("Total_Life", c.storedLives);
        GameGlobals::Total_Life = c.mirror;  // a mirror another screen left behind
        s->countdown.AtOpening();
        Seconds(3.0);
        EXPECT_FALSE(s->countdown.running());
        EXPECT_EQ(s->label->getString(), c.label);
        EXPECT_EQ(Stored("Total_Life"), c.lives);
        EXPECT_EQ(GameGlobals::Total_Life, c.lives);
        EXPECT_TRUE(StampCleared());
    }
}

// Every screen with a lives label shows the same countdown from the same stamp.
TEST_F(LifeCountdownTest, TheAreasAndTheChooserRunTheSameCountdown) {
    struct Case {
        const char* what;
        eng::Scene* (*make)();
    };
    const std::vector<Case> screens = {
        {"area 1", &PlayArea_1::createScene},
        {"chooser", &Main_LevelScreen::createScene},
    };
    for (const Case& c : screens) {
        SCOPED_TRACE(c.what);
        Launch({});
        Persist::WriteInt("Level_Open", 2);
        Inventory::store(Inventory::Total_Life, 0);
        DayTimeStamp::Write(Keys::LifeGameStamp);  // the area's own refill is not due
        StampLivesOut(1795);
        d().run(c.make());
        d().step();
        eng::Label* label = nullptr;
        if (auto* area = d().findOf<AreaScreen>()) label = area->lifeLabel();
        if (auto* chooser = d().findOf<Main_LevelScreen>()) label = chooser->lifeLabel();
        ASSERT_NE(label, nullptr) << driver->sceneName();
        EXPECT_EQ(label->getString(), "00:04");
        EXPECT_EQ(GameGlobals::MGTimeSeconds, 4);
        d().advance(3.0);
        EXPECT_EQ(label->getString(), "00:01");
        d().advance(1.0);
        EXPECT_EQ(label->getString(), "Full");
        EXPECT_EQ(Stored("Total_Life"), 5);
        EXPECT_TRUE(StampCleared());
    }
}

}  // namespace
