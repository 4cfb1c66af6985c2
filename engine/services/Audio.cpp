/*
 * Records each sound request and then passes it on to a backend if one is set. Callers get ids
 * from a counter kept here, and a map turns an id into the backend's own handle when the effect is
 * stopped. Both volumes are kept here too, so a backend set later can be brought up to date.
 */
#include "engine/services/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Assets.h"

namespace eng {

namespace {

float clampVolume(float v) {
    // std::clamp would let NaN through, as NaN fails both of its comparisons.
    if (std::isnan(v)) return 0.f;
    return std::clamp(v, 0.f, 1.f);
}

}  // namespace

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

unsigned Audio::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    unsigned id = nextId_++;
    // The counter wraps to 0 after the largest unsigned value, and 0 is not a valid id.
    if (nextId_ == 0) nextId_ = 1;
    AssetCatalog::instance().noteUse(name);
    Call c;
    c.op = "playEffect";
    c.name = name;
    c.id = id;
    c.loop = loop;
    c.value = gain;
    c.pitch = pitch;
    c.pan = pan;
    calls_.push_back(std::move(c));
    if (backend_) {
        unsigned handle = backend_->play(name, loop, pitch, pan, gain);
        if (handle != 0) handles_[id] = handle;
    }
    return id;
}

void Audio::stopEffect(unsigned id) {
    Call c;
    c.op = "stopEffect";
    c.id = id;
    calls_.push_back(std::move(c));
    auto it = handles_.find(id);
    if (it == handles_.end()) return;
    if (backend_) backend_->stop(it->second);
    handles_.erase(it);
}

void Audio::stopAllEffects() {
    Call c;
    c.op = "stopAllEffects";
    calls_.push_back(std::move(c));
    handles_.clear();
    if (backend_) backend_->stopAll();
}

void Audio::setEffectsVolume(float volume) {
    Call c;
    c.op = "setEffectsVolume";
    // The record keeps the volume as asked, the field the clamped one: 1.5 is recorded as 1.5 and
    // sent on as 1.
    c.value = volume;
    calls_.push_back(std::move(c));
    effectsVolume_ = clampVolume(volume);
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

void Audio::setBackgroundMusicVolume(float volume) {
    Call c;
    c.op = "setBackgroundMusicVolume";
    c.value = volume;
    calls_.push_back(std::move(c));
    musicVolume_ = clampVolume(volume);
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->stopAll();
    // These handles belong to the outgoing backend and mean nothing to the next one.
    handles_.clear();
    backend_ = std::move(backend);
    if (backend_) {
        backend_->setEffectsVolume(effectsVolume_);
        backend_->setMusicVolume(musicVolume_);
    }
}

int Audio::playCount(const std::string& name) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.op == "playEffect" && c.name == name;
    }));
}

void Audio::reset(unsigned firstId) {
    calls_.clear();
    // Ids restart below, so an old entry could tie a reused id to an earlier sound.
    handles_.clear();
    nextId_ = firstId == 0 ? 1 : firstId;
    effectsVolume_ = 1.f;
    musicVolume_ = 1.f;
    if (backend_) {
        backend_->stopAll();
        backend_->setEffectsVolume(1.f);
        backend_->setMusicVolume(1.f);
    }
}

}  // namespace eng
