// Web pages, message boxes, the audio recorder and the log line format.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Assets.h"
#include "engine/services/Audio.h"
#include "engine/services/Log.h"
#include "engine/services/Platform.h"
#include "services_test_support.h"

namespace {

using eng::Audio;
using eng::AudioBackend;
using eng::LogLevel;
using eng::Platform;
using svc_test::LogCapture;
using svc_test::TempDir;

// Platform keeps its state in statics, so every test starts with empty records, no handler and
// spawning off, which keeps a test from starting a real browser.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::reset();
        Platform::setSpawnEnabled(false);
        Platform::setMessageBoxHandler({});
    }
    // The same reset afterwards also drops a handler that refers to a local variable of the
    // finished test.
    void TearDown() override { SetUp(); }
};

TEST_F(PlatformTest, OnlyWebAddressesAreOpened) {
    LogCapture logs;
    const std::vector<std::string> web = {"https://tilecove.example/more-games",
                                          "http://example.org/?a=1&b=2", "HTTPS://EXAMPLE.ORG"};
    // Besides other schemes, the list has "--help", which an opener would read as an option, an
    // address with no host, one with no scheme and one with a leading space.
    const std::vector<std::string> refused = {
        "file:///etc/passwd", "javascript:alert(1)", "--help", "ftp://example.org/x", "", "http://",
        "example.org",        " https://example.org"};
    for (const std::string& url : web) Platform::openUrl(url);
    for (const std::string& url : refused) Platform::openUrl(url);
    EXPECT_EQ(Platform::openedUrls(), web);
    EXPECT_EQ(Platform::refusedUrls(), refused);
    EXPECT_EQ(logs.count(LogLevel::Warning, "refused"), static_cast<int>(refused.size()));
    Platform::reset();
    EXPECT_TRUE(Platform::openedUrls().empty());
    EXPECT_TRUE(Platform::refusedUrls().empty());
}

// With spawning on, the browser opener gets the address as its only argument and no shell
// reads it. A stand-in xdg-open on PATH writes down what it was given.
TEST_F(PlatformTest, TheAddressReachesXdgOpenAsOneArgumentWithoutAShell) {
    TempDir bin;
    std::string out = bin.file("args.txt");
    std::string script = bin.file("xdg-open");
    // The script writes the argument count and the first argument to a .tmp file and then renames
    // it. The wait below looks for the final name, so it can't find a half-written file.
    std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$1\"; } > \"" << out
                          << ".tmp\"\nmv \"" << out << ".tmp\" \"" << out << "\"\n";
    chmod(script.c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    std::string savedPath = oldPath ? oldPath : "";
    // The folder goes in front so that its xdg-open is found first. The rest of PATH stays because
    // the script itself needs mv.
    setenv("PATH", (bin.path() + ":" + savedPath).c_str(), 1);

    // A shell would split this address at the space, run the touch inside $(...) and treat ; and |
    // as the end of a command. The file "pwned" would be the trace of that.
    const std::string url =
        "https://example.org/a b?x=$(touch " + bin.file("pwned") + ")&y=`id`;echo hi|cat";
    Platform::setSpawnEnabled(true);
    Platform::openUrl(url);
    Platform::setSpawnEnabled(false);

    // Wait for the stand-in to finish (a real process, so a real wait).
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        // At most 500 waits of 10 ms, about 5 seconds. If the file never comes, the reads below
        // leave empty strings and the checks fail instead of hanging.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    setenv("PATH", savedPath.c_str(), 1);
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(bin.file("pwned")));
}

TEST_F(PlatformTest, MessageBoxesAreRecordedAndGoToTheHandler) {
    LogCapture logs;
    Platform::messageBox("Level", "Level 301 has no data");
    EXPECT_EQ(logs.count(LogLevel::Info, "Level 301 has no data"), 1) << "no handler: logged";

    std::vector<std::pair<std::string, std::string>> shown;
    Platform::setMessageBoxHandler(
        [&](const std::string& t, const std::string& x) { shown.emplace_back(t, x); });
    Platform::messageBox("Title", "Text");
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"Title", "Text"}}));
    // The record holds both boxes, the one that was only logged and the one the handler got.
    EXPECT_EQ(Platform::messageBoxes(),
              (std::vector<std::pair<std::string, std::string>>{{"Level", "Level 301 has no data"},
                                                                {"Title", "Text"}}));
}

// A backend that hands out its own handles, starting far from the engine's ids.
class FakeBackend : public AudioBackend {
  public:
    // The engine takes ownership of the backend, so what it saw is kept outside it, where the test
    // can read it. The volumes start at -1, outside 0..1, so a volume that was never passed on
    // shows.
    struct Log {
        std::vector<std::string> played;
        std::vector<unsigned> stopped;
        int stopAll = 0;
        float effects = -1, music = -1;
    };
    explicit FakeBackend(Log& log) : log_(log) {}
    unsigned play(const std::string& name, bool, float, float, float) override {
        log_.played.push_back(name);
        // 0 tells the engine that nothing plays. It uses up no handle, so the sounds before and
        // after it get 500 and 501.
        if (name == "services_test_unplayable.mp3") return 0;
        return next_++;
    }
    void stop(unsigned handle) override { log_.stopped.push_back(handle); }
    void stopAll() override { ++log_.stopAll; }
    void setEffectsVolume(float v) override { log_.effects = v; }
    void setMusicVolume(float v) override { log_.music = v; }

  private:
    Log& log_;
    unsigned next_ = 500;
};

class AudioTest : public ::testing::Test {
  protected:
    // The audio engine and the asset catalog are singletons: without this, recorded calls,
    // volumes, ids and missing names would carry over from test to test.
    void SetUp() override {
        Audio::instance().setBackend(nullptr);
        Audio::instance().reset();
        eng::AssetCatalog::instance().clearMissing();
    }
    void TearDown() override { SetUp(); }
    // What a fake backend saw; it outlives the backend, which the tear-down stops last.
    FakeBackend::Log log;
};

TEST_F(AudioTest, IdsAreNeverZeroAndEveryCallIsRecorded) {
    LogCapture logs;  // the sounds are not in any manifest here
    Audio& audio = Audio::instance();
    // The last argument, 0.5, is the one recorded as the call's value. The short form below
    // records no loop and a value of 1.
    unsigned music = audio.playEffect("services_test_music.mp3", true, 1.0f, 0.0f, 0.5f);
    unsigned tap = audio.playEffect("services_test_tap.mp3");
    EXPECT_NE(music, 0u);
    EXPECT_NE(tap, 0u);
    EXPECT_NE(music, tap);
    audio.stopEffect(music);
    audio.setEffectsVolume(0.f);
    audio.setBackgroundMusicVolume(1.5f);
    audio.stopAllEffects();

    struct Expected {
        const char* op;
        const char* name;
        unsigned id;
        bool loop;
        float value;
    };
    // Fields an operation doesn't use stay empty, 0 or false. The music volume is recorded as it
    // was passed, 1.5, although the getter below returns the clamped 1.
    const Expected expected[] = {
        {"playEffect", "services_test_music.mp3", music, true, 0.5f},
        {"playEffect", "services_test_tap.mp3", tap, false, 1.f},
        {"stopEffect", "", music, false, 0.f},
        {"setEffectsVolume", "", 0, false, 0.f},
        {"setBackgroundMusicVolume", "", 0, false, 1.5f},
        {"stopAllEffects", "", 0, false, 0.f},
    };
    // This must stop the test on a mismatch, since the loop indexes calls() by the expected count.
    ASSERT_EQ(audio.calls().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Audio::Call& c = audio.calls()[i];
        EXPECT_EQ(c.op, expected[i].op);
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(c.loop, expected[i].loop);
        EXPECT_FLOAT_EQ(c.value, expected[i].value);
    }
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.f);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.f) << "volumes are clamped to 0..1";
    EXPECT_EQ(audio.playCount("services_test_tap.mp3"), 1);
    // Sounds the manifest lacks are caught like pictures.
    EXPECT_EQ(eng::AssetCatalog::instance().missing().count("services_test_tap.mp3"), 1u);

    audio.reset();
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.f);
    EXPECT_EQ(audio.playEffect("services_test_tap.mp3"), music) << "ids restart";
}

TEST_F(AudioTest, IdsGoOnPastEveryFloatStepAndSkipZeroWhenTheyWrap) {
    LogCapture logs;
    Audio& audio = Audio::instance();
    audio.setBackend(std::make_unique<FakeBackend>(log));
    // Past 2^24 a float can no longer tell neighbouring ids apart; the ids must stay exact.
    audio.reset((1u << 24) + 1);
    const unsigned odd = audio.playEffect("services_test_music.mp3", true);
    const unsigned even = audio.playEffect("services_test_tap.mp3", true);
    // This is 16777217. A float can hold 16777216 and 16777218 but not the number between them, so
    // an id that passed through a float would come back as another sound's.
    EXPECT_EQ(odd, (1u << 24) + 1);
    EXPECT_EQ(even, (1u << 24) + 2);
    audio.stopEffect(odd);
    EXPECT_EQ(audio.calls().back().id, odd);
    // The backend gave 500 to the music and 501 to the tap, so stopping the wrong one would show
    // here.
    EXPECT_EQ(log.stopped, (std::vector<unsigned>{500})) << "the music's own handle";

    // The argument of reset() is the next id to hand out. After 0xFFFFFFFF the counter wraps to 0,
    // which is passed over for 1; asking to start at 0 gives 1 as well.
    audio.reset(0xFFFFFFFFu);
    EXPECT_EQ(audio.playEffect("services_test_tap.mp3"), 0xFFFFFFFFu);
    EXPECT_EQ(audio.playEffect("services_test_tap.mp3"), 1u) << "0 is never an id";
    audio.reset(0);
    EXPECT_EQ(audio.playEffect("services_test_tap.mp3"), 1u);
}

TEST_F(AudioTest, TheBackendPlaysAndStopsByItsOwnHandles) {
    LogCapture logs;
    Audio& audio = Audio::instance();
    // Set while no backend is there, so the value has to be remembered and handed over when one
    // arrives.
    audio.setEffectsVolume(0.25f);
    audio.setBackend(std::make_unique<FakeBackend>(log));
    EXPECT_FLOAT_EQ(log.effects, 0.25f) << "a new backend gets the current volumes";
    EXPECT_FLOAT_EQ(log.music, 1.f);

    unsigned a = audio.playEffect("services_test_coin.mp3");
    unsigned b = audio.playEffect("services_test_unplayable.mp3");
    unsigned c = audio.playEffect("services_test_tap.mp3");
    EXPECT_NE(b, 0u) << "a sound that could not play still gets an id";
    // The stops come in another order than the plays. c maps to handle 501 and a to 500; b never
    // had a handle and the second stop of a finds none, so the backend hears of just two stops.
    audio.stopEffect(c);
    audio.stopEffect(b);
    audio.stopEffect(a);
    audio.stopEffect(a);  // already stopped
    EXPECT_EQ(log.played,
              (std::vector<std::string>{"services_test_coin.mp3", "services_test_unplayable.mp3",
                                        "services_test_tap.mp3"}));
    EXPECT_EQ(log.stopped, (std::vector<unsigned>{501, 500}));
    audio.stopAllEffects();
    // Stopping everything is one call to the backend, not one for each sound.
    EXPECT_EQ(log.stopAll, 1);
}

TEST(LogTest, LinesGoToTheSinkOrToStderrAsTilecoveLevelText) {
    {
        // The capture lives only in this block. Once it is gone, the lines after the block have to
        // reach stderr.
        LogCapture logs;
        // The newline at the end of the format is dropped: the sink gets the bare text.
        eng::logf(LogLevel::Error, "level %d has %s\n", 301, "no data");
        // With the "!" the line has 2001 characters and must arrive whole, so a formatter with a
        // small fixed buffer would fail here.
        std::string longText(2000, 'x');
        eng::logf(LogLevel::Info, "%s!", longText.c_str());
        ASSERT_EQ(logs.lines.size(), 2u);
        EXPECT_EQ(logs.lines[0].first, LogLevel::Error);
        EXPECT_EQ(logs.lines[0].second, "level 301 has no data");
        EXPECT_EQ(logs.lines[1].second, longText + "!");
    }
    testing::internal::CaptureStderr();
    eng::logf(LogLevel::Warning, "asset \"%s\" is missing", "x.png");
    eng::logf(LogLevel::Info, "started");
    // Each line gets the prefix, its level and one newline, although neither format string ends in
    // one.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tilecove warning: asset \"x.png\" is missing\ntilecove info: started\n");
}

}  // namespace
