#include "game/outcome/Quit_Level.h"

#include "engine/action/Actions.h"
#include "engine/core/Menu.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/Openers.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/ReturnToArea.h"
#include "game/frame/Stamps.h"
#include "game/outcome/OutcomeCommon.h"

Quit_Level::Quit_Level() : Screen(ScreenStyle::Popup(200, 0.f)) {}

bool Quit_Level::build() {
    eng::Node* panel = content();
    // The panel overshoots a little on its way in (no easing).
    panel->setScale(0);
    panel->runAction(eng::Sequence::create({
        eng::ScaleTo::create(0.2f, 1.1f * FitScaleX(), 1.1f * FitScaleY()),
        eng::ScaleTo::create(0.5f, FitScaleX(), FitScaleY()),
    }));

    AddSprite(panel, "Quit_Level_Popup.png", {0, 50});
    closeButton_ = AddItem(
        panel, outcome::kCloseSmall, {150, 197}, [this](eng::MenuItem*) { ContinueAction(); },
        outcome::kCloseSmall);
    leaveButton_ = AddItem(
        panel, "Quit_LeaveBtn.png", {0, -108}, [this](eng::MenuItem*) { ExitAction(); },
        "Quit_LeaveBtn.png");

    closeButton_->setScale(0);
    closeButton_->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.5f),
        eng::ScaleTo::create(0.5f, 1.0f),
    }));
    return true;
}

void Quit_Level::ContinueAction() {
    if (!BeginClose()) return;
    Kit::PlayOnce(kTapSound);
    RunHeld(content(), Kit::SwellOut(content(), 1.1f, 0.2f, 0.2f), [this] {
        Touch_Enable();
        removeFromParent();
    });
}

void Quit_Level::ExitAction() {
    if (!BeginClose()) return;
    Kit::PlayOnce(kTapSound);

    // The life is taken at the tap, before any animation: a tapped leave always costs it.
    // The count stops at 0 (a level can be entered with no lives left); running out writes the
    // out-of-lives stamp, again if need be.
    GameGlobals::isLifeLose = true;
    Inventory::loseLife();

    RunHeld(
        leaveButton_,
        eng::Sequence::create({Kit::Wobble(leaveButton_, 0.1f), Kit::Wobble(leaveButton_, 0.05f)}),
        [this] {
            Touch_Enable();
            if (auto* level = OpenerOf<LevelOpener>(this)) level->RemoveView();
            // The level is gone by now: with no area to go back to, the chooser comes
            // instead of an empty screen.
            ReturnToArea({3, 2, 1}, AreaFallback::AreaChooser, AreaTransition::Fade);
        });
}
