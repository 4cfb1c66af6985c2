/*
 * Plays named sounds from a pack directory on SDL_mixer channels and returns a handle for each one
 * started. play() resolves the name to a file, loads it once into chunks_, starts it on a free
 * channel and notes its handle, gain and loop flag in channels_, whose index is the SDL_mixer
 * channel number. Later calls find the channel again by scanning for the handle. open_ becomes
 * true only once the device has opened, and without it no sound starts.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/services/Log.h"

namespace eng::sdl {

namespace fs = std::filesystem;

namespace {

constexpr int kStartChannels = 16;
constexpr int kMaxChannels = 256;

// The error_code overload makes an unreadable or malformed path count as "no file" instead of
// throwing.
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(std::string packDir) : packDir_(std::move(packDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf(LogLevel::Warning, "no audio: %s", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // optional decoders; WAV needs none
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf(LogLevel::Warning, "no audio device: %s", Mix_GetError());
        // Undoes the steps that did succeed; open_ stays false, so the destructor won't undo them
        // a second time.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    // Sized by what SDL_mixer reports, not by what was asked for, so indices match real channels.
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)));
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    // Playback stops before the chunks it reads from are freed, and the chunks go before the
    // device closes.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::resolve(const std::string& packDir, const std::string& name) {
    if (name.empty() || packDir.empty()) return {};
    fs::path p = fs::path(packDir) / name;
    if (isFile(p)) return p.string();
    // The order decides when several exist: for "tap.mp3" with only tap.wav and tap.ogg present,
    // tap.wav wins.
    for (const char* ext : {".wav", ".ogg", ".mp3", ".flac"}) {
        fs::path alt = p;
        alt.replace_extension(ext);
        if (isFile(alt)) return alt.string();
    }
    return {};
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string path = resolve(packDir_, name);
    if (path.empty()) {
        logf(LogLevel::Warning, "sound \"%s\" is not in the asset pack %s", name.c_str(),
             packDir_.c_str());
    } else {
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk)
            logf(LogLevel::Warning, "sound %s can't be loaded: %s", path.c_str(), Mix_GetError());
    }
    chunks_.emplace(name, chunk);  // a missing sound is looked for once only
    return chunk;
}

int SdlAudioBackend::channelOf(unsigned handle) const {
    // 0 marks a channel whose sound was stopped, so searching for it would match one of those.
    if (handle == 0) return -1;
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].handle == handle) return static_cast<int>(i);
    }
    return -1;
}

void SdlAudioBackend::applyVolume(int channel) {
    // The product is clamped, not the gain alone: gain 3 at effects volume 0.25 gives 0.75, or 96
    // of 128, while gain 3 at 0.5 is capped at 128.
    float g = channels_[static_cast<size_t>(channel)].gain * effectsVolume_;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(g, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

unsigned SdlAudioBackend::play(const std::string& name, bool loop, float pitch, float pan,
                               float gain) {
    if (!open_) return 0;
    Mix_Chunk* chunk = chunkFor(name);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // The count doubles from 16 up to kMaxChannels, and the sound is tried once more; at the limit
    // it is dropped with a warning.
    if (channel < 0 && static_cast<int>(channels_.size()) < kMaxChannels) {
        // Every channel busy: open more rather than drop the sound.
        int more = std::min(kMaxChannels, static_cast<int>(channels_.size()) * 2);
        channels_.resize(static_cast<size_t>(Mix_AllocateChannels(more)));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        logf(LogLevel::Warning, "sound \"%s\" dropped: %s", name.c_str(), Mix_GetError());
        return 0;
    }
    if (static_cast<size_t>(channel) >= channels_.size())
        channels_.resize(static_cast<size_t>(channel) + 1);
    unsigned handle = nextHandle_++;
    // After the counter wraps round, 0 is skipped because it means "not started".
    if (nextHandle_ == 0) nextHandle_ = 1;
    Channel& c = channels_[static_cast<size_t>(channel)];
    // Replacing the handle makes the earlier one stale, so stop() and isPlaying() no longer find a
    // channel for it.
    c.handle = handle;
    c.gain = std::isfinite(gain) ? std::max(gain, 0.f) : 1.f;
    c.loop = loop;
    applyVolume(channel);
    // Pan -1 (left) .. 1 (right); SDL_mixer has no pitch control, so pitch is not applied.
    float p = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
    // Only the side away from the pan gets quieter: pan 0.5 gives left 128 and right 255, and pan
    // 0 leaves both at 255.
    auto left = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f - p)));
    auto right = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f + p)));
    Mix_SetPanning(channel, left, right);
    (void)pitch;
    return handle;
}

bool SdlAudioBackend::isPlaying(unsigned handle) const {
    // A sound that ended by itself leaves its handle in channels_, so the mixer has to be asked as
    // well.
    int ch = channelOf(handle);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioBackend::stop(unsigned handle) {
    if (!open_) return;
    // Only the channel this handle started on, and only while that sound is still the one on
    // it: a channel that has moved on to a later sound keeps playing.
    int ch = channelOf(handle);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels_[static_cast<size_t>(ch)].handle = 0;
}

void SdlAudioBackend::stopAll() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Channel& c : channels_) c.handle = 0;
}

void SdlAudioBackend::pauseAll() {
    if (open_) Mix_Pause(-1);
}

void SdlAudioBackend::resumeAll() {
    if (open_) Mix_Resume(-1);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    // Kept even without a device. A NaN or infinite volume means silence here, whereas play()
    // turns such a gain into 1.
    effectsVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    if (!open_) return;
    for (size_t i = 0; i < channels_.size(); ++i) {
        const int ch = static_cast<int>(i);
        if (channels_[i].loop || Mix_Playing(ch) == 0) applyVolume(ch);
    }
}

// Sets SDL_mixer's separate music stream. Loops started with play() run on effect channels and
// follow setEffectsVolume() instead.
void SdlAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    if (!open_) return;
    Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
}

}  // namespace eng::sdl
