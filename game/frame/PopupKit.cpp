#include "game/frame/PopupKit.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Node.h"
#include "engine/services/Audio.h"
#include "engine/services/Random.h"

namespace Kit {

void PlayOnce(const char* sound) {
    eng::Audio::instance().playEffect(sound, false, 1.0f, 0.0f, 1.0f);
}

namespace {
eng::Vec2 ScaleOf(const eng::Node* node) {
    return node ? eng::Vec2{node->getScaleX(), node->getScaleY()} : eng::Vec2{1, 1};
}
}  // namespace

std::shared_ptr<eng::Action> Pulse(const eng::Node* node, float down, float step) {
    const eng::Vec2 s = ScaleOf(node);
    return eng::Sequence::create({
        eng::ScaleTo::create(step, s.x * down, s.y * down),
        eng::ScaleTo::create(step, s.x, s.y),
    });
}

std::shared_ptr<eng::Action> Wobble(const eng::Node* node, float step) {
    const eng::Vec2 s = ScaleOf(node);
    return eng::Sequence::create({
        eng::ScaleTo::create(step, 0.9f * s.x, s.y),
        eng::ScaleTo::create(step, s.x, 0.9f * s.y),
        eng::ScaleTo::create(step, s.x, s.y),
    });
}

std::shared_ptr<eng::Action> SwellOut(const eng::Node* node, float swell, float grow,
                                      float shrink) {
    const eng::Vec2 s = ScaleOf(node);
    return eng::Sequence::create({
        eng::ScaleTo::create(grow, s.x * swell, s.y * swell),
        eng::ScaleTo::create(shrink, 0.f),
    });
}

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

std::vector<std::shared_ptr<eng::Action>> SwayAndJump() {
    return {eng::MoveBy::create(0.5f, {5, 2}), eng::MoveBy::create(0.5f, {-5, -2}),
            eng::MoveBy::create(0.5f, {-5, -2}), eng::MoveBy::create(0.5f, {5, 2}),
            eng::JumpBy::create(1.f, {0, 0}, 10.f, 1)};
}

std::vector<std::shared_ptr<eng::Action>> SwayJumpAndHop() {
    std::vector<std::shared_ptr<eng::Action>> steps = SwayAndJump();
    steps.push_back(eng::Spawn::create(
        {eng::JumpBy::create(0.5f, {0, 0}, 5.f, 1), eng::RotateTo::create(0.5f, 10.f)}));
    steps.push_back(eng::DelayTime::create(1.5f));
    steps.push_back(eng::RotateTo::create(0.2f, 0.f));
    return steps;
}

eng::Vec2 FarAway() {
    const auto x = static_cast<float>(9000 + eng::Random::systemU32() % 1000);
    const auto y = static_cast<float>(9000 + eng::Random::systemU32() % 1000);
    return {x, y};
}

}  // namespace Kit
