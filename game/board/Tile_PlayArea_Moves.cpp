// Tile taps, the flight into the rack, the rack's rules and the triples.
#include <algorithm>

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

using namespace eng;

namespace {}  // namespace

bool Tile_PlayArea::AnyRackSlotEmpty() const {
    for (int s = 1; s <= rackCapacity(); ++s) {
        if (rackKinds_[static_cast<size_t>(s)] == 0) return true;
    }
    return false;
}

// --- picking a tile -----------------------------------------------------------------------------

bool Tile_PlayArea::IsGlued(int tile) const {
    return parts(tile).glueMarker->getName() == kGlued;
}

// The glued tile's own test (and its partner's): no cover, grass, badge, chain or key test.
bool Tile_PlayArea::IsGluedTakeable(int tile) const {
    const TileParts& p = parts(tile);
    return p.tile->isVisible() && isFree(tile) && p.tile->getName() != kDone && IsGlued(tile) &&
           p.tile->getOpacity() == 255 && p.curtain->getOpacity() == 255 && !p.wool->isVisible() &&
           p.mystery->getOpacity() == 0;
}

int Tile_PlayArea::FindGluePartner(int tile) const {
    const int pair = parts(tile).glueMarker->getTag();
    for (int k = 1; k <= tileCount_; ++k) {
        if (k != tile && parts(k).glueMarker->getTag() == pair && IsGluedTakeable(k)) return k;
    }
    return 0;
}

int Tile_PlayArea::takeableGluePartner(int tile) const {
    return IsGluedTakeable(tile) ? FindGluePartner(tile) : 0;
}

bool Tile_PlayArea::onTouchesBegan(Touch& touch) {
    const Vec2 location = touch.getLocation();
    // The sparkle follows every touch, also one that is then ignored.
    touchSparkle_->setPosition(convertToNodeSpace(location));
    touchSparkle_->resetSystem();
    // Hit tests are made in board coordinates.
    touchPoint_ = board_->convertToNodeSpace(location);

    // An introduction or a booster tutorial waits for its own button.
    if (continueButton_->isVisible() || (unlockActive_ && unlockPointerShown_)) return true;

    // The first-level tutorial takes only its target.
    if (level_ == 1 && !Persist::ReadBool(Keys::Tile_PlayAreaFirstIndication)) {
        for (int k = 1; k <= tileCount_; ++k) {
            const TileParts& p = parts(k);
            if (!p.tile->getBoundingBox().containsPoint(touchPoint_)) continue;
            if (!p.tile->isVisible() || !isFree(k) || p.tile->getName() == kDone) continue;
            if (k != firstTarget_) continue;
            Kit::PlayOnce(kMoveSound);
            p.tile->setLocalZOrder(500);
            moveTime_ = 0.1f;
            pendingMoves_ = 1;
            bombCountdown_ = true;
            TileGoPosition(k);
            HideBlackImages();
            --firstTarget_;
            hand_->setVisible(false);
            for (Sprite* ring : rings_) ring->setVisible(false);
            if (firstTarget_ >= 1) {
                const Vec2 at = parts(firstTarget_).tile->getPosition();
                hand_->setPosition(at.x + 30, at.y - 50);
                hand_->setVisible(true);
                for (Sprite* ring : rings_) {
                    ring->setPosition(hand_->getPosition());
                    ring->setVisible(true);
                }
            } else {
                Persist::WriteBool(Keys::Tile_PlayAreaFirstIndication, true);
            }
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
        if (IsGluedTakeable(k)) {
            const int partner = FindGluePartner(k);
            if (partner != 0) GluedPairMove(k, partner);
            return true;
        }
    }
    // Nothing takeable under the touch.
    return true;
}

void Tile_PlayArea::onTouchesMoved(Touch& touch) {
    touchPoint_ = board_->convertToNodeSpace(touch.getLocation());
}

void Tile_PlayArea::TakeTile(int tile) {
    const TileParts& p = parts(tile);
    if (p.keyMark->isVisible()) {
        // The first tap only collects the key; the tile stays for the next tap.
        KeyMove(tile);
        return;
    }
    pendingMoves_ = 1;
    Kit::PlayOnce(kMoveSound);
    p.tile->setLocalZOrder(500);
    moveTime_ = 0.1f;
    bombCountdown_ = true;
    TileGoPosition(tile);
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
        p.tile->runAction(Spawn::create(
            {MoveBy::create(0.3f, {left ? -10.f : 10.f, 0.f}), RotateTo::create(0.3f, 0.f)}));
        p.glueIcon->setPositionX(p.glueIcon->getPositionX() + (left ? 5.f : -5.f));
        p.glueIcon->runAction(Animate::create(tear));
    }

    HoldInputFor(1.0f, kTouchEnableKey);
}

void Tile_PlayArea::GluedPairFollowUp() {
    for (int k : gluedPair_) {
        if (k < 1 || k > tileCount_) continue;
        moveTime_ = 0.5f;
        bombCountdown_ = true;
        TileGoPosition(k);
        HideBlackImages();
        parts(k).glueIcon->setVisible(false);
    }
}

// --- placing a tile -----------------------------------------------------------------------------

void Tile_PlayArea::PlaceUndoPointer() {
    unlockPointerShown_ = true;
    const Vec2 b = undoButton_->getPosition();
    arrow_->setPosition(b.x + 57, b.y + 40);
    circlingArrow_->setPosition(b);
    secondBubble_->setPosition(b.x + 286, b.y + 35);
    secondBubbleLabel_->setString("Use Undo tool to undo your move");
    arrow_->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.3f, {20, 20}), MoveBy::create(0.3f, {-20, -20})})));
}

void Tile_PlayArea::RealignRack(int searchLimit) {
    int n = 0;
    for (int s = 1; s <= std::min(searchLimit, kRackEntries - 1); ++s) {
        const int t = rackTiles_[static_cast<size_t>(s)];
        if (t == 0) continue;
        ++n;
        const TileParts& p = parts(t);
        if (p.tile->getNumberOfRunningActions() > 0) continue;
        p.tile->runAction(MoveTo::create(0.1f, slotPos_[static_cast<size_t>(n)]));
        p.black->setVisible(false);
    }
}

void Tile_PlayArea::TileGoPosition(int t) {
    if (t < 1 || t > tileCount_) return;
    const TileParts& p = parts(t);
    const int capacity = rackCapacity();

    // Search limit.
    searchLimit_ = capacity + (IsGlued(t) ? 1 : 0);
    // A key on the tile goes to the jar; the tile goes on into the rack.
    if (p.keyMark->isVisible()) KeyMove(t);
    hand_->setVisible(false);
    for (Sprite* ring : rings_) ring->setVisible(false);
    firstBubble_->setVisible(false);
    placed_ = false;

    // Slot choice.
    const int kind = kindOf(t);
    int slot = kind > 0 ? board::SameKindSlot(rackKinds_.data(), searchLimit_, kind) : 0;
    const bool sameKind = slot != 0;
    if (!sameKind) {
        slot = board::EmptySlot(rackKinds_.data(), searchLimit_);
        if (slot != 0 && unlockActive_ && !unlockPointerShown_ &&
            unlockBooster_ == UnlockedBooster::Undo) {
            PlaceUndoPointer();
        }
    }
    if (slot == 0) {
        // No room: the tile stays on the board; only the win check and the bomb animation.
        scheduleOnce([this](float) { CheckLevelComplete(); }, moveTime_, "CheckLevelComplete");
        if (pendingMoves_ == 0) {
            scheduleOnce([this](float) { BombVisibleAnimation(); }, moveTime_,
                         "BombVisibleAnimation");
        } else if (pendingMoves_ == 1) {
            BombVisibleAnimation();
        }
        return;
    }

    // The reactions of the specials, before the tile changes state.
    p.bomb->setVisible(false);
    p.mystery->setVisible(false);
    GlassBreakMethod();
    if (magnetFlag_) {
        magnetFlag_ = false;
        GrassBreakMethodHint(t);
        ChainBreakHintMethod(t);
    } else {
        GrassBreakMethod(t);
        ChainBreakMethod(t);
    }

    // Tile maker and bomb countdown (the other way round for a same-kind slot 2).
    auto makerStep = [this, t, &p] {
        const int g = p.makerBadge->getTag();
        if (g == 0) return;
        p.makerBadge->setTag(0);
        for (int h = tileCount_; h >= 1; --h) {
            if (h != t && parts(h).makerBadge->getTag() == g) {
                MoveNewTile(h);
                break;
            }
        }
    };
    auto bombStep = [this] {
        if (!bombCountdown_) return;
        bombCountdown_ = false;
        BombRemove();
    };
    if (sameKind && slot == 2) {
        bombStep();
        makerStep();
    } else {
        makerStep();
        bombStep();
    }

    // The tile leaves the board.
    p.rackSparkle->resetSystem();
    p.tile->setLocalZOrder(500 + slot);
    p.black->setVisible(false);
    p.tile->setName(kDone);
    p.glueMarker->setName(kGluePlaced);

    // Flight.
    const float mt = moveTime_;
    p.tile->runAction(Sequence::create({
        Spawn::create(
            {ScaleTo::create(mt, 0.8f * FitScaleX(), 0.8f * FitScaleY()),
             EaseBackOut::create(MoveTo::create(mt, slotPos_[static_cast<size_t>(slot)]))}),
        CallFunc::create([this] { HideBlackImages(); }),
    }));

    // Rack lists.
    if (sameKind) {
        for (int s = kRackEntries - 6; s >= slot; --s) {  // slots slot..9 move one up
            rackKinds_[static_cast<size_t>(s + 1)] = rackKinds_[static_cast<size_t>(s)];
            rackTiles_[static_cast<size_t>(s + 1)] = rackTiles_[static_cast<size_t>(s)];
        }
    }
    rackKinds_[static_cast<size_t>(slot)] = kind;
    rackTiles_[static_cast<size_t>(slot)] = t;
    placed_ = true;

    // Re-alignment of the tiles that are not flying.
    RealignRack(searchLimit_);

    // The close-up once the last tile of the move has landed.
    --pendingMoves_;
    if (pendingMoves_ <= 0) {
        scheduleOnce([this](float) { PanelArrange(); }, mt, "PanelArrange");
    }

    // Input lock until the flight ends, or for 1.0 s when the rack is full.
    HoldInputFor(AnyRackSlotEmpty() ? mt : 1.0f, kTouchEnableKey);

    // Curtain and fog leave with the tile.
    p.curtain->setTag(0);
    p.curtain->setOpacity(0);
    p.fog->setOpacity(0);
    p.fogHaze->stopSystem();

    // After the flight: the creatures move and mystery boxes are tested.
    p.tile->runAction(Sequence::create({
        DelayTime::create(mt + 0.05f),
        CallFunc::create([this] {
            if (redBugActive_) GenerateJumpingElement(redBugCount_);
            if (sheepActive_) SpiderGenerate(1);
            BlastPinkBlush();
        }),
    }));

    CheckWildCardEnable();

    // Fog spreads while the rack holds no triple.
    if (!board::RackHoldsTriple(rackKinds_.data(), capacity)) FogExtendingTile(t);

    scheduleOnce([this](float) { CheckLevelComplete(); }, mt, "CheckLevelComplete");

    if (pendingMoves_ == 0) {
        scheduleOnce([this](float) { BombVisibleAnimation(); }, mt, "BombVisibleAnimation");
    } else if (pendingMoves_ == 1) {
        BombVisibleAnimation();
    }
}

// --- close-up and triples -----------------------------------------------------------------------

void Tile_PlayArea::PanelArrange() {
    // Pack the rack, keeping the order.
    int n = 0;
    for (int s = 1; s <= std::min(searchLimit_, kRackEntries - 1); ++s) {
        const int t = rackTiles_[static_cast<size_t>(s)];
        if (t == 0 && rackKinds_[static_cast<size_t>(s)] == 0) continue;
        rackKinds_[static_cast<size_t>(s)] = 0;
        rackTiles_[static_cast<size_t>(s)] = 0;
        ++n;
        rackKinds_[static_cast<size_t>(n)] = t != 0 ? kindOf(t) : 0;
        rackTiles_[static_cast<size_t>(n)] = t;
        if (t != 0)
            parts(t).tile->runAction(MoveTo::create(0.1f, slotPos_[static_cast<size_t>(n)]));
    }
    TileCheckCondition();
    CheckWildCardEnable();
    if (!AnyRackSlotEmpty()) {
        Touch_Disable();
        CallLevelFailed();
    }
}

void Tile_PlayArea::TileCheckCondition() {
    const int s = board::FirstEqualWindow(rackKinds_.data(), rackCapacity());
    if (s == 0 || rackKinds_[static_cast<size_t>(s)] == 0) return;
    const int left = rackTiles_[static_cast<size_t>(s)];
    const int middle = rackTiles_[static_cast<size_t>(s + 1)];
    const int right = rackTiles_[static_cast<size_t>(s + 2)];
    if (middle >= 1 && middle <= tileCount_) {
        Sprite* m = parts(middle).tile;
        const Vec2 meet = m->getPosition();
        for (int k : {left, right}) {
            if (k < 1 || k > tileCount_) continue;
            parts(k).tile->runAction(Sequence::create({
                DelayTime::create(0.1f),
                EaseBackOut::create(MoveTo::create(0.5f, meet)),
                ScaleTo::create(0.2f, 0.f),
                Hide::create(),
            }));
        }
        m->runAction(Sequence::create({
            DelayTime::create(0.1f),
            DelayTime::create(0.5f),
            ScaleTo::create(0.2f, 0.f),
            Hide::create(),
        }));
    }
    firstBubble_->setScale(0);
    for (int i = s; i <= s + 2; ++i) {
        rackKinds_[static_cast<size_t>(i)] = 0;
        rackTiles_[static_cast<size_t>(i)] = 0;
    }
    scheduleOnce([this](float) { PanelArrange(); }, 0.2f, "PanelArrange");
    RemoveFogTile();
    scheduleOnce([](float) { Kit::PlayOnce(kTripleSound); }, 0.1f, "TripleSound");
}
