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
    extraSlot_ = true;
    extraSlotButton_->setOpacity(0);
}

void Tile_PlayArea::BannerScalling() {}

// --- undo, shuffle, magnet ---------------------------------------------------------------------

void Tile_PlayArea::CallUndoMethod(int step) {
    // The last occupied slot.
    const int top = extraSlot_ ? 9 : 8;
    int slot = 0;
    for (int s = top; s >= 1; --s) {
        if (rackKinds_[static_cast<size_t>(s)] != 0) {
            slot = s;
            break;
        }
    }
    if (slot == 0) return;
    const int t = rackTiles_[static_cast<size_t>(slot)];
    HoldInputFor(1.0f, kTouchEnableKey);
    // The rack keeps no gap: it was the last slot.
    rackKinds_[static_cast<size_t>(slot)] = 0;
    rackTiles_[static_cast<size_t>(slot)] = 0;
    if (t < 1 || t > tileCount_) return;
    // Back to its home point.
    const TileParts& p = parts(t);
    p.tile->setLocalZOrder(t);
    p.tile->setName(kUnSet);
    p.curtain->setTag(0);
    p.curtain->setOpacity(255);
    p.tile->runAction(Sequence::create({
        Spawn::create({ScaleTo::create(0.5f, FitScaleX(), FitScaleY()),
                       MoveTo::create(0.5f, TilePOS[static_cast<size_t>(t)])}),
        CallFunc::create([this] { HideBlackImages(); }),
    }));
    (void)step;
}

void Tile_PlayArea::ShuffleAllObject() {
    // The kinds of the tiles on the board.
    auto onBoard = [this](int k) {
        const Sprite* t = parts(k).tile;
        return t->isVisible() && t->getName() != kDone;
    };
    std::array<int, kMaxTiles + 1> kinds{};
    shuffleCount_ = 0;
    for (int k = 1; k <= tileCount_; ++k) {
        if (onBoard(k)) kinds[static_cast<size_t>(++shuffleCount_)] = kindOf(k);
    }
    if (shuffleCount_ == 0) return;
    // A random order of them.
    for (int j = 0; j < shuffleCount_; ++j) {
        tileOrder_[static_cast<size_t>(j)] =
            static_cast<int>(model_.stream().next() % static_cast<uint32_t>(shuffleCount_)) + 1;
    }
    board::RepairDuplicates(tileOrder_.data(), shuffleCount_, shuffleCount_,
                            [this] { return model_.stream().next(); });
    // Each board tile takes its new kind and turns over.
    int c = 0;
    for (int k = 1; k <= tileCount_; ++k) {
        if (!onBoard(k)) continue;
        const int kind = kinds[static_cast<size_t>(tileOrder_[static_cast<size_t>(c++)])];
        parts(k).icon->setPicture(Format(kIconFormat, GameGlobals::SelectedTheme, kind));
        parts(k).icon->setTag(kind);
        Sprite* t = parts(k).tile;
        const float turn = Random::intRange(1, 2) == 1 ? 180.f : -180.f;
        t->runAction(Sequence::create({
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
