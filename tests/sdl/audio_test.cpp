// The SDL_mixer backend behind the engine's audio calls, on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/SdlAudio.h"
#include "engine/services/Audio.h"
#include "engine/services/Log.h"

namespace fs = std::filesystem;
using eng::sdl::SdlAudioBackend;

namespace {

// A tiny mono 16-bit WAV of `samples` samples.
void writeWav(const fs::path& p, int samples) {
    std::ofstream out(p, std::ios::binary);
    // The bytes go out in memory order, which on a little-endian machine is the order WAV expects.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of header remain, plus 2
    // per sample. For 22050 samples that is 44136.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes per second: 22050 samples of 2 bytes each. It must change together with the sample
    // rate and the sample size.
    u32(44100);
    u16(2);
    u16(16);
    out << "data";
    u32(samples * 2);
    for (int i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

// Gives each test its own backend over a temporary folder with two sounds, and keeps the log lines
// so that a test can count them.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to be set before the backend is made, since SDL reads it when it opens its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test programs running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("tilecove_audio_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // 22050 samples at 22050 Hz last one second, so a sound played once is still on its
        // channel when a test looks at it.
        writeWav(dir_ / "tap button.wav", 22050);  // the pack's form of "tap button.mp3"
        writeWav(dir_ / "Coin_Sound.wav", 22050);
        eng::setLogSink([this](eng::LogLevel, const std::string& line) { log_.push_back(line); });
        backend_ = std::make_unique<SdlAudioBackend>(dir_.string());
        // Skipping here leaves out the test body, but TearDown still runs and cleans up the folder
        // and the log sink.
        if (!backend_->isOpen()) GTEST_SKIP() << "no SDL audio driver here";
    }
    void TearDown() override {
        // The backend goes first, while its folder and the log sink, which points into this
        // fixture, still exist. After a test that moved the backend away this does nothing.
        backend_.reset();
        eng::setLogSink(nullptr);
        fs::remove_all(dir_);
    }
    int logged(const std::string& part) const {
        int n = 0;
        for (const std::string& l : log_)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    fs::path dir_;
    std::vector<std::string> log_;
    std::unique_ptr<SdlAudioBackend> backend_;
};

TEST_F(AudioTest, FindsASoundByItsStem) {
    struct Case {
        const char* name;
        const char* file;  // "" = none
    };
    const Case cases[] = {
        {"tap button.wav", "tap button.wav"},
        {"tap button.mp3", "tap button.wav"},
        {"tap button.ogg", "tap button.wav"},
        {"tap button", "tap button.wav"},
        {"Missing.mp3", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The extension asked for does not matter: .mp3, .ogg and no extension at all lead to the
        // same .wav. An unknown or empty name gives an empty path.
        std::string got = SdlAudioBackend::resolve(dir_.string(), c.name);
        std::string want = *c.file ? (dir_ / c.file).string() : std::string();
        EXPECT_EQ(got, want) << c.name;
    }
}

TEST_F(AudioTest, HandlesAreFreshAndAMissingSoundPlaysNothing) {
    // Looped, so neither sound can run out before the isPlaying checks.
    unsigned a = backend_->play("tap button.mp3", true, 1, 0, 1);
    unsigned b = backend_->play("tap button.mp3", true, 1, 0, 1);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(backend_->isPlaying(a));
    EXPECT_TRUE(backend_->isPlaying(b));
    EXPECT_EQ(backend_->play("Missing.mp3", false, 1, 0, 1), 0u);
    // The repeat also returns 0 but must not add a second log line.
    EXPECT_EQ(backend_->play("Missing.mp3", false, 1, 0, 1), 0u);
    EXPECT_EQ(logged("Missing.mp3"), 1) << "a missing sound is reported once";
}

TEST_F(AudioTest, StoppingAnOldHandleLeavesTheChannelsNextSound) {
    unsigned first = backend_->play("tap button.mp3", true, 1, 0, 1);
    backend_->stop(first);
    EXPECT_FALSE(backend_->isPlaying(first));
    unsigned second = backend_->play("Coin_Sound.mp3", true, 1, 0, 1);  // takes the freed channel
    // The old handle is stopped again after its channel may have gone to another sound. A handle
    // therefore has to stand for one play and not for a channel, or this would silence the second
    // sound.
    backend_->stop(first);
    EXPECT_TRUE(backend_->isPlaying(second));
    backend_->stop(12345);  // never handed out
    EXPECT_TRUE(backend_->isPlaying(second));
    backend_->stopAll();
    EXPECT_FALSE(backend_->isPlaying(second));
}

TEST_F(AudioTest, ManySoundsAtOnceGetMoreChannels) {
    std::vector<unsigned> handles;
    // SDL_mixer starts with 8 channels, so forty looping sounds can play together only if the
    // backend allocates more.
    for (int i = 0; i < 40; ++i) handles.push_back(backend_->play("Coin_Sound.mp3", true, 1, 0, 1));
    for (unsigned h : handles) {
        EXPECT_NE(h, 0u);
        EXPECT_TRUE(backend_->isPlaying(h));
    }
}

TEST_F(AudioTest, VolumeIsTheEffectVolumeTimesTheGain) {
    struct Case {
        float effects, gain;
        int channelVolume;
    };
    // The product is kept within 0 to 1 and scaled to MIX_MAX_VOLUME, which is 128: 0.5 x 0.5
    // gives 32, 2 x 1 stops at 128, and a negative or NaN product gives 0. The tiny factor comes
    // to far less than one step and ends as 0.
    const Case cases[] = {
        {1.f, 1.f, MIX_MAX_VOLUME},
        {0.5f, 0.5f, MIX_MAX_VOLUME / 4},
        {0.0000001f, 1.f, 0},  // the game's "sound off"
        {2.f, 1.f, MIX_MAX_VOLUME},
        {NAN, 1.f, 0},
        {1.f, -3.f, 0},
    };
    for (const Case& c : cases) {
        backend_->setEffectsVolume(c.effects);
        backend_->play("tap button.mp3", true, 1, 0, c.gain);
        int channel = -1;
        // Passing -1 returns the number of channels without changing it; Mix_Volume likewise only
        // reads when given -1.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch)) channel = ch;
        ASSERT_GE(channel, 0);
        EXPECT_EQ(Mix_Volume(channel, -1), c.channelVolume) << c.effects << " x " << c.gain;
        // Leaves no channel playing, so the search in the next round can find only that round's
        // sound.
        backend_->stopAll();
    }
    // Changing the effect volume afterwards reaches sounds that are already playing.
    backend_->setEffectsVolume(1.f);
    // The loop matters here: a sound played once would keep its starting volume.
    unsigned h = backend_->play("tap button.mp3", true, 1, 0, 1);
    backend_->setEffectsVolume(0.5f);
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
        if (Mix_Playing(ch)) {
            EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
        }
    }
    backend_->stop(h);
}

// The sound switch plays its tap and then changes the effect volume: the tap goes on at the
// volume it started with, while the looping music follows the switch at once.
TEST_F(AudioTest, AOneShotSoundKeepsTheVolumeItStartedWithALoopFollows) {
    // Finds the first playing channel other than skip. No channel is numbered -1, so passing that
    // skips none.
    auto channelOf = [](int skip) {
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch) && ch != skip) return ch;
        return -1;
    };
    struct Case {
        float before, after;
        int tapVolume, musicVolume;
    };
    // The switch is tried both ways. Turning it off leaves the tap at 128 and drops the music to
    // 0; turning it on leaves the tap at 0 and lifts the music to 128.
    for (Case c :
         {Case{1.f, 0.0000001f, MIX_MAX_VOLUME, 0}, Case{0.0000001f, 1.f, 0, MIX_MAX_VOLUME}}) {
        backend_->setEffectsVolume(c.before);
        backend_->play("Coin_Sound.mp3", true, 1, 0, 1);  // the music
        const int music = channelOf(-1);
        backend_->play("tap button.mp3", false, 1, 0, 1);
        const int tap = channelOf(music);
        ASSERT_GE(music, 0);
        ASSERT_GE(tap, 0);
        backend_->setEffectsVolume(c.after);
        EXPECT_EQ(Mix_Volume(tap, -1), c.tapVolume) << c.before << " -> " << c.after;
        EXPECT_EQ(Mix_Volume(music, -1), c.musicVolume) << c.before << " -> " << c.after;
        // The next one-shot plays at the new volume.
        backend_->stopAll();
        backend_->play("tap button.mp3", false, 1, 0, 1);
        // musicVolume serves as the expected value again, since it is what the new effect volume
        // gives at gain 1.
        EXPECT_EQ(Mix_Volume(channelOf(-1), -1), c.musicVolume);
        backend_->stopAll();
    }
}

TEST_F(AudioTest, TheEngineAudioKeepsItsIdsWhateverTheBackendDoes) {
    eng::Audio& audio = eng::Audio::instance();
    audio.reset();
    audio.setBackend(std::move(backend_));
    // The move left backend_ empty, so this borrowed pointer is the way to reach the backend, and
    // it must not be used after setBackend(nullptr) below.
    auto* backend = static_cast<SdlAudioBackend*>(audio.backend());
    unsigned music = audio.playEffect("tap button.mp3", true);
    unsigned missing = audio.playEffect("Missing.mp3");
    EXPECT_NE(music, 0u);
    // The backend answers 0 for a missing sound, as tested above, but the engine still hands out
    // an id of its own.
    EXPECT_NE(missing, 0u);
    EXPECT_NE(music, missing);
    int playing = 0;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) playing += Mix_Playing(ch) ? 1 : 0;
    // Only the looping sound holds a channel; the missing one has an id and no channel.
    EXPECT_EQ(playing, 1);
    audio.stopEffect(music);
    playing = 0;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) playing += Mix_Playing(ch) ? 1 : 0;
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(backend->loadedSounds(), 2u);  // the missing one is remembered as missing
    audio.setBackend(nullptr);
    audio.reset();
}

}  // namespace
