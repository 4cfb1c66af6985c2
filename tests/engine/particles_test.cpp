// Particle descriptions come from files of the asset pack, which real art may replace: a file
// with numbers no effect can use is held to what one can, with a log line naming it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/core/ParticleSystem.h"
#include "engine/core/Ref.h"
#include "engine/services/Assets.h"
#include "services_test_support.h"

namespace {

using eng::LogLevel;
using eng::ParticleSystem;
using svc_test::LogCapture;

TEST(ParticleDescription, EveryFieldIsHeldToWhatAnEffectCanUse) {
    struct Case {
        const char* line;
        const char* field;  // named in the log line
        float ParticleSystem::Description::*member;
        float expected;
    };
    using D = ParticleSystem::Description;
    const D defaults;
    const Case cases[] = {
        {"rate 1e12", "rate", &D::rate, ParticleSystem::kMaxRate},
        {"rate -5", "rate", &D::rate, 0.f},
        {"life 1e9", "life", &D::life, ParticleSystem::kMaxLife},
        {"size 9e18", "size", &D::size, ParticleSystem::kMaxSize},
        {"size -3", "size", &D::size, 0.f},
        {"speed -1e30", "speed", &D::speed, -ParticleSystem::kMaxSpeed},
        {"spread 720", "spread", &D::spread, 360.f},
        {"angle 1e20", "angle", &D::angle, 360.f},
        {"duration 1e9", "duration", &D::duration, 3600.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture logs;
        const D d = ParticleSystem::parse(std::string(c.line) + "\n", "huge.plist");
        EXPECT_EQ(d.*c.member, c.expected);
        EXPECT_EQ(logs.count(LogLevel::Warning, "\"huge.plist\""), 1);
        EXPECT_EQ(logs.count(LogLevel::Warning, c.field), 1);
    }

    struct CountCase {
        const char* line;
        int expected;
    };
    for (const CountCase& c :
         {CountCase{"max 1e12", ParticleSystem::kMaxParticles},
          CountCase{"max 3e9", ParticleSystem::kMaxParticles}, CountCase{"max -7", 0}}) {
        SCOPED_TRACE(c.line);
        LogCapture logs;
        EXPECT_EQ(ParticleSystem::parse(std::string(c.line) + "\n", "huge.plist").max, c.expected);
        EXPECT_EQ(logs.count(LogLevel::Warning, "max"), 1);
    }

    // Numbers that are no numbers, as a description built in code may hold: the defaults.
    {
        LogCapture logs;
        D d;
        d.speed = std::nanf("");
        d.gravityY = INFINITY;
        EXPECT_TRUE(ParticleSystem::Bound(d, "code"));
        EXPECT_EQ(d.speed, defaults.speed);
        EXPECT_EQ(d.gravityY, defaults.gravityY);
        EXPECT_EQ(logs.count(LogLevel::Warning, "\"code\""), 1);
    }

    LogCapture logs;
    const D colour = ParticleSystem::parse("color 300 -4 128 99999\n", "huge.plist");
    EXPECT_EQ(colour.color.r, 255);
    EXPECT_EQ(colour.color.g, 0);
    EXPECT_EQ(colour.color.b, 128);
    EXPECT_EQ(colour.color.a, 255);
    EXPECT_EQ(logs.count(LogLevel::Warning, "\"huge.plist\": color"), 1);
}

TEST(ParticleDescription, AnEffectWithinBoundsIsTakenAsWrittenWithoutAWord) {
    LogCapture logs;
    const ParticleSystem::Description d = ParticleSystem::parse(
        "duration 0.15\nrate 600\nlife 0.9\nspeed 260\nspread 360\nangle 90\nsize 14\n"
        "gravity_y -300\nmax 90\ncolor 255 90 77 255\n",
        "blast.plist");
    EXPECT_FLOAT_EQ(d.rate, 600);
    EXPECT_FLOAT_EQ(d.gravityY, -300);
    EXPECT_EQ(d.max, 90);
    EXPECT_EQ(d.color.g, 90);
    // Any negative length emits for ever, as -1 does.
    EXPECT_EQ(ParticleSystem::parse("duration -5\n").duration, -1.f);
    EXPECT_TRUE(logs.lines.empty());
}

// A pack whose description asks for a billion particles a second, each living for ages: the
// system runs within its bounds however long it emits.
TEST(ParticleDescription, AHugeDescriptionInThePackRunsWithinBounds) {
    eng::testing::TempDir pack;
    auto& catalog = eng::AssetCatalog::instance();
    if (catalog.entries().empty()) catalog.loadDefaults();
    ASSERT_TRUE(catalog.knows("bubble.plist"));
    const std::string before = catalog.packDir();
    std::ofstream(pack.file("bubble.plist"))
        << "duration -1\nrate 1e9\nlife 1e9\nspeed 1e9\nsize 1e9\nmax 2147483647\n";
    catalog.setPackDir(pack.path());
    {
        LogCapture logs;
        ParticleSystem* p = ParticleSystem::create("bubble.plist");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(logs.count(LogLevel::Warning, "\"bubble.plist\""), 1);
        for (int i = 0; i < 600; ++i) p->update(0.1f);
        EXPECT_LE(p->particles().size(), static_cast<size_t>(ParticleSystem::kMaxParticles));
        for (const auto& q : p->particles()) {
            EXPECT_LE(q.size, ParticleSystem::kMaxSize);
            EXPECT_TRUE(std::isfinite(q.pos.x) && std::isfinite(q.pos.y));
        }
        eng::AutoreleasePool::instance().drain();
    }
    catalog.setPackDir(before);
}

}  // namespace
