/*
 * Stacks the popup's pictures back to front and starts the pieces that move at scale 0. Delayed
 * actions set in build then grow them in: outer stars from 0.5 s, inner stars from 0.7 s, trophy
 * parts from 1.0 s and the claim button from 2.0 s. Pressing that button ends the popup through
 * ClaimAction, which hands over to the router.
 */
#include "game/areas/PlayArea_Done_Popup.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "game/frame/Router.h"
#include "host/ObjClass.h"

namespace {

ScreenStyle DoneStyle() {
    // A darker dim than most popups; the panel stands at full size from the start.
    return ScreenStyle::Popup(240, 0.f);
}

}  // namespace

PlayArea_Done_Popup::PlayArea_Done_Popup() : Screen(DoneStyle()) {}

bool PlayArea_Done_Popup::build() {
    eng::Node* c = content();
    AddSprite(c, "PD_Popup_Back.png", {0, 0});
    const eng::Vec2 starAt[4] = {{144, 179}, {89, 220}, {-83, 221}, {-134, 177}};
    for (size_t k = 0; k < 4; ++k) {
        eng::Sprite* s = AddSprite(c, "PD_Popup_Star_" + std::to_string(k + 1) + ".png", starAt[k]);
        s->setScale(0);
        stars_[k] = s;
    }
    const eng::Vec2 trophyAt[3] = {{46, 163}, {-33, 163}, {4, 155}};
    for (size_t k = 0; k < 3; ++k) {
        eng::Sprite* s =
            AddSprite(c, "PD_Popup_Trophy_" + std::to_string(k + 1) + ".png", trophyAt[k]);
        // Anchored at the bottom middle, so each trophy part grows upwards from its foot.
        s->setAnchorPoint({0.5f, 0.f});
        s->setScale(0);
        trophies_[k] = s;
    }
    // Added after the stars and trophies, so at equal z-order the front panel covers their lower
    // parts.
    AddSprite(c, "PD_Popup.png", {0, 0});
    claim_ = AddItem(
        c, "PD_ClaimBtn.png", {0, -152}, [this](eng::MenuItem*) { ClaimAction(); },
        "PD_ClaimBtn.png");
    claim_->setScale(0);

    // The outer stars first, the inner ones 0.2 s later, each spinning once as it grows.
    auto starIn = [](eng::Sprite* s, float wait) {
        s->runAction(eng::Sequence::create({
            eng::DelayTime::create(wait),
            eng::Spawn::create({eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, 1.f)),
                                eng::RotateBy::create(1.0f, 360.f)}),
        }));
    };
    // The array runs from right to left (x 144, 89, -83, -134), so indexes 0 and 3 are the outer
    // pair.
    starIn(stars_[0], 0.5f);
    starIn(stars_[3], 0.5f);
    starIn(stars_[1], 0.7f);
    starIn(stars_[2], 0.7f);
    const float trophyWait[3] = {1.0f, 1.2f, 1.4f};
    for (size_t k = 0; k < 3; ++k) {
        trophies_[k]->runAction(eng::Sequence::create({
            eng::DelayTime::create(trophyWait[k]),
            eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, 1.f)),
        }));
    }
    claim_->runAction(eng::Sequence::create({
        eng::DelayTime::create(2.0f),
        eng::EaseBackIn::create(eng::ScaleTo::create(0.5f, 1.f)),
    }));
    return true;
}

void PlayArea_Done_Popup::ClaimAction() {
    // When BeginClose refuses, the press changes nothing: multi-touch and the route stay as they
    // were.
    if (!BeginClose()) return;
    ObjClass::MultiTouchEnable();
    // The press: tap sound, input off, the button dips and comes back, then the chooser.
    Press(claim_, [] { Router::Go(Destination::Chooser, 0, 0.5f); });
}
