/*
 * Reshapes the progress of a wrapped interval action. EaseAction::update receives linear progress,
 * bends it with the chosen curve and passes the result to the inner action, which does the real
 * work on the node. The curve functions are stateless, so they can be called in any order. The
 * inner action must be started with the same target before updates arrive, which startWithTarget
 * takes care of.
 */
#include "engine/action/Ease.h"

#include <cmath>

namespace eng {

namespace ease {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
}  // namespace

// Dips below 0 before rising: 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088, so the inner
// action first moves backwards.
float backIn(float t) {
    return t * t * ((kBack + 1.f) * t - kBack);
}
float backOut(float t) {
    t -= 1.f;
    return t * t * ((kBack + 1.f) * t + kBack) + 1.f;
}
float backInOut(float t) {
    const float s = kBack * 1.525f;
    t *= 2.f;
    if (t < 1.f) return (t * t * ((s + 1.f) * t - s)) / 2.f;
    t -= 2.f;
    return (t * t * ((s + 1.f) * t + s)) / 2.f + 1.f;
}
// Four parabolas that meet at height 1; the later ones dip to 0.75, 0.9375 and 0.984375, each
// rebound smaller than the last.
float bounceOut(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float sineIn(float t) {
    return 1.f - std::cos(t * kPi / 2.f);
}
float sineOut(float t) {
    return std::sin(t * kPi / 2.f);
}
float sineInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1.f);
}
float in(float t, float rate) {
    return std::pow(t, rate);
}
float out(float t, float rate) {
    return std::pow(t, 1.f / rate);
}
float inOut(float t, float rate) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}
}  // namespace ease

void EaseAction::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

void EaseAction::update(float t) {
    if (!inner_) return;
    float e = t;
    // The ends skip the curve, so rounding cannot keep the inner action from its exact end. Values
    // outside 0 to 1, which an outer Back curve can send, also pass unchanged; pow of a negative
    // with a fractional rate would give NaN.
    if (t > 0.f && t < 1.f) {
        switch (curve_) {
            case Curve::BackIn:
                e = ease::backIn(t);
                break;
            case Curve::BackOut:
                e = ease::backOut(t);
                break;
            case Curve::BackInOut:
                e = ease::backInOut(t);
                break;
            case Curve::BounceOut:
                e = ease::bounceOut(t);
                break;
            case Curve::SineIn:
                e = ease::sineIn(t);
                break;
            case Curve::SineOut:
                e = ease::sineOut(t);
                break;
            case Curve::SineInOut:
                e = ease::sineInOut(t);
                break;
            case Curve::In:
                e = ease::in(t, rate_);
                break;
            case Curve::Out:
                e = ease::out(t, rate_);
                break;
            case Curve::InOut:
                e = ease::inOut(t, rate_);
                break;
        }
    }
    inner_->update(e);
}

std::shared_ptr<Action> EaseAction::clone() const {
    // The inner action is cloned too, so the two eases share no run-time state.
    auto c = inner_ ? std::static_pointer_cast<IntervalAction>(inner_->clone()) : nullptr;
    return std::make_shared<EaseAction>(c, curve_, rate_);
}

}  // namespace eng
