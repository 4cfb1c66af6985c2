/*
 * Builds a booster notice from the level in GameGlobals::SelectedPlayArea, which build() reads
 * once to pick the matching picture and text. Both buttons lead to Close(), where BeginClose()
 * decides whether the press counts. An accepted press plays its sounds, shrinks the content and at
 * the end removes the screen.
 */
#include "game/outcome/Booster_UnLock.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Menu.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Sprite.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PopupKit.h"
#include "game/outcome/OutcomeCommon.h"

namespace {

ScreenStyle Style() {
    ScreenStyle s = ScreenStyle::Popup(200, 1.0f, true);
    s.multiTouchOff = false;  // the notice leaves the host's touch mode alone
    return s;
}

constexpr eng::Vec2 kBoosterPos{0, 88};

}  // namespace

Booster_UnLock::Booster_UnLock() : Screen(Style()) {}

const char* Booster_UnLock::BoosterPicture(int level) {
    switch (level) {
        case 6:
            return "Booster_UnLock_2.png";  // undo
        case 7:
            return "Booster_UnLock_3.png";  // shuffle
        case 10:
            return "Booster_UnLock_4.png";  // three-undo
        default:
            return "Booster_UnLock_1.png";  // the magnet (level 9)
    }
}

// The cases must match those in BoosterPicture: level 7 gives number 3 in both. A level added to
// one switch only would show a booster beside the magnet's text.
const char* Booster_UnLock::TextPicture(int level) {
    switch (level) {
        case 6:
            return "Booster_UnLock_Text_2.png";
        case 7:
            return "Booster_UnLock_Text_3.png";
        case 10:
            return "Booster_UnLock_Text_4.png";
        default:
            return "Booster_UnLock_Text_1.png";
    }
}

bool Booster_UnLock::build() {
    eng::Node* panel = content();
    const int level = GameGlobals::SelectedPlayArea;

    AddSprite(panel, "Booster_UnLock_Popup.png", {0, 50});
    text_ = AddSprite(panel, TextPicture(level), {0, -26});
    // Added before the booster at the same spot, so the turning ray is drawn behind it.
    eng::Sprite* ray = AddSprite(panel, "Booster_UnLock_Ray.png", kBoosterPos);
    ray->runAction(eng::RepeatForever::create(eng::RotateBy::create(5.0f, 360.f)));
    title_ = AddSprite(panel, "Booster_UnLock_Title.png", {5, 240});
    booster_ = AddSprite(panel, BoosterPicture(level), kBoosterPos);
    eng::ParticleSystem* shine = eng::ParticleSystem::create("shine2.plist");
    shine->setPosition(kBoosterPos);
    panel->addChild(shine, 50);

    closeButton_ =
        AddItem(panel, outcome::kCloseSmall, {154, 201}, [this](eng::MenuItem*) { CloseAction(); });
    playButton_ = AddItem(panel, "Booster_UnLock_Button.png", {0, -105},
                          [this](eng::MenuItem*) { PlayAction(); });
    return true;
}

void Booster_UnLock::CloseAction() {
    Close(closeButton_);
}

void Booster_UnLock::PlayAction() {
    Close(playButton_);
}

void Booster_UnLock::Close(eng::Node* pressed) {
    // A refused press stops here, before any sound or animation, so tapping both buttons can't
    // start two closings.
    if (!BeginClose()) return;
    Kit::PlayOnce(kTapSound);
    runAction(eng::Sequence::create({
        eng::DelayTime::create(0.3f),
        eng::CallFunc::create([] { Kit::PlayOnce(kPopupCloseSound); }),
    }));
    pressed->runAction(Kit::Pulse(pressed));
    // The shrink waits 0.2 s and takes 0.5 s, so the callback comes at about 0.7 s, after the
    // closing sound at 0.3 s.
    RunHeld(content(),
            eng::Sequence::create({
                eng::DelayTime::create(0.2f),
                eng::EaseBackIn::create(eng::ScaleTo::create(0.5f, 0.f)),
            }),
            [this] {
                // Touches come back before the removal, which stays last because the screen may
                // not outlive it.
                Touch_Enable();
                removeFromParent();
            });
}

void Booster_UnLock::onTouchesMoved(eng::Touch& touch) {
    // title_ is null until build() has set it.
    Screen::onTouchesMoved(touch);
    // The title follows a finger dragged over the notice.
    if (title_) title_->setPosition(touchPoint());
}
