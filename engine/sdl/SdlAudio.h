// The desktop audio backend: plays the game's effects (and its looping music) through
// SDL_mixer.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/services/Audio.h"

struct Mix_Chunk;

namespace eng::sdl {

class SdlAudioBackend : public AudioBackend {
  public:
    // Opens the audio device. Without one (no sound card, a CI machine) the backend stays
    // silent: play() returns 0 and everything else does nothing.
    explicit SdlAudioBackend(std::string packDir);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool isOpen() const { return open_; }

    unsigned play(const std::string& name, bool loop, float pitch, float pan, float gain) override;
    void stop(unsigned handle) override;
    void stopAll() override;
    // Sounds started after it play at the new volume, and so do the loops already playing (the
    // music); a one-shot sound already under way ends at the volume it started with (the tap
    // of the sound switch sounds at the volume before the switch).
    void setEffectsVolume(float volume) override;
    void setMusicVolume(float volume) override;

    // The file a sound name plays: the named file in the pack, else a file of the same stem
    // with another sound extension (the pack's own sounds are WAV). Empty when there is none.
    static std::string resolve(const std::string& packDir, const std::string& name);

    // Holds every sound while the game is in the background, and lets them go on after.
    void pauseAll();
    void resumeAll();

    // Whether a handle is still sounding (for tests).
    bool isPlaying(unsigned handle) const;
    size_t loadedSounds() const { return chunks_.size(); }

  private:
    struct Channel {
        unsigned handle = 0;  // the handle that last started on the channel
        float gain = 1.f;
        bool loop = false;  // a loop (the music) follows the effect volume while it plays
    };
    Mix_Chunk* chunkFor(const std::string& name);
    int channelOf(unsigned handle) const;
    void applyVolume(int channel);

    std::string packDir_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // by name; nullptr: known to be missing
    std::vector<Channel> channels_;
    unsigned nextHandle_ = 1;
    float effectsVolume_ = 1.f;
    float musicVolume_ = 1.f;
};

}  // namespace eng::sdl
