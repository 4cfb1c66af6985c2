// Time stamps of the timed features: the age rule within a day of the month, and the countdown
// with its labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/Settings.h"
#include "frame_test_support.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Stamps.h"

namespace {

using frame_test::FrameTest;

struct AgeCase {
    const char* name;
    eng::LocalDateTime stampedAt;
    eng::LocalDateTime testedAt;
    int period;
    bool running;
    int age;
};

class StampAgeTest : public FrameTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(StampAgeTest, JudgesTheAgeWithinTheDay) {
    const AgeCase& c = GetParam();
    eng::Clock::setManual(c.stampedAt);
    DayTimeStamp::Write("Game");
    eng::Clock::setManual(c.testedAt);
    StampAgeResult r = StampAge("Game", c.period);
    EXPECT_EQ(r.running, c.running);
    if (c.running) {
        EXPECT_EQ(r.age, c.age);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StampAgeTest,
    ::testing::Values(
        // Another day of the month is expired, however little time has passed.
        AgeCase{"past_midnight", {2026, 3, 10, 23, 50, 0}, {2026, 3, 11, 0, 10, 0}, 1800, false, 0},
        AgeCase{"one_second_past_midnight",
                {2026, 3, 10, 23, 59, 59},
                {2026, 3, 11, 0, 0, 0},
                1800,
                false,
                0},
        // Month and year are not stored: the same day of another month counts as today.
        AgeCase{"same_day_next_month",
                {2026, 3, 5, 10, 0, 0},
                {2026, 4, 5, 10, 10, 0},
                1800,
                true,
                600},
        AgeCase{"age_1799", {2026, 3, 10, 12, 0, 0}, {2026, 3, 10, 12, 29, 59}, 1800, true, 1799},
        AgeCase{"age_1800", {2026, 3, 10, 12, 0, 0}, {2026, 3, 10, 12, 30, 0}, 1800, false, 0},
        AgeCase{"coin_599", {2026, 3, 10, 12, 0, 0}, {2026, 3, 10, 12, 9, 59}, 600, true, 599},
        AgeCase{"coin_600", {2026, 3, 10, 12, 0, 0}, {2026, 3, 10, 12, 10, 0}, 600, false, 0},
        // A clock set back within the day: a negative age, still running.
        AgeCase{
            "clock_set_back", {2026, 3, 10, 12, 0, 0}, {2026, 3, 10, 11, 50, 0}, 1800, true, -600}),
    [](const ::testing::TestParamInfo<AgeCase>& p) { return std::string(p.param.name); });

TEST_F(FrameTest, NoStampIsExpiredAndClearWritesZeros) {
    EXPECT_FALSE(StampAge("LifeGame", 1800).running);  // never written
    DayTimeStamp::Write("Coin");
    EXPECT_TRUE(StampAge("Coin", 600).running);
    eng::SettingsStore::instance().clearLog();
    DayTimeStamp::Clear("Coin");
    EXPECT_FALSE(StampAge("Coin", 600).running);
    // Four keys in order, committed by one flush after the last: a process stopped between
    // them can't leave a stamp that is half old and half new.
    std::vector<std::string> keys;
    const auto& log = eng::SettingsStore::instance().log();
    ASSERT_EQ(log.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(log[i].isFlush);
        keys.push_back(log[i].key);
        EXPECT_EQ(log[i].value, 0);
    }
    EXPECT_TRUE(log[4].isFlush);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"CoinDate", "CoinHours", "CoinMinutes", "CoinSeconds"}));
}

TEST_F(FrameTest, AStampIsWrittenInOneCommit) {
    eng::Clock::setManual({2026, 7, 21, 9, 8, 7});
    eng::SettingsStore::instance().clearLog();
    DayTimeStamp::Write("Game");
    const auto& log = eng::SettingsStore::instance().log();
    ASSERT_EQ(log.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(log[i].isFlush) << log[i].key;
    EXPECT_TRUE(log[4].isFlush);
}

TEST_F(FrameTest, StampWritesTheLocalTime) {
    eng::Clock::setManual({2026, 7, 21, 9, 8, 7});
    DayTimeStamp::Write("SpinGame");
    DayTimeStamp s = DayTimeStamp::Read("SpinGame");
    EXPECT_EQ(s.day, 21);
    EXPECT_EQ(s.hours, 9);
    EXPECT_EQ(s.minutes, 8);
    EXPECT_EQ(s.seconds, 7);
    EXPECT_EQ(Persist::ReadInt("SpinGameDate"), 21);
}

TEST(StampCountdownTest, Labels) {
    EXPECT_EQ(StampCountdown::Label(5, 9), "05:09");
    EXPECT_EQ(StampCountdown::Label(12, 30), "12:30");
    EXPECT_EQ(StampCountdown::Label(10, 5), "10:05");
    EXPECT_EQ(StampCountdown::Label(0, 1), "00:01");
    EXPECT_EQ(StampCountdown::Label(29, 59), "29:59");
}

// Runs a countdown to its end; returns the labels shown.
std::vector<std::string> runOut(int age, int period) {
    int m = 0, s = 0;
    StampCountdown::Begin(age, period, m, s);
    std::vector<std::string> labels;
    while (StampCountdown::Tick(m, s)) {
        labels.push_back(StampCountdown::Label(m, s));
        if (labels.size() > 10000) break;
    }
    return labels;
}

TEST(StampCountdownTest, FromAgeZero) {
    std::vector<std::string> labels = runOut(0, 1800);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "29:59");
    EXPECT_EQ(labels.back(), "00:01");
    // Each minute shows 59 down to 01.
    EXPECT_EQ(labels.size(), 30u * 59u);
    EXPECT_EQ(labels[59], "28:59");
}

TEST(StampCountdownTest, FromAge1799EndsOnTheFirstTick) {
    int m = 0, s = 0;
    StampCountdown::Begin(1799, 1800, m, s);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 1);
    EXPECT_FALSE(StampCountdown::Tick(m, s));
}

TEST(StampCountdownTest, CoinCooldownAndClockSetBack) {
    EXPECT_EQ(runOut(59, 600).front(), "08:59");
    EXPECT_EQ(runOut(0, 600).front(), "09:59");
    // A negative age counts as a fresh stamp, not as more than the period.
    EXPECT_EQ(runOut(-600, 1800), runOut(0, 1800));
}

TEST_F(FrameTest, CountdownTicksEverySecondOnItsNode) {
    eng::Scene* scene = eng::Scene::create();
    eng::Node* owner = eng::Node::create();
    scene->addChild(owner);
    d().run(scene);

    std::vector<std::string> labels;
    int expired = 0;
    // 1790 s old: 00:09 at once, then one label a second.
    bool running = StampCountdown::Start(
        owner, "LifeTick", 1790, 1800, GameGlobals::MGTimeMinutes, GameGlobals::MGTimeSeconds,
        [&](const std::string& l) { labels.push_back(l); }, [&] { ++expired; });
    EXPECT_TRUE(running);
    EXPECT_EQ(labels, std::vector<std::string>{"00:09"});
    EXPECT_EQ(GameGlobals::MGTimeSeconds, 9);
    d().advance(3.05);
    EXPECT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels.back(), "00:06");
    d().advance(6.0);
    EXPECT_EQ(labels.back(), "00:01");
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(owner->isScheduled("LifeTick"));
    d().advance(3.0);
    EXPECT_EQ(expired, 1);

    // An age at the end of the period ends at once: nothing is scheduled.
    labels.clear();
    EXPECT_FALSE(StampCountdown::Start(
        owner, "LifeTick", 1799, 1800, GameGlobals::MGTimeMinutes, GameGlobals::MGTimeSeconds,
        [&](const std::string& l) { labels.push_back(l); }, [&] { ++expired; }));
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(expired, 2);
    EXPECT_FALSE(owner->isScheduled("LifeTick"));
}

}  // namespace
