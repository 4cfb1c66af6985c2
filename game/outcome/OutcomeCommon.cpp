/*
 * Small helpers: a one-shot sound, a random far-off point and two scale actions that do nothing
 * until a node runs them.
 */
#include "game/outcome/OutcomeCommon.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Node.h"
#include "engine/services/Audio.h"
#include "engine/services/Random.h"

namespace outcome {

void PlayOnce(const char* sound) {
    eng::Audio::instance().playEffect(sound, false, 1.f, 0.f, 1.f);
}

// Each coordinate is drawn separately from 9000 to 9999: a draw of 12345 leaves 345 and gives
// 9345.
eng::Vec2 FarAway() {
    const auto x = static_cast<float>(9000 + eng::Random::systemU32() % 1000);
    const auto y = static_cast<float>(9000 + eng::Random::systemU32() % 1000);
    return {x, y};
}

std::shared_ptr<eng::Action> ButtonPop() {
    return eng::Sequence::create({
        eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, 1.2f)),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, 1.0f)),
    });
}

// Starts from the node's present scale, so growth from nothing needs setScale(0) first.
std::shared_ptr<eng::Action> PopIn(float delay, float seconds) {
    return eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::EaseBackOut::create(eng::ScaleTo::create(seconds, 1.0f)),
    });
}

}  // namespace outcome
