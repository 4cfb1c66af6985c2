// Tile taps, the flight into the rack, the rack's close-up and the triples: the screen asks the
// board model and animates what it answers.
#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "game/board/BoardAssets.h"
#include "game/board/BoardRules.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/levels/DataFile.h"

using namespace eng;
using board::MoveResult;
using Timing = board::BoardModel::Timing;

namespace {

// The tag of every action the board runs on a tile of its own accord.
constexpr int kTileActionTag = 0x7B0A;

}  // namespace

void Tile_PlayArea::RunTileAction(Node* tile, ActionPtr action) {
    action->setTag(kTileActionTag);
    tile->runAction(action);
}

bool Tile_PlayArea::AnyTileMoving() const {
    for (int k = 1; k <= tileCount_; ++k) {
        if (parts(k).tile->getActionByTag(kTileActionTag) != nullptr) return true;
    }
    return false;
}

bool Tile_PlayArea::AnyRackSlotEmpty() const {
    for (int s = 1; s <= rackCapacity(); ++s) {
        if (rackKind(s) == 0) return true;
    }
    return false;
}

// --- what the tap tests read ------------------------------------------------------------------

int Tile_PlayArea::takeableGluePartner(int tile) const {
    return isGluedTakeable(tile) ? model_.takeableGluePartner(tile) : 0;
}

// --- the hand-laid board and the free-tile rule -------------------------------------------------

// Fixtures and tools may lay a board out through the nodes: move a resting tile, give its icon
// another kind, lift it (run an action of their own on it) or name it "Done". While the level
// is in play such changes are taken into the model, which stays the one set of rules; the
// board's own animations are tagged and change nothing here.
void Tile_PlayArea::TakeHandLayout() {
    if (model_.end() != board::EndState::None) return;
    for (int k = 1; k <= tileCount_; ++k) {
        if (!board::IsOnBoard(model_.stateOf(k))) continue;
        Sprite* t = parts(k).tile;
        if (t->getActionByTag(kTileActionTag) != nullptr) continue;
        const bool lifted = t->getNumberOfRunningActions() > 0;
        const Vec2 p = t->getPosition();
        const board::Point home = model_.tile(k).home;
        if (std::fabs(p.x - home.x) > 1e-3f || std::fabs(p.y - home.y) > 1e-3f) {
            model_.MoveHome(k, {p.x, p.y});
            TilePOS[static_cast<size_t>(k)] = p;
        }
        const int tag = parts(k).icon->getTag();
        if (tag != model_.kindOf(k)) model_.SetKind(k, tag);
        model_.SetAside(k, lifted || t->getName() == kDone);
    }
}

void Tile_PlayArea::HideBlackImages() {
    TakeHandLayout();
    for (int k = 1; k <= tileCount_; ++k) {
        const bool inRack = board::IsDone(model_.stateOf(k));
        parts(k).black->setVisible(!inRack && !model_.isFree(k));
    }
}

// --- picking a tile -----------------------------------------------------------------------------

bool Tile_PlayArea::onTouchesBegan(Touch& touch) {
    const Vec2 location = touch.getLocation();
    // The sparkle follows every touch, also one that is then ignored.
    touchSparkle_->setPosition(convertToNodeSpace(location));
    touchSparkle_->resetSystem();
    // Hit tests are made in board coordinates.
    touchPoint_ = board_->convertToNodeSpace(location);

    // An introduction or a booster tutorial waits for its own button (only the undo's lets
    // tiles be taken before its pointer comes).
    if (continueButton_->isVisible() ||
        (unlockActive_ && (unlockPointerShown_ || unlockBooster_ != UnlockedBooster::Undo)))
        return true;

    // The first-level tutorial takes only its target.
    if (level_ == 1 && !Persist::ReadBool(Keys::Tile_PlayAreaFirstIndication)) {
        for (int k = 1; k <= tileCount_; ++k) {
            const TileParts& p = parts(k);
            if (!p.tile->getBoundingBox().containsPoint(touchPoint_)) continue;
            if (!p.tile->isVisible() || !isFree(k) || board::IsDone(model_.stateOf(k))) continue;
            if (k != firstTarget_) continue;
            TakeFirstLevelTarget(k);
            break;
        }
        return true;
    }

    // The first tile in number order that passes either test is taken.
    for (int k = 1; k <= tileCount_; ++k) {
        const TileParts& p = parts(k);
        if (!p.tile->getBoundingBox().containsPoint(touchPoint_)) continue;
        if (isTakeable(k)) {
            TakeTile(k);
            return true;
        }
        if (isGluedTakeable(k)) {
            const int partner = takeableGluePartner(k);
            if (partner != 0) GluedPairMove(k, partner);
            return true;
        }
    }
    // Nothing takeable under the touch.
    return true;
}

void Tile_PlayArea::TakeFirstLevelTarget(int k) {
    Kit::PlayOnce(kMoveSound);
    parts(k).tile->setLocalZOrder(500);
    moveTime_ = 0.1f;
    pendingMoves_ = 1;
    ShowMove(model_.Take(k, Timing::Staged));
    HideBlackImages();
    --firstTarget_;
    hand_->setVisible(false);
    for (Sprite* ring : rings_) ring->setVisible(false);
    if (firstTarget_ >= 1) {
        const Vec2 at = parts(firstTarget_).tile->getPosition();
        hand_->setPosition(at.x + 30, at.y - 50);
        hand_->setVisible(true);
        // The rings circle the tile; only the hand is offset, to its fingertip.
        for (Sprite* ring : rings_) {
            ring->setPosition(at);
            ring->setVisible(true);
        }
    } else {
        Persist::WriteBool(Keys::Tile_PlayAreaFirstIndication, true);
    }
}

void Tile_PlayArea::onTouchesMoved(Touch& touch) {
    touchPoint_ = board_->convertToNodeSpace(touch.getLocation());
}

void Tile_PlayArea::TakeTile(int tile) {
    if (model_.tile(tile).sp.key) {
        // The first tap only collects the key; the tile stays for the next tap.
        ShowChanges(model_.Take(tile, Timing::Staged));
        return;
    }
    pendingMoves_ = 1;
    Kit::PlayOnce(kMoveSound);
    parts(tile).tile->setLocalZOrder(500);
    moveTime_ = 0.1f;
    ShowMove(model_.Take(tile, Timing::Staged));
    HideBlackImages();
}

void Tile_PlayArea::GluedPairMove(int tile, int partner) {
    Kit::PlayOnce(kMoveSound);
    parts(tile).tile->setLocalZOrder(500);
    parts(partner).tile->setLocalZOrder(500);
    gluedPair_ = {tile, partner};
    pendingMoves_ = 2;
    scheduleOnce([this](float) { GluedPairFollowUp(); }, 0.3f, "GluedPairFollowUp");

    ParticleSystem* burst = ParticleSystem::create(kTouchSparkle);
    burst->setPosition(parts(tile).tile->getPosition());
    burst->resetSystem();
    burst->setAutoRemoveOnFinish(true);
    board_->addChild(burst, 5001);

    // The glue tears: the tile with its icon on the right edge is the left one of the pair.
    Animation tear;
    for (int i = 1; i <= 6; ++i) tear.frames.push_back(Format(kGlueTearFormat, i));
    tear.delayPerFrame = 0.05f;
    for (int k : {tile, partner}) {
        const TileParts& p = parts(k);
        const bool left = p.glueIcon->getPositionX() > p.tile->getContentSize().width * 0.5f;
        RunTileAction(p.tile, Spawn::create({MoveBy::create(0.3f, {left ? -10.f : 10.f, 0.f}),
                                             RotateTo::create(0.3f, 0.f)}));
        p.glueIcon->setPositionX(p.glueIcon->getPositionX() + (left ? 5.f : -5.f));
        p.glueIcon->runAction(Animate::create(tear));
    }

    HoldInputFor(1.0f, kTouchEnableKey);
}

// Both tiles of the pair go into the rack as two placements, each flying 0.5 s.
void Tile_PlayArea::GluedPairFollowUp() {
    const int tapped = gluedPair_[0];
    if (tapped < 1 || tapped > tileCount_) return;
    const MoveResult r = model_.Take(tapped, Timing::Staged);
    lastMove_ = r;
    ShowChanges(r);
    if (r.placedCount == 0) {
        // The pair could not go after all: only the win test, as for a tile without a slot.
        moveTime_ = 0.5f;
        TileGoPosition(tapped);
        return;
    }
    for (int i = 0; i < r.placedCount; ++i) {
        const int k = r.placed[static_cast<size_t>(i)].tile;
        moveTime_ = 0.5f;
        TileGoPosition(k);
        HideBlackImages();
        parts(k).glueIcon->setVisible(false);
    }
    if (r.end == board::EndState::LostBomb) BombFailureSequence();
}

// --- showing a move -----------------------------------------------------------------------------

void Tile_PlayArea::ShowMove(const MoveResult& r) {
    lastMove_ = r;
    ShowChanges(r);
    if (r.placedCount == 0) {
        if (r.refusal == board::Refusal::NoRoom) {
            // No slot: the tile stays; only the win test and the bomb animation follow.
            scheduleOnce([this](float) { CheckLevelComplete(); }, moveTime_, "CheckLevelComplete");
        }
        return;
    }
    for (int i = 0; i < r.placedCount; ++i) TileGoPosition(r.placed[static_cast<size_t>(i)].tile);
    if (r.end == board::EndState::LostBomb) BombFailureSequence();
}

void Tile_PlayArea::PlaceUndoPointer() {
    PlaceUnlockPointer(undoButton_->getPosition(), kUndoTutorialText);
}

// The tiles of the rack that are not flying close up onto their slots.
void Tile_PlayArea::RealignRack() {
    int n = 0;
    for (int s = 1; s < kRackEntries - 1; ++s) {
        const int t = rackTile(s);
        if (t == 0) continue;
        ++n;
        const TileParts& p = parts(t);
        if (p.tile->getNumberOfRunningActions() > 0) continue;
        RunTileAction(p.tile, MoveTo::create(0.1f, slotPos_[static_cast<size_t>(n)]));
        p.black->setVisible(false);
    }
}

// Shows the model's placement of tile t (the last command placed it): its flight into its slot,
// the rack's re-alignment, and the steps that follow after the move time.
void Tile_PlayArea::TileGoPosition(int t) {
    if (t < 1 || t > tileCount_) return;
    const board::Placed* placed = PlacementOf(t);
    HideFirstLevelPointer();
    --pendingMoves_;
    const float mt = moveTime_;
    if (placed == nullptr || board::IsOnBoard(model_.stateOf(t))) {
        // No room: the tile stays on the board; only the win test and the bomb animation.
        ScheduleWinTestAndBombs(mt);
        return;
    }
    if (!placed->sameKind && unlockActive_ && !unlockPointerShown_ &&
        unlockBooster_ == UnlockedBooster::Undo) {
        PlaceUndoPointer();
    }
    FlyIntoSlot(t, placed->slot, mt);
    RealignRack();
    // The close-up once the last tile of the move has landed.
    if (pendingMoves_ <= 0) scheduleOnce([this](float) { PanelArrange(); }, mt, "PanelArrange");
    // Input lock until the flight ends, or for 1.0 s when the rack is full.
    HoldInputFor(AnyRackSlotEmpty() ? mt : 1.0f, kTouchEnableKey);
    // After the flight: the creatures move and mystery boxes are tested.
    RunTileAction(parts(t).tile, Sequence::create({
                                     DelayTime::create(mt + 0.05f),
                                     CallFunc::create([this] { AfterFlightStep(); }),
                                 }));
    CheckWildCardEnable();
    ScheduleWinTestAndBombs(mt);
}

const board::Placed* Tile_PlayArea::PlacementOf(int t) const {
    for (int i = 0; i < lastMove_.placedCount; ++i) {
        if (lastMove_.placed[static_cast<size_t>(i)].tile == t)
            return &lastMove_.placed[static_cast<size_t>(i)];
    }
    return nullptr;
}

void Tile_PlayArea::HideFirstLevelPointer() {
    hand_->setVisible(false);
    for (Sprite* ring : rings_) ring->setVisible(false);
    firstBubble_->setVisible(false);
}

// The tile leaves the board ("Done", its overlays as the model left them) and flies into its
// slot, shrinking to the rack's size; its landing runs the free-tile pass.
void Tile_PlayArea::FlyIntoSlot(int t, int slot, float mt) {
    const TileParts& p = parts(t);
    p.rackSparkle->resetSystem();
    p.tile->setLocalZOrder(500 + slot);
    SyncTile(t);
    p.black->setVisible(false);
    RunTileAction(p.tile,
                  Sequence::create({
                      Spawn::create({ScaleTo::create(mt, 0.8f * FitScaleX(), 0.8f * FitScaleY()),
                                     EaseBackOut::create(
                                         MoveTo::create(mt, slotPos_[static_cast<size_t>(slot)]))}),
                      CallFunc::create([this] { HideBlackImages(); }),
                  }));
}

// The win test after the move time; the bombs' introduction after the last placement of a tap
// (at once after the first of a glued pair).
void Tile_PlayArea::ScheduleWinTestAndBombs(float mt) {
    scheduleOnce([this](float) { CheckLevelComplete(); }, mt, "CheckLevelComplete");
    if (pendingMoves_ == 0) {
        scheduleOnce([this](float) { BombVisibleAnimation(); }, mt, "BombVisibleAnimation");
    } else if (pendingMoves_ == 1) {
        BombVisibleAnimation();
    }
}

void Tile_PlayArea::AfterFlightStep() {
    const MoveResult r = model_.AfterFlight();
    ShowChanges(r);
    if (redBugActive_) GenerateJumpingElement(redBugCount_);
    if (sheepActive_) SpiderGenerate(1);
    BlastPinkBlush();
}

// --- close-up and triples -----------------------------------------------------------------------

void Tile_PlayArea::PanelArrange() {
    lastCloseUp_ = model_.CloseUp();
    // The rack packed, keeping the order; a triple's tiles close up too before they meet.
    for (int s = 1; s < kRackEntries - 1; ++s) {
        const int t = rackTile(s);
        if (t != 0)
            RunTileAction(parts(t).tile, MoveTo::create(0.1f, slotPos_[static_cast<size_t>(s)]));
    }
    for (int i = 0; i < lastCloseUp_.tripleCount; ++i) {
        const board::TripleRemoved& tr = lastCloseUp_.triples[static_cast<size_t>(i)];
        for (int j = 0; j < 3; ++j) {
            const int t = tr.tiles[static_cast<size_t>(j)];
            if (t >= 1 && t <= tileCount_)
                RunTileAction(parts(t).tile,
                              MoveTo::create(0.1f, slotPos_[static_cast<size_t>(tr.slot + j)]));
        }
    }
    TileCheckCondition();
    CheckWildCardEnable();
    if (lastCloseUp_.end == board::EndState::LostRack) {
        Touch_Disable();
        CallLevelFailed();
    }
}

// Shows the triple the close-up removed: the outer tiles meet the middle one and all three
// vanish; the rack closes up again 0.2 s later.
void Tile_PlayArea::TileCheckCondition() {
    if (lastCloseUp_.tripleCount == 0) return;
    const board::TripleRemoved& tr = lastCloseUp_.triples[0];
    const int left = tr.tiles[0], middle = tr.tiles[1], right = tr.tiles[2];
    if (middle >= 1 && middle <= tileCount_) {
        Sprite* m = parts(middle).tile;
        const Vec2 meet = m->getPosition();
        for (int k : {left, right}) {
            if (k < 1 || k > tileCount_) continue;
            RunTileAction(parts(k).tile, Sequence::create({
                                             DelayTime::create(0.1f),
                                             EaseBackOut::create(MoveTo::create(0.5f, meet)),
                                             ScaleTo::create(0.2f, 0.f),
                                             Hide::create(),
                                         }));
        }
        RunTileAction(m, Sequence::create({
                             DelayTime::create(0.1f),
                             DelayTime::create(0.5f),
                             ScaleTo::create(0.2f, 0.f),
                             Hide::create(),
                         }));
    }
    firstBubble_->setScale(0);
    scheduleOnce([this](float) { PanelArrange(); }, 0.2f, "PanelArrange");
    RemoveFogTile();
    scheduleOnce([](float) { Kit::PlayOnce(kTripleSound); }, 0.1f, "TripleSound");
}
