/*
 * Builds the scale, move and rotate actions that screens run on their nodes, plus a few helpers
 * that act on nodes directly. Presses, wobbles and swells first ask RestScale for the size to
 * return to, then wrap their steps in a RestingMotion. That wrapper records the size in the table
 * behind Rests while it runs, which is how a later motion on the same node finds it. PopIn, Bounce
 * and the idle loops are plain actions and leave the table alone.
 */
#include "game/frame/PopupKit.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Node.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/services/Random.h"

#include <unordered_map>

namespace Kit {

void PlayOnce(const char* sound) {
    eng::Audio::instance().playEffect(sound, false, 1.0f, 0.0f, 1.0f);
}

void PlayOnce(const std::string& sound) {
    eng::Audio::instance().playEffect(sound, false, 1.0f, 0.0f, 1.0f);
}

// The name is copied into a string that the callback owns, so the step can run long after the
// caller's pointer is gone.
std::shared_ptr<eng::Action> PlayStep(const char* sound) {
    std::string name = sound;
    return eng::CallFunc::create([name] { PlayOnce(name); });
}

namespace {

// The scale a node rests at while a motion of the kit runs on it. A motion made during another
// one (a quick second tap on a button that does not wait for its wobble) aims at the same resting
// scale rather than at the squashed scale of that moment, so every press, wobble and swell ends
// where the node rests. The entry lives while some kit motion runs on the node.
struct Rest {
    eng::Vec2 scale;
    // Counts the overlapping motions: a second tap during a first raises it to 2, and the entry
    // goes only when both have left.
    int motions = 0;
};

// One table for the whole program, keyed by the node's address; the address is only compared,
// never followed.
std::unordered_map<const eng::Node*, Rest>& Rests() {
    static std::unordered_map<const eng::Node*, Rest> rests;
    return rests;
}

// A kit motion: runs `inner` on its node and keeps the node's resting scale known meanwhile.
class RestingMotion final : public eng::Action {
  public:
    RestingMotion(std::shared_ptr<eng::Action> inner, eng::Vec2 rest)
        : inner_(std::move(inner)), rest_(rest) {}
    // Covers a motion that is stopped or dropped before its end; without it the entry would stay
    // and keep reporting an old resting scale.
    ~RestingMotion() override { Leave(); }
    RestingMotion(const RestingMotion&) = delete;
    RestingMotion& operator=(const RestingMotion&) = delete;

    void startWithTarget(eng::Node* target) override {
        Leave();  // a restart counts once
        eng::Action::startWithTarget(target);
        inner_->startWithTarget(target);
        if (!target) return;
        node_ = target;
        // try_emplace keeps the scale recorded by the first running motion; a later motion only
        // raises the count, and its own rest_ is not stored.
        Rest& r = Rests().try_emplace(target, Rest{rest_, 0}).first->second;
        ++r.motions;
    }
    float advance(float dt) override {
        const float left = inner_->advance(dt);
        if (inner_->isDone()) {
            done_ = true;
            // Leaves as soon as the inner action ends, not when this object is destroyed, so the
            // next RestScale reads the node's real scale again.
            Leave();
        }
        return left;
    }
    float getDuration() const override { return inner_->getDuration(); }
    // The copy starts with no node, so it is not counted until it is started itself.
    std::shared_ptr<eng::Action> clone() const override {
        return std::make_shared<RestingMotion>(inner_->clone(), rest_);
    }

  private:
    // Clearing node_ makes this harmless to call twice, as happens when a motion finishes and is
    // then destroyed; otherwise the count would drop once too often.
    void Leave() {
        if (!node_) return;
        auto it = Rests().find(node_);
        if (it != Rests().end() && --it->second.motions <= 0) Rests().erase(it);
        node_ = nullptr;
    }

    std::shared_ptr<eng::Action> inner_;
    eng::Vec2 rest_;
    const eng::Node* node_ = nullptr;
};

std::shared_ptr<eng::Action> Resting(eng::Vec2 rest, std::shared_ptr<eng::Action> inner) {
    return std::make_shared<RestingMotion>(std::move(inner), rest);
}

}  // namespace

// A null node reads as scale 1 by 1. The recorded scale wins over the live one, which may be a
// passing value in the middle of a motion.
eng::Vec2 RestScale(const eng::Node* node) {
    if (!node) return {1, 1};
    auto it = Rests().find(node);
    if (it != Rests().end()) return it->second.scale;
    return {node->getScaleX(), node->getScaleY()};
}

// The target scales are fixed here, when the action is made, not when it starts. With a rest of
// 0.6 it goes to 0.54 and back to 0.6; a second tap made at 0.57 still ends at 0.6, where the live
// scale would have left the node at 0.57.
std::shared_ptr<eng::Action> Pulse(const eng::Node* node, float down, float step) {
    const eng::Vec2 s = RestScale(node);
    return Resting(s, eng::Sequence::create({
                          eng::ScaleTo::create(step, s.x * down, s.y * down),
                          eng::ScaleTo::create(step, s.x, s.y),
                      }));
}

std::shared_ptr<eng::Action> PressTo(const eng::Node* node, eng::Vec2 down, eng::Vec2 up,
                                     float step) {
    // The node rests at `up` once the press is over, whatever scale it had before.
    (void)node;
    return Resting(up, eng::Sequence::create({
                           eng::ScaleTo::create(step, down.x, down.y),
                           eng::ScaleTo::create(step, up.x, up.y),
                       }));
}

// Squashes one axis at a time: a node resting at (0.6, 0.6) passes (0.54, 0.6) and (0.6, 0.54)
// before it returns.
std::shared_ptr<eng::Action> Wobble(const eng::Node* node, float step) {
    const eng::Vec2 s = RestScale(node);
    return Resting(s, eng::Sequence::create({
                          eng::ScaleTo::create(step, 0.9f * s.x, s.y),
                          eng::ScaleTo::create(step, s.x, 0.9f * s.y),
                          eng::ScaleTo::create(step, s.x, s.y),
                      }));
}

std::shared_ptr<eng::Action> WobbleAt(eng::Vec2 rest, float step) {
    return Resting(rest, eng::Sequence::create({
                             eng::ScaleTo::create(step, 0.9f * rest.x, rest.y),
                             eng::ScaleTo::create(step, rest.x, 0.9f * rest.y),
                             eng::ScaleTo::create(step, rest.x, rest.y),
                         }));
}

// Two rounds of three steps, 0.3 s and then 0.15 s, so 0.45 s in all. They share one
// RestingMotion, so the resting scale stays known across both.
std::shared_ptr<eng::Action> DoubleWobble(const eng::Node* node) {
    const eng::Vec2 s = RestScale(node);
    std::vector<std::shared_ptr<eng::Action>> steps;
    for (float step : {0.1f, 0.05f}) {
        steps.push_back(eng::ScaleTo::create(step, 0.9f * s.x, s.y));
        steps.push_back(eng::ScaleTo::create(step, s.x, 0.9f * s.y));
        steps.push_back(eng::ScaleTo::create(step, s.x, s.y));
    }
    return Resting(s, eng::Sequence::create(std::move(steps)));
}

// While the node shrinks to 0, RestScale still gives its size from before the swell.
std::shared_ptr<eng::Action> SwellOut(const eng::Node* node, float swell, float grow,
                                      float shrink) {
    const eng::Vec2 s = RestScale(node);
    return Resting(s, eng::Sequence::create({
                          eng::ScaleTo::create(grow, s.x * swell, s.y * swell),
                          eng::ScaleTo::create(shrink, 0.f),
                      }));
}

// The scale is not touched during the delay, so the caller sets the starting scale. The ease
// passes `to` a little before it settles there.
std::shared_ptr<eng::Action> PopIn(float delay, float seconds, eng::Vec2 to) {
    return eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::EaseBackOut::create(eng::ScaleTo::create(seconds, to.x, to.y)),
    });
}

std::shared_ptr<eng::Action> Bounce(float base) {
    return eng::Sequence::create({
        eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, 1.2f * base)),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, base)),
    });
}

// The label owns its whole life: the spawn lasts as long as its longer part, the 1 s rise, with
// the growth over at 0.5 s, and then the label removes itself.
void RiseAndGo(eng::Node* parent, const std::string& text, const char* font, eng::Color4B outline,
               eng::Vec2 pos) {
    if (!parent) return;
    eng::Label* label = eng::Label::createWithTTF(text, font, 30);
    label->setName("NotEnoughText");
    label->enableOutline(outline, 1);
    label->setPosition(pos);
    label->setScale(0.5f);
    parent->addChild(label, 100);
    label->runAction(eng::Sequence::create({
        eng::Spawn::create({
            eng::EaseBackOut::create(eng::MoveBy::create(1.0f, {0, 100})),
            eng::ScaleTo::create(0.5f, 1.0f),
        }),
        eng::RemoveSelf::create(),
    }));
}

std::shared_ptr<eng::Action> Seq(std::vector<std::shared_ptr<eng::Action>> steps) {
    return eng::Sequence::create(std::move(steps));
}

eng::Animation Frames(std::initializer_list<const char*> pictures, float delay) {
    eng::Animation a;
    for (const char* p : pictures) a.frames.emplace_back(p);
    a.delayPerFrame = delay;
    return a;
}

// One round lasts 8 s, 5 of turning and 3 of rest. The turns add up to 4 * 720 + 386 = 3266
// degrees, nine full circles and 26 more, so the wheel rests at 26; the zero-length RotateTo puts
// it back to 0, or each round would stop 26 degrees further on.
std::shared_ptr<eng::Action> WheelSpinLoop() {
    return eng::RepeatForever::create(Seq({
        eng::RotateTo::create(0.f, 0.f),
        eng::RotateBy::create(0.5f, 720.f),
        eng::RotateBy::create(1.5f, 720.f),
        eng::RotateBy::create(1.f, 720.f),
        eng::RotateBy::create(1.f, 720.f),
        eng::RotateBy::create(1.f, 386.f),
        eng::DelayTime::create(3.f),
    }));
}

std::shared_ptr<eng::Action> WheelLightsLoop() {
    return eng::RepeatForever::create(
        eng::Animate::create(Frames({"Spin_Light_1.png", "Spin_Light_2.png"}, 0.2f)));
}

std::shared_ptr<eng::Action> BoxBlinkLoop() {
    return eng::RepeatForever::create(Seq({
        eng::DelayTime::create(1.f),
        eng::Animate::create(Frames({"MLS_Halloween_Ani_2.png", "MLS_Halloween_Ani_5.png"}, 0.2f)),
    }));
}

std::shared_ptr<eng::Action> ClaimBlinkLoop() {
    return eng::RepeatForever::create(Seq({
        eng::DelayTime::create(1.f),
        eng::Animate::create(Frames({"MLS_Carnival_Ani_2.png", "MLS_Carnival_Ani_4.png"}, 0.2f)),
    }));
}

// The four moves add up to (0, 0) and the jump lands where it began, so a loop of these steps does
// not drift. They take 3 s and come as a list so that a caller can append more.
std::vector<std::shared_ptr<eng::Action>> SwayAndJump() {
    return {eng::MoveBy::create(0.5f, {5, 2}), eng::MoveBy::create(0.5f, {-5, -2}),
            eng::MoveBy::create(0.5f, {-5, -2}), eng::MoveBy::create(0.5f, {5, 2}),
            eng::JumpBy::create(1.f, {0, 0}, 10.f, 1)};
}

// Adds 2.2 s to the sway: the hop tilts to 10 degrees, the tilt holds for 1.5 s, and the last turn
// brings it back to 0 so a repeat starts upright.
std::vector<std::shared_ptr<eng::Action>> SwayJumpAndHop() {
    std::vector<std::shared_ptr<eng::Action>> steps = SwayAndJump();
    steps.push_back(eng::Spawn::create(
        {eng::JumpBy::create(0.5f, {0, 0}, 5.f, 1), eng::RotateTo::create(0.5f, 10.f)}));
    steps.push_back(eng::DelayTime::create(1.5f));
    steps.push_back(eng::RotateTo::create(0.2f, 0.f));
    return steps;
}

// The caption and every picture must exist, as none is checked for null.
void ShowStack(std::span<eng::Sprite* const> pictures, eng::Node* caption, bool on) {
    for (eng::Sprite* s : pictures) s->setVisible(on);
    caption->setVisible(on);
}

// The bump uses absolute scales, so the box ends at 1 whatever size it had before.
void OpenGiftBox(eng::Sprite* box, eng::Node* parent) {
    box->setPicture("MG_Gift_Box_2.png");
    PlayOnce("Gift_Item_open.mp3");
    box->runAction(eng::Sequence::create({
        eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 0.9f)),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 1.f)),
    }));
    eng::ParticleSystem* shine = eng::ParticleSystem::create("ShineParticle.plist");
    // The position is copied unconverted, so the shine sits on the box only when both share a
    // parent.
    shine->setPosition(box->getPosition());
    parent->addChild(shine, 50);
}

// The remainder is 0 to 999, so each axis falls between 9000 and 9999.
eng::Vec2 FarAway() {
    const auto x = static_cast<float>(9000 + eng::Random::systemU32() % 1000);
    const auto y = static_cast<float>(9000 + eng::Random::systemU32() % 1000);
    return {x, y};
}

}  // namespace Kit
