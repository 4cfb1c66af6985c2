// Winning, losing, continuing and leaving the level.
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "game/board/BoardAssets.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PopupKit.h"
#include "game/levels/DataFile.h"
#include "game/levels/LevelData.h"
#include "game/outcome/Key_Collect_Gift.h"
#include "game/outcome/Level_Completed.h"
#include "game/outcome/Level_Failed.h"

using namespace eng;

namespace {

// The timers of a move's next steps: while one is pending the board is not at rest.
constexpr const char* kMoveSteps[] = {
    "PanelArrange",
    "GluedPairFollowUp",
    "CheckLevelComplete",
    "CallLevelComplete",
    "LevelFailedPopup",
    "CallHintAfterAdsMethod",
    "ShuffleAllObject",
    "LevelStartStep",
    "UnlockPointer",
    "BombVisibleAnimation",
    Tile_PlayArea::kEntrancePassKey,
    Tile_PlayArea::kBoosterFreePassKey,
};

}  // namespace

// --- a frozen board ----------------------------------------------------------------------------

bool Tile_PlayArea::PopupOpen() const {
    for (Node* n : getChildren()) {
        if (dynamic_cast<const Screen*>(n) == nullptr) continue;
        if (dynamic_cast<const LevelDataHolder*>(n) || dynamic_cast<const Banner_Hide*>(n))
            continue;
        return true;
    }
    return false;
}

bool Tile_PlayArea::BoardAtRest() const {
    if (lossRunning_ || !model_.freeRuleOn() || model_.end() != board::EndState::None) return false;
    if (!Director::instance().getEventDispatcher().isEnabled()) return false;
    if (continueButton_->isVisible() || unlockActive_ || PopupOpen()) return false;
    for (const char* step : kMoveSteps) {
        if (isScheduled(step)) return false;
    }
    return !AnyTileMoving();
}

void Tile_PlayArea::WatchForFrozenBoard(float dt) {
    if (!BoardAtRest() || !model_.Frozen()) {
        frozenFor_ = 0.f;
        return;
    }
    frozenFor_ += dt;
    if (frozenFor_ < kFrozenWait) return;
    frozenFor_ = 0.f;
    if (!model_.Freeze().ok()) return;
    Touch_Disable();
    CallLevelFailed();
}

// --- win ---------------------------------------------------------------------------------------

void Tile_PlayArea::CheckLevelComplete() {
    // Every tile "Done": the model's end-of-level latch takes the win once.
    if (model_.CheckWin().end != board::EndState::Won) return;
    // The win counts from here, in one commit: the next level, the coins and, with a full jar,
    // the chest still owed. An app that ends before the won popup (or on the key chest) keeps
    // them, and the chest is offered again.
    Level_Completed::StoreWin(jarLabel_->getTag() >= 20);
    Touch_Disable();
    Kit::PlayOnce(kWinSound);
    scheduleOnce([this](float) { CallLevelComplete(); }, 1.0f, "CallLevelComplete");
}

void Tile_PlayArea::CallLevelComplete() {
    for (int k = 1; k <= tileCount_; ++k) parts(k).tile->setScale(0);
    Touch_Enable();
    if (jarLabel_->getTag() >= 20) {
        OpenPopup<Key_Collect_Gift>(this, kPopupDepth);
    } else {
        OpenPopup<Level_Completed>(this, kPopupDepth);
    }
}

// --- loss ----------------------------------------------------------------------------------------

void Tile_PlayArea::LossFall(Node* node, float delay) {
    RunTileAction(node, Sequence::create({
                            DelayTime::create(delay),
                            EaseBackOut::create(JumpBy::create(2.0f, {0, -1000}, 300, 1)),
                        }));
}

void Tile_PlayArea::JumpBack(Node* node) {
    node->stopAllActions();
    node->runAction(JumpBy::create(0.f, {0, 1000}, 300, 1));
}

void Tile_PlayArea::CallLevelFailed() {
    if (lossRunning_) return;
    lossRunning_ = true;
    Touch_Disable();
    runAction(Sequence::create({
        DelayTime::create(0.5f),
        CallFunc::create([] { Kit::PlayOnce(kLossSound); }),
    }));
    // The red bugs fall with the board.
    if (LevelRedBugCount(level_) > 0) {
        LossFall(redBugs_[0], 0.5f);
        LossFall(redBugs_[1], 0.5f);
        redBugsFell_ = true;
    }
    // Every tile still on the board falls, the top one first.
    const int n = tileCount_;
    for (int k = n; k >= 1; --k) {
        Sprite* t = parts(k).tile;
        if (t->getName() == kDone) continue;
        LossFall(t, 0.5f + 0.02f * static_cast<float>(n - k));
    }
    // No touch or key until the popup is there (the filling tap's own re-enable, still
    // pending, falls due inside the hold and does nothing).
    HoldInput("LossFall");
    scheduleOnce(
        [this](float) {
            ReleaseInput("LossFall");
            lossRunning_ = false;
            Level_Failed* popup = OpenPopup<Level_Failed>(this, kPopupDepth);
            if (popup && lostFrozen()) popup->ShowReason(kFrozenReason);
        },
        1.5f + 0.02f * static_cast<float>(n), "LevelFailedPopup");
}

// --- continue ----------------------------------------------------------------------------------

void Tile_PlayArea::AfterWatchVideo() {
    // The red bugs come back only if they fell with the board (a bomb loss leaves them).
    if (LevelRedBugCount(level_) > 0 && redBugsFell_) {
        JumpBack(redBugs_[0]);
        JumpBack(redBugs_[1]);
    }
    redBugsFell_ = false;
    // The fallen tiles come back at once, onto their home points (also when the continue
    // comes before a fall has ended).
    for (int k = tileCount_; k >= 1; --k) {
        Sprite* t = parts(k).tile;
        if (board::IsDone(model_.stateOf(k))) continue;
        t->stopAllActions();
        const board::Point home = model_.tile(k).home;
        t->setPosition(home.x, home.y);
    }
    // The latch clears and up to three tiles leave the rack, the rightmost first, each back to
    // the point it left from, covering what lies beneath it at once.
    ShowReturned(model_.Continue());
    // The shuffle turns every board tile over for 0.6 s; the free-tile pass follows once the
    // tiles are at rest again.
    scheduleOnce([this](float) { ShuffleAllObject(); }, 1.0f, "ShuffleAllObject");
    scheduleOnce([this](float) { HideBlackImages(); }, 1.0f + kShuffleSeconds, "HideBlackImages");
    scheduleOnce([this](float) { CallHintAfterAdsMethod(); }, 1.5f, "CallHintAfterAdsMethod");
    // Input stays off while the board settles (the undo steps' re-enables fall due inside
    // the hold and do nothing); the automatic magnet switches it back on.
    HoldInputFor(1.45f, kContinueHold, false);
}

// --- leaving -------------------------------------------------------------------------------------

void Tile_PlayArea::RemoveView() {
    Touch_Enable();
    OpenPopup<Banner_Hide>(this, 100);
    removeFromParent();  // the level leaves: the area's gate opens
}
