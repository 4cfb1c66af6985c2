// The reveal of a confirmed design: a random item-done sound and two particle bursts at the
// item's price panel, and the item's own way into the room (a drop, pieces falling into place,
// a few frames, or nothing beyond the shine).
#include <algorithm>
#include <string>

#include "engine/action/Actions.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Sprite.h"
#include "engine/services/Random.h"
#include "game/areas/AreaScreen.h"
#include "game/frame/PopupKit.h"

namespace {

constexpr const char* kShineParticles = "shine.plist";
constexpr const char* kBearParticles = "bear.plist";
// How long a burst emits before it stops; it goes once its last particle has faded.
constexpr float kShineEmitSeconds = 1.5f;

std::shared_ptr<eng::Action> JumpInto(eng::Vec2 to) {
    return eng::JumpTo::create(0.5f, to, 20.f, 1);
}

}  // namespace

std::string AreaScreen::RevealPicture(int item, int variant, int k) const {
    return std::string(area().prefix) + "_Item_Ani_" + std::to_string(item) + "_" +
           std::to_string(variant) + "_" + std::to_string(k) + ".png";
}

void AreaScreen::ItemAnimation(int i, int v) {
    if (i < 1 || i > ItemCNT) return;
    v = std::clamp(v, 1, 3);
    scheduleOnce([this, i](float) { GenerateShineParticles(i); }, 0.5f, "GenerateShineParticles");
    const RevealStyle& style = area().item(i).reveal;
    eng::Sprite* pic = items_[static_cast<size_t>(i)].newPic;
    const eng::Vec2 at = pic->getPosition();
    const eng::Vec2 above = at + eng::Vec2{0, 100};
    switch (style.kind) {
        case RevealKind::None:
        case RevealKind::Never:
        case RevealKind::OverlaySwitch:
            // The overlay follows its item in ChangeTexture, which has just run.
            break;
        case RevealKind::Drop:
            pic->stopAllActions();
            pic->setVisible(true);
            pic->setOpacity(0);
            pic->setScale(1.f);
            pic->setPosition(above);
            pic->runAction(eng::Sequence::create({
                eng::DelayTime::create(0.2f),
                eng::FadeTo::create(0.1f, static_cast<uint8_t>(area().item(i).doneOpacity)),
                JumpInto(at),
                Kit::WobbleAt({1.0f, 1.0f}),
            }));
            break;
        case RevealKind::Pieces: {
            pic->setVisible(false);
            const int n = std::clamp(style.pieces, 1, 7);
            const float swap = 0.2f * static_cast<float>(n + 1) + 1.0f;
            for (int j = 1; j <= n; ++j) {
                eng::Sprite* piece = eng::Sprite::create(RevealPicture(i, v, j));
                piece->setAnchorPoint(style.bottomAnchor ? eng::Vec2{0.5f, 0.f}
                                                         : eng::Vec2{0.5f, 1.f});
                piece->setPosition(above);
                piece->setOpacity(0);
                const int z = style.z == RevealStyle::kItemZ ? pic->getLocalZOrder() : style.z;
                room_->addChild(piece, z);
                piece->runAction(eng::Sequence::create({
                    eng::DelayTime::create(0.2f * static_cast<float>(j)),
                    eng::FadeTo::create(0.1f, 255),
                    JumpInto(at),
                    eng::DelayTime::create(swap - 0.2f * static_cast<float>(j) - 0.6f),
                    eng::RemoveSelf::create(),
                }));
            }
            pic->runAction(
                eng::Sequence::create({eng::DelayTime::create(swap), eng::Show::create()}));
            break;
        }
        case RevealKind::Frames: {
            pic->setVisible(false);
            eng::Sprite* frame = eng::Sprite::create(RevealPicture(i, v, 1));
            frame->setAnchorPoint({0.5f, 1.f});
            frame->setPosition(at);
            frame->setOpacity(0);
            room_->addChild(frame, 0);
            frame->runAction(eng::Sequence::create({
                eng::DelayTime::create(0.2f),
                eng::FadeTo::create(0.1f, 255),
                JumpInto(at),
            }));
            eng::Animation frames;
            for (int k = 1; k <= 5; ++k) frames.frames.push_back(RevealPicture(i, v, k));
            frames.delayPerFrame = 0.2f;
            frame->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.3f), eng::Animate::create(frames)}));
            frame->runAction(
                eng::Sequence::create({eng::DelayTime::create(2.4f), eng::RemoveSelf::create()}));
            pic->runAction(
                eng::Sequence::create({eng::DelayTime::create(2.4f), eng::Show::create()}));
            break;
        }
    }
}

void AreaScreen::GenerateShineParticles(int i) {
    if (i < 1 || i > ItemCNT) return;
    const std::string sound =
        "Item_Done_Sound_" + std::to_string(eng::Random::intRange(1, 3)) + ".mp3";
    Kit::PlayOnce(sound);
    // The shine bursts from the item's spot in the room but is drawn over everything on the
    // screen (the hub's buttons too), under popups only.
    const eng::Node* spot = items_[static_cast<size_t>(i)].price.panel;
    const eng::Vec2 at = convertToNodeSpace(room_->convertToWorldSpace(spot->getPosition()));
    for (const char* file : {kShineParticles, kBearParticles}) {
        eng::ParticleSystem* burst = eng::ParticleSystem::create(file);
        burst->setPosition(at);
        burst->setAutoRemoveOnFinish(true);
        addChild(burst, kPopupDepth - 1);
        // Each burst goes once it has finished: it stops emitting, and its last particles fade.
        const float fade = std::max(0.f, burst->description().life);
        burst->runAction(eng::Sequence::create({
            eng::DelayTime::create(kShineEmitSeconds),
            eng::CallFuncN::create(
                [](eng::Node* n) { static_cast<eng::ParticleSystem*>(n)->stopSystem(); }),
            eng::DelayTime::create(fade),
            eng::RemoveSelf::create(),
        }));
    }
}
