// The manual clock that timed features are tested with, and the seeded random sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

#include "engine/services/Clock.h"
#include "engine/services/Random.h"
#include "services_test_support.h"

namespace {

using eng::Clock;
using eng::LocalDateTime;
using eng::Random;

// Comparing this text checks all six fields at once, and a failure prints two readable times.
// {2024, 5, 5, 10, 0, 0} becomes "2024-05-05 10:00:00".
std::string show(const LocalDateTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

class ClockTest : public ::testing::Test {
  protected:
    // The clock is static state shared by all tests, so each test hands on a manual clock at a
    // fixed noon, even after it switched to the system source.
    void TearDown() override { Clock::setManual({2024, 1, 1, 12, 0, 0}); }
};

TEST_F(ClockTest, AdvanceCarriesAcrossMidnightMonthEndsAndYears) {
    struct Case {
        LocalDateTime start;
        double seconds;
        LocalDateTime expected;
    };
    // Each row holds a start, the seconds to add and the result. For 23:59:30 on 31 January plus
    // 45 s, 75 seconds become 15 and a carried minute, which runs through the hour and the day to
    // 1 February 00:00:15. The year 2000 divides by 400 and has a 29 February; 2100 divides by 100
    // only and has none. Negative seconds go back.
    const Case cases[] = {
        {{2024, 5, 5, 10, 0, 0}, 600, {2024, 5, 5, 10, 10, 0}},
        {{2024, 5, 5, 23, 59, 59}, 1, {2024, 5, 6, 0, 0, 0}},
        {{2024, 5, 5, 23, 50, 0}, 1200, {2024, 5, 6, 0, 10, 0}},
        {{2024, 1, 31, 23, 59, 30}, 45, {2024, 2, 1, 0, 0, 15}},
        {{2023, 2, 28, 23, 0, 0}, 3600, {2023, 3, 1, 0, 0, 0}},
        {{2024, 2, 28, 23, 0, 0}, 3600, {2024, 2, 29, 0, 0, 0}},
        {{2024, 2, 29, 12, 0, 0}, 86400, {2024, 3, 1, 12, 0, 0}},
        {{2100, 2, 28, 12, 0, 0}, 86400, {2100, 3, 1, 12, 0, 0}},
        {{2000, 2, 28, 12, 0, 0}, 86400, {2000, 2, 29, 12, 0, 0}},
        {{2024, 4, 30, 23, 59, 59}, 1, {2024, 5, 1, 0, 0, 0}},
        {{2024, 12, 31, 23, 59, 59}, 1, {2025, 1, 1, 0, 0, 0}},
        {{2024, 1, 5, 10, 0, 0}, 31 * 86400.0, {2024, 2, 5, 10, 0, 0}},
        {{2024, 1, 1, 0, 0, 0}, 366 * 86400.0, {2025, 1, 1, 0, 0, 0}},
        {{2024, 3, 1, 0, 0, 0}, -1, {2024, 2, 29, 23, 59, 59}},
        {{2025, 1, 1, 0, 0, 0}, -86400, {2024, 12, 31, 0, 0, 0}},
        {{2024, 6, 10, 8, 30, 15}, 0.75, {2024, 6, 10, 8, 30, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.start) + " + " + std::to_string(c.seconds));
        Clock::setManual(c.start);
        EXPECT_TRUE(Clock::isManual());
        Clock::advance(c.seconds);
        EXPECT_EQ(show(Clock::now()), show(c.expected));
    }
}

TEST_F(ClockTest, FractionsOfASecondAddUp) {
    Clock::setManual({2024, 7, 1, 23, 59, 0});
    // 1/60 has no exact binary form, so sixty rounded steps needn't add up to exactly 1. The clock
    // has to allow for that, or this second could be missing.
    for (int i = 0; i < 60; ++i) Clock::advance(1.0 / 60.0);
    EXPECT_EQ(show(Clock::now()), show({2024, 7, 1, 23, 59, 1})) << "60 frames are one second";
    // 59 * 60 = 3540 more frames are the 59 seconds from 23:59:01 to midnight, so the rounding
    // error mustn't grow into a lost second either.
    for (int i = 0; i < 59 * 60; ++i) Clock::advance(1.0 / 60.0);
    EXPECT_EQ(show(Clock::now()), show({2024, 7, 2, 0, 0, 0}));
    Clock::advance(0.4);
    Clock::advance(0.4);
    EXPECT_EQ(Clock::now().second, 0);
    // The first two steps make 0.8 and leave the second at 0; this one makes 1.2, which gives one
    // whole second.
    Clock::advance(0.4);
    EXPECT_EQ(Clock::now().second, 1);
    // A new manual time drops what was left over.
    Clock::setManual({2024, 7, 1, 0, 0, 0});
    Clock::advance(0.5);
    EXPECT_EQ(Clock::now().second, 0);
}

TEST_F(ClockTest, AManualTimeOutOfRangeCarriesOver) {
    struct Case {
        LocalDateTime given;
        LocalDateTime expected;
    };
    // Day 0 means the last day of the month before, so 2024-03-00 is 29 February. Month 13 is
    // January of the next year.
    const Case cases[] = {
        {{2024, 5, 5, 10, 59, 60}, {2024, 5, 5, 11, 0, 0}},
        {{2024, 1, 32, 0, 0, 0}, {2024, 2, 1, 0, 0, 0}},
        {{2024, 13, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}},
        {{2024, 3, 0, 0, 0, 0}, {2024, 2, 29, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Clock::setManual(c.given);
        EXPECT_EQ(show(Clock::now()), show(c.expected));
    }
    EXPECT_EQ(Clock::daysInMonth(2024, 2), 29);
    EXPECT_EQ(Clock::daysInMonth(2023, 2), 28);
    EXPECT_EQ(Clock::daysInMonth(2024, 4), 30);
    EXPECT_EQ(Clock::daysInMonth(2024, 12), 31);
}

TEST_F(ClockTest, TheSystemSourceIgnoresAdvance) {
    svc_test::LogCapture logs;
    Clock::useSystem();
    EXPECT_FALSE(Clock::isManual());
    Clock::advance(3600);
    // One call to advance() gives exactly one warning: the request is reported, not silently lost.
    EXPECT_EQ(logs.count(eng::LogLevel::Warning, "system clock"), 1);
    Clock::setManual({2024, 5, 5, 10, 0, 0});
    EXPECT_EQ(show(Clock::now()), show({2024, 5, 5, 10, 0, 0}));
}

TEST(RandomTest, ASeedReproducesEverySource) {
    // Takes 200 numbers, four in each round and in a fixed order, so two runs match only if every
    // source restarts with the seed. The float is scaled by 1e9 to fit the integer list.
    auto draw = [] {
        std::vector<int64_t> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::intRange(1, 6));
            out.push_back(Random::u32());
            out.push_back(static_cast<int64_t>(Random::float01() * 1e9));
            out.push_back(Random::systemU32());
        }
        return out;
    };
    Random::seed(12345);
    std::vector<int64_t> first = draw();
    Random::seed(12345);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(Random::lastSeed(), 12345u);
    Random::seed(12346);
    EXPECT_NE(draw(), first);

    // The two sources are separate streams: drawing from one doesn't move the other.
    Random::seed(99);
    std::vector<uint32_t> system;
    for (int i = 0; i < 10; ++i) system.push_back(Random::systemU32());
    Random::seed(99);
    // The thousand draws come between the seeding and the system draws. If both sources shared one
    // state, the ten numbers below would differ from those in `system`.
    for (int i = 0; i < 1000; ++i) Random::u32();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::systemU32(), system[i]);
    Random::seed(99);
    EXPECT_NE(Random::u32(), system[0]);
}

// Level dealing relies on the standard Mersenne twister and uniform integer distribution: the
// same seed must give the same deal as the standard library.
TEST(RandomTest, TheEngineGeneratorIsTheStandardMersenneTwister) {
    Random::seed(2024);
    std::mt19937 reference(2024);
    for (int i = 0; i < 100; ++i) {
        // The standard fixes the output of mt19937 but not the algorithm of this distribution, so
        // the expected values are computed with the library of the build and not written down as
        // constants.
        std::uniform_int_distribution<int> dist(1, 21);
        EXPECT_EQ(Random::intRange(1, 21), dist(reference));
        // Comparing a raw number after each ranged one also shows that intRange() used up as many
        // generator outputs as the distribution did; otherwise the two would be out of step here.
        EXPECT_EQ(Random::u32(), static_cast<uint32_t>(reference()));
    }
}

TEST(RandomTest, IntRangeIncludesBothEnds) {
    Random::seed(5);
    struct Case {
        int lo, hi;
    };
    // The rows at INT_MIN and INT_MAX catch arithmetic such as hi + 1, which would overflow.
    const Case cases[] = {
        {0, 0}, {1, 3}, {-5, 5}, {0, 999}, {INT_MIN, INT_MIN + 1}, {INT_MAX - 1, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        std::set<int> seen;
        // The widest range has 1000 values, so 20000 draws miss a given end with a chance of about
        // 2 in a billion, and the fixed seed makes the result repeatable.
        for (int i = 0; i < 20000; ++i) {
            int v = Random::intRange(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            seen.insert(v);
        }
        EXPECT_EQ(seen.count(c.lo), 1u);
        EXPECT_EQ(seen.count(c.hi), 1u);
    }
    // std::uniform_int_distribution requires its lower bound not to exceed the upper one, so
    // reversed bounds must be put in order before they reach it.
    for (int i = 0; i < 1000; ++i) {
        int v = Random::intRange(9, 2);  // the wrong way round
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 9);
    }
}

TEST(RandomTest, Float01StaysBelowOne) {
    Random::seed(77);
    // The starting values are the wrong way round on purpose, so that the first draws replace
    // both.
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 200000; ++i) {
        float f = Random::float01();
        ASSERT_GE(f, 0.f);
        // 1 itself must not occur: 4294967295 / 2^32 rounds to 1.0f when stored as a float, and an
        // index made as f * n would then be n, one past the end.
        ASSERT_LT(f, 1.f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

}  // namespace
