// The wild card: its entrance, its button state after every rack change and its use. The set-up
// places the button and schedules the entrance on the levels that offer it. Once the rack holds
// two tiles of one kind side by side, a tap sends the third from the board into the rack dressed
// as the card; the card is then gone for the rest of the level.
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Sprite.h"
#include "game/board/BoardAssets.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/PopupKit.h"

using namespace eng;
using board::MoveResult;
using Timing = board::BoardModel::Timing;

// The big card turns edge-on, back, and shrinks onto the button, which shows as it arrives.
void Tile_PlayArea::WildCardAnimation() {
    Sprite* big = Sprite::create(kWildCardBig);
    big->setPosition(0, 0);
    board_->addChild(big, 100);
    wildCardButton_->setVisible(false);
    big->runAction(Sequence::create({
        ScaleTo::create(0.5f, 0.f, 1.f),
        EaseBackOut::create(ScaleTo::create(0.5f, 1.f, 1.f)),
        Spawn::create(
            {MoveTo::create(0.5f, wildCardButton_->getPosition()), ScaleTo::create(0.5f, 0.2f)}),
        Hide::create(),
        RemoveSelf::create(),
    }));
    wildCardButton_->runAction(Sequence::create({DelayTime::create(1.5f), Show::create()}));
}

// Usable while two slots of the rack hold one kind; dimmed otherwise (its visibility stays).
void Tile_PlayArea::CheckWildCardEnable() {
    if (!wildCardLevel_) return;
    wildCardOn_ = model_.wildCardUsable();
    if (wildCardOn_) {
        wildCardButton_->setVisible(true);
        wildCardButton_->setOpacity(255);
        wildCardButton_->setPicture(kWildCardUsable);
    } else {
        wildCardButton_->setOpacity(254);
        wildCardButton_->setPicture(kWildCardDimmed);
    }
}

void Tile_PlayArea::ClickOnWildCard() {
    // The model completes the first adjacent pair (slot 1 first) that has a third tile on the
    // board and a free slot; a single or a pair without room is passed over.
    const MoveResult r = model_.WildCard(Timing::Staged);
    if (!r.ok() || r.placedCount == 0) return;
    CallWildHintMethod(r);
}

// The tile the card took starts from the card's place looking like the card, keeps its kind
// for the rack's triple test, and flies in; the card leaves the screen.
void Tile_PlayArea::CallWildHintMethod(const MoveResult& r) {
    const int k = r.placed[0].tile;
    if (k < 1 || k > tileCount_) return;
    const TileParts& p = parts(k);
    p.tile->setLocalZOrder(500);
    p.tile->stopAllActions();
    p.tile->setPosition(wildCardButton_->getPosition());
    p.tile->setPicture(kWildCardTile);
    p.icon->setVisible(false);
    // Parked, not hidden: later refreshes still change its picture and opacity, out of sight.
    wildCardButton_->setPosition(Kit::FarAway());
    moveTime_ = 0.5f;
    pendingMoves_ = 1;
    ShowMove(r);
    HideBlackImages();
}
