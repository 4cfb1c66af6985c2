// Easings: wrap an interval action and reshape its time curve.
#pragma once

#include "engine/action/Action.h"

namespace eng {

namespace ease {
// These map progress from 0 to 1 onto eased progress. The Back curves leave that range on the way,
// so an inner action must cope with values below 0 and above 1.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
// The power curves take a rate: with 2, in(0.5) is 0.25 and out(0.5) about 0.71. A rate of 1
// leaves progress linear, and out divides by the rate, so it must not be 0.
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
}  // namespace ease

class EaseAction : public IntervalAction {
  public:
    enum class Curve {
        BackIn,
        BackOut,
        BackInOut,
        BounceOut,
        SineIn,
        SineOut,
        SineInOut,
        In,
        Out,
        InOut
    };
    // The duration is read from inner before the move empties it, since the base class is
    // initialised ahead of the members. A null inner gives duration 0 and an ease that does
    // nothing.
    EaseAction(std::shared_ptr<IntervalAction> inner, Curve curve, float rate = 1.f)
        : IntervalAction(inner ? inner->getDuration() : 0.f),
          inner_(std::move(inner)),
          curve_(curve),
          rate_(rate) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

  private:
    std::shared_ptr<IntervalAction> inner_;
    Curve curve_;
    float rate_;
};

// Defines a struct with only a create function, so each name is a factory for EaseAction and not a
// type of action. These curves ignore the rate, which stays at 1.
#define ENG_EASE(Name, C)                                                                  \
    struct Name {                                                                          \
        static std::shared_ptr<EaseAction> create(std::shared_ptr<IntervalAction> inner) { \
            return std::make_shared<EaseAction>(std::move(inner), EaseAction::Curve::C);   \
        }                                                                                  \
    };
ENG_EASE(EaseBackIn, BackIn)
ENG_EASE(EaseBackOut, BackOut)
ENG_EASE(EaseBackInOut, BackInOut)
ENG_EASE(EaseBounceOut, BounceOut)
ENG_EASE(EaseSineIn, SineIn)
ENG_EASE(EaseSineOut, SineOut)
ENG_EASE(EaseSineInOut, SineInOut)
#undef ENG_EASE

#define ENG_EASE_RATE(Name, C)                                                                 \
    struct Name {                                                                              \
        static std::shared_ptr<EaseAction> create(std::shared_ptr<IntervalAction> inner,       \
                                                  float rate) {                                \
            return std::make_shared<EaseAction>(std::move(inner), EaseAction::Curve::C, rate); \
        }                                                                                      \
    };
ENG_EASE_RATE(EaseIn, In)
ENG_EASE_RATE(EaseOut, Out)
ENG_EASE_RATE(EaseInOut, InOut)
#undef ENG_EASE_RATE

}  // namespace eng
