// The booster bar, the pause button, the booster offers' callbacks and the boosters' effects.
//
// The touch-end handler takes the introductions' continue button and the pause button. The undo
// step and the shuffle also serve the continue after a loss.

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/services/Random.h"
#include "game/board/BoardAssets.h"
#include "game/board/BoardRules.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/levels/LevelData.h"
#include "game/outcome/Quit_Level.h"

using namespace eng;

namespace {

std::string CountText(int count) {
    return count <= 0 ? "+" : Format("%d", count);
}

bool Hit(const Node* control, Vec2 point) {
    return control->getBoundingBox().containsPoint(point);
}

}  // namespace

void Tile_PlayArea::onTouchesEnded(Touch& touch) {
    touchPoint_ = board_->convertToNodeSpace(touch.getLocation());

    // A shown introduction closes on any touch.
    if (continueButton_->isVisible()) {
        continueButton_->setVisible(false);
        dimBackdrop_->setVisible(false);
        firstBubble_->setVisible(false);
        for (Sprite* ring : rings_) ring->setVisible(false);
        return;
    }

    // A booster tutorial reacts only to its own button.
    if (unlockActive_) return;

    // 4a. Pause: the leave-the-level popup.
    if (Hit(pauseButton_, touchPoint_) && pauseButton_->getOpacity() == 255) {
        Press(pauseButton_, [this] {
            Touch_Enable();
            GameGlobals::isPlayAreaOpen = false;
            OpenPopup<Quit_Level>(this, kPopupDepth);
        });
        return;
    }
}

void Tile_PlayArea::ScheduleBooster() {
    const int hint = Inventory::reload(Inventory::TotalHint);
    const int shuffle = Inventory::reload(Inventory::TotalShuffle);
    const int undo = Inventory::reload(Inventory::TotalUndo);
    const int threeUndo = Inventory::reload(Inventory::TotalThreeUndo);
    magnetCount_->setString(CountText(hint));
    shuffleCountLabel_->setString(CountText(shuffle));
    undoCount_->setString(CountText(undo));
    threeUndoCount_->setString(CountText(threeUndo));
}

void Tile_PlayArea::WatchAdsPopup() {}

void Tile_PlayArea::AfterAdEffect(int) {}

void Tile_PlayArea::AfterWatchAdTile() {
    model_.OpenExtraSlot();
    extraSlotButton_->setOpacity(0);
}

void Tile_PlayArea::BannerScalling() {}

// --- undo, shuffle, magnet ---------------------------------------------------------------------

// One undo step: the tile of the last occupied slot goes back to the point it left from and
// covers what lies beneath it at once. Step 1 is the undo, 2 to 4 the three-undo's steps.
void Tile_PlayArea::CallUndoMethod(int step) {
    ShowReturned(model_.Undo(1, step <= 2));
}

// The kinds on the board are permuted (the model draws the order from the deal's stream); every
// board tile turns over.
void Tile_PlayArea::ShuffleAllObject() {
    const board::MoveResult r = model_.Shuffle();
    if (!r.ok()) return;
    ShowChanges(r);
    for (int k = 1; k <= tileCount_; ++k) {
        Sprite* t = parts(k).tile;
        if (!t->isVisible() || board::IsDone(model_.stateOf(k))) continue;
        const float turn = Random::intRange(1, 2) == 1 ? 180.f : -180.f;
        RunTileAction(
            t,
            Sequence::create({
                EaseBackIn::create(ScaleTo::create(0.1f, 0.f)),
                CallFunc::create([t, turn] { t->setRotation(turn); }),
                Spawn::create({EaseBackOut::create(ScaleTo::create(0.5f, FitScaleX(), FitScaleY())),
                               RotateTo::create(0.5f, 0.f)}),
            }));
    }
}

void Tile_PlayArea::CallHintMethod() {}

void Tile_PlayArea::CallHint2Method(int, int, int) {}

void Tile_PlayArea::CallHintAfterAdsMethod() {
    // The automatic magnet after a continue. Its rack search comes with the magnet; the input
    // gating is here so that play goes on after a continue.
    moveTime_ = 0.5f;
    HoldInputFor(1.5f, "AutoMagnet");
}
