// The area timers: the coin cooldown of the daily-challenge button in all three areas and area
// 1's spin cooldown, by the age of their stamps (just written, one second left, over, and a
// clock set back), each expiry run once; the life refill at opening of areas 2 and 3.
#include <string>

#include "engine/core/Label.h"
#include "later_areas_support.h"

namespace {

using areas_test::LaterAreaTest;

// The manual clock starts on the 10th at 12:00:00; a stamp `age` seconds old.
void Stamp(const std::string& family, int age) {
    const int at = 12 * 3600 - age;
    Persist::WriteInt(family + "Date", 10);
    Persist::WriteInt(family + "Hours", at / 3600);
    Persist::WriteInt(family + "Minutes", (at / 60) % 60);
    Persist::WriteInt(family + "Seconds", at % 60);
}

// The level that shows every hub button, with the day's reward already taken.
void Level20() {
    Persist::WriteInt(Keys::Level_Open, 20);
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);
    Persist::WriteInt(Keys::DailyRewardDate, 10);
}

// How often `key` was set to 0 (a stamp cleared).
int Cleared(const eng::testing::Driver& d, const std::string& key) {
    int n = 0;
    for (const auto& w : d.settingsLog())
        if (!w.isFlush && w.key == key && w.value == 0) ++n;
    return n;
}

struct Age {
    int age;
    bool running;
    const char* label;  // after the opening's tick
    const char* next;   // one second later
};

TEST_F(LaterAreaTest, TheCoinCooldownRunsTenMinutesFromItsStamp) {
    const Age ages[] = {
        {0, true, "09:59", "09:58"},
        {599, false, "0/2", "0/2"},  // one second left: the opening's tick ends it
        {600, false, "0/2", "0/2"},
        {-60, true, "09:59", "09:58"},  // the clock set back: the whole period is left
    };
    for (int number : {1, 2, 3}) {
        for (const Age& a : ages) {
            SCOPED_TRACE("area " + std::to_string(number) + ", age " + std::to_string(a.age));
            Start({});
            Level20();
            Persist::WriteInt(Keys::MG_Level_Open, 1);
            Stamp("Coin", a.age);
            AreaScreen* area = Open(number, 0.0);
            EXPECT_EQ(area->stageLabel()->getString(), a.label);
            EXPECT_EQ(area->challengeSprite(1)->getOpacity(), a.running ? 254 : 255);
            EXPECT_EQ(area->isScheduled("ScheduleCoinTimeMethod"), a.running);
            EXPECT_EQ(Int("CoinDate"), a.running ? 10 : 0);
            EXPECT_EQ(area->challengeSprite(8)->getPicture(),
                      a.running || a.age == 599 ? "PA_Null.png" : "PA_Daily_Challenge_8.png");
            d().advance(1.0);
            EXPECT_EQ(area->stageLabel()->getString(), a.next);
            // An expiry clears the stamp once, however long the area stays.
            d().advance(3.0);
            EXPECT_EQ(Cleared(d(), "CoinDate"), a.running ? 0 : 1);
        }
    }
}

TEST_F(LaterAreaTest, ARunningCoinCooldownEndsOnceAndGivesTheButtonBack) {
    Level20();
    Stamp("Coin", 597);
    AreaScreen* area = Open(2, 0.0);
    EXPECT_EQ(area->stageLabel()->getString(), "00:02");
    d().advance(1.0);
    EXPECT_EQ(area->stageLabel()->getString(), "00:01");
    d().advance(1.0);
    EXPECT_EQ(area->challengeSprite(1)->getOpacity(), 255);
    EXPECT_FALSE(area->isScheduled("ScheduleCoinTimeMethod"));
    d().advance(5.0);
    EXPECT_EQ(Cleared(d(), "CoinDate"), 1);
}

TEST_F(LaterAreaTest, AreaOnesSpinCooldownRunsHalfAnHourFromItsStamp) {
    const Age ages[] = {
        {0, true, "29:59", "29:58"},
        {1799, false, "Spin", "Spin"},
        {1800, false, "Spin", "Spin"},
        {-60, true, "29:59", "29:58"},
    };
    for (const Age& a : ages) {
        SCOPED_TRACE("age " + std::to_string(a.age));
        Start({});
        Level20();
        Stamp("SpinGame", a.age);
        d().run(PlayArea_1::createScene());
        PlayArea_1* area = Area();
        EXPECT_EQ(area->spinLabel()->getString(), a.label);
        EXPECT_EQ(area->spinSprite(1)->getOpacity(), a.running ? 254 : 255);
        EXPECT_EQ(area->isScheduled("ScheduleSpinTimeMethod"), a.running);
        d().advance(1.0);
        EXPECT_EQ(area->spinLabel()->getString(), a.next);
        d().advance(3.0);
        EXPECT_EQ(Cleared(d(), "SpinGameDate"), a.running ? 0 : 1);
    }
}

TEST_F(LaterAreaTest, TheLaterAreasRefillLivesByTheirRefillStamp) {
    struct Case {
        int area;
        int lives;
        int age;  // of the life refill stamp; -1: none
        int after;
        const char* label;
    };
    const Case cases[] = {
        {2, 2, -1, 5, "Full"},    // the first opening ever
        {3, 3, 1800, 5, "Full"},  // half an hour after the last noticed loss
        {2, 3, 1799, 3, "03"},    // a second too early
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("area " + std::to_string(c.area) + ", age " + std::to_string(c.age));
        Start({});
        Persist::WriteInt(Keys::Total_Life, c.lives);
        Inventory::reloadAll();
        if (c.age >= 0) Stamp("LifeGame", c.age);
        AreaScreen* area = Open(c.area, 0.0);
        EXPECT_EQ(Int(Keys::Total_Life), c.after);
        EXPECT_EQ(area->lifeLabel()->getString(), c.label);
        // A refill restamps the time.
        EXPECT_EQ(Int("LifeGameHours"), c.age == 1799 ? 11 : 12);
    }
}

}  // namespace

namespace {

// The process stood still (a laptop asleep, a stop in a debugger) with no window event: the
// clock ran on while no frame did. At the very next frame, a short one as the app clamps it,
// every countdown on the area shows what its stamp says, as one just opened would.
TEST_F(LaterAreaTest, AfterAStallTheCountdownsShowTheirStampsAtTheNextFrame) {
    struct Case {
        double stall;
        const char* lives;
        const char* coin;
        const char* spin;
    };
    const Case cases[] = {
        // Opened at noon + 0.05 s: stamps 100 s (lives), 0 s (coin) and 60 s (spin) old.
        {30, "27:49", "09:29", "28:29"},
        {300.5, "23:19", "04:59", "23:59"},
        {1.5, "28:18", "09:58", "28:58"},
        {1750, "Full", "0/2", "Spin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("a stall of " + std::to_string(c.stall) + " s");
        Start({});
        Level20();
        Persist::WriteInt(Keys::MG_Level_Open, 1);
        Persist::WriteInt(Keys::Total_Life, 0);
        Stamp("Game", 100);
        Stamp("LifeGame", 100);
        Stamp("Coin", 0);
        Stamp("SpinGame", 60);
        d().run(PlayArea_1::createScene());
        d().advance(0.05);
        PlayArea_1* area = Area();
        ASSERT_EQ(area->lifeLabel()->getString(), "28:19");
        ASSERT_EQ(area->stageLabel()->getString(), "09:59");
        ASSERT_EQ(area->spinLabel()->getString(), "28:59");
        eng::Clock::advance(c.stall);
        d().step(0.1f);
        EXPECT_EQ(area->lifeLabel()->getString(), c.lives);
        EXPECT_EQ(area->stageLabel()->getString(), c.coin);
        EXPECT_EQ(area->spinLabel()->getString(), c.spin);
        // From there each countdown ticks on once a second.
        if (std::string(c.lives) != "Full") {
            const std::string lives = area->lifeLabel()->getString();
            d().advance(1.0);
            EXPECT_NE(area->lifeLabel()->getString(), lives);
        }
    }
}

}  // namespace
