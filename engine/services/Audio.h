// Sound effects and music volumes. Every call is recorded (tests read the log); a backend, when
// one is set, plays the sounds (the desktop one plays through SDL_mixer).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Starts a sound and returns the backend's own handle for it (0 when it could not play).
    // Handles must not be reused within a run, so that stopping an effect that has already
    // ended never stops a later one.
    virtual unsigned play(const std::string& name, bool loop, float pitch, float pan,
                          float gain) = 0;
    // Stops the sound of a handle returned by play; an ended or unknown handle is ignored.
    virtual void stop(unsigned handle) = 0;
    virtual void stopAll() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void setMusicVolume(float volume) = 0;
};

class Audio {
  public:
    static Audio& instance();

    // One recorded call. op is "playEffect", "stopEffect", "stopAllEffects", "setEffectsVolume"
    // or "setBackgroundMusicVolume"; value is the gain of a play and the volume of a setter.
    struct Call {
        std::string op;
        std::string name;
        unsigned id = 0;
        bool loop = false;
        float value = 0.f;
        float pitch = 1.f;
        float pan = 0.f;
    };

    // Returns the effect's id, never 0, also when nothing could be played.
    unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Volumes are 0 to 1; values outside are clamped.
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }

    // Without a backend calls are only recorded.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // The recorded plays of one sound.
    int playCount(const std::string& name) const;
    // Drops the calls, sets both volumes to 1 and restarts the ids from `firstId` (0 counts as
    // 1), so tests can reach ids of any size. The backend stays.
    void reset(unsigned firstId = 1);

    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

  private:
    Audio() = default;

    std::unique_ptr<AudioBackend> backend_;
    std::unordered_map<unsigned, unsigned> handles_;  // our id -> backend handle
    std::vector<Call> calls_;
    unsigned nextId_ = 1;
    float effectsVolume_ = 1.f;
    float musicVolume_ = 1.f;
};

}  // namespace eng
