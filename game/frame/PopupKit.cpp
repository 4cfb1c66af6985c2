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

eng::Vec2 FarAway() {
    const auto x = static_cast<float>(9000 + eng::Random::systemU32() % 1000);
    const auto y = static_cast<float>(9000 + eng::Random::systemU32() % 1000);
    return {x, y};
}

}  // namespace Kit
