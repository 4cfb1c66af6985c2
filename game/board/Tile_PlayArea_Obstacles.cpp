// The static obstacles on screen. The board model sets them up from the level's special tiles
// and runs their reactions inside every placement, in their fixed order; the set-up operations
// here show what the model set up on a tile (and lay it into the model when a fixture or a tool
// calls them by hand), and the reactions show what a placement changed.
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Sprite.h"
#include "game/board/BoardAssets.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PopupKit.h"
#include "game/outcome/Level_Failed.h"

using namespace eng;
using board::SpecialKind;

namespace {
bool Valid(int k, int n) {
    return k >= 1 && k <= n;
}
}  // namespace

// --- set-up --------------------------------------------------------------------------------------

void Tile_PlayArea::GumHideMethod(int a, int b, int pair) {
    if (!model_.SetUpGlue(a, b, pair)) return;
    SyncTile(a);
    SyncTile(b);
    // b's icon goes to the middle of its left edge, so the two icons meet between the tiles.
    Sprite* icon = parts(b).glueIcon;
    icon->setPositionX(0.f);
}

// The set-up operations below lay a special on a tile through the model (which set the level's
// own up already, with the same starting values) and show it.
void Tile_PlayArea::GlassTile(int tile) {
    if (model_.SetUpSpecial(SpecialKind::Cover, tile, 0)) SyncTile(tile);
}

void Tile_PlayArea::GiftTile(int tile) {
    if (model_.SetUpSpecial(SpecialKind::Cover, tile, 1)) SyncTile(tile);
}

void Tile_PlayArea::GrassTile(int tile) {
    if (model_.SetUpSpecial(SpecialKind::Grass, tile)) SyncTile(tile);
}

void Tile_PlayArea::ChainTile(int tile) {
    if (model_.SetUpSpecial(SpecialKind::Chain, tile)) SyncTile(tile);
}

void Tile_PlayArea::ShowKey(int tile) {
    if (!model_.SetUpSpecial(SpecialKind::Key, tile)) return;
    ShowJar();
    SyncTile(tile);
}

// The jar and its cap, with the keys the level starts with.
void Tile_PlayArea::ShowJar() {
    jar_->setVisible(true);
    jarCap_->setVisible(true);
    const int start = model_.keysInJar();
    jarLabel_->setString(Format("%d/20", start));
    jarLabel_->setTag(start);
    for (int i = 0; i < 20; ++i) jarKeys_[static_cast<size_t>(i)]->setVisible(i < start);
}

void Tile_PlayArea::OnOffGenerate(int tile, int state) {
    if (!model_.SetUpSpecial(SpecialKind::Curtain, tile, state)) return;
    parts(tile).curtain->setPicture(kCurtainClosed);
    SyncTile(tile);
}

void Tile_PlayArea::ShowBlushImage(int tile) {
    if (model_.SetUpSpecial(SpecialKind::Mystery, tile)) SyncTile(tile);
}

void Tile_PlayArea::ShowFogTile(int tile, int mode) {
    if (model_.SetUpSpecial(SpecialKind::Fog, tile, mode)) SyncTile(tile);
}

void Tile_PlayArea::ShowBomb(int tile, int moves) {
    if (model_.SetUpSpecial(SpecialKind::Bomb, tile, moves)) SyncTile(tile);
}

// --- reactions
// ------------------------------------------------------------------------------------ The model
// ran these within the placement, in their order (the key to the jar; the curtains, then the ice
// and gift covers; grass, then chains and wool; the maker's release and the bomb countdown; the fog
// after the placement, its clearing after a triple; the mystery boxes after the flight);
// ShowChanges shows what each changed.

void Tile_PlayArea::GlassBreakMethod(int tile) {
    if (!Valid(tile, tileCount_)) return;
    BreakBurst(tile, model_.tile(tile).sp.gift ? kGiftBreakPiece : kIceBreakPiece);
}
void Tile_PlayArea::OnOffBlink() {}
void Tile_PlayArea::GrassBreakMethod(int tile) {
    BreakBurst(tile, kGrassBreakPiece);
}
void Tile_PlayArea::GrassBreakMethodHint(int tile) {
    GrassBreakMethod(tile);
}
void Tile_PlayArea::ChainBreakMethod(int tile, bool wool) {
    BreakBurst(tile, wool ? kWoolBreakPiece : kChainBreakPiece);
}
void Tile_PlayArea::ChainBreakHintMethod(int tile) {
    ChainBreakMethod(tile);
}

// Restarts the tile's break burst throwing off pieces of what broke.
void Tile_PlayArea::BreakBurst(int tile, const char* piece) {
    if (!Valid(tile, tileCount_)) return;
    ParticleSystem* burst = parts(tile).breakBurst;
    if (!burst) return;
    burst->setTexture(piece);
    burst->resetSystem();
}
void Tile_PlayArea::BlastPinkBlush() {}
void Tile_PlayArea::FogExtendingTile(int) {}
void Tile_PlayArea::RemoveFogTile() {
    ShowChanges(lastCloseUp_);
}
int Tile_PlayArea::isSpaceAvailbleFog(int) {
    return 0;
}
void Tile_PlayArea::BombRemove() {}

// A collected key flies from its tile to the jar.
void Tile_PlayArea::KeyMove(int tile) {
    const int total = model_.keysInJar();
    Sprite* key = Sprite::create(kJarKey);
    key->setPosition(parts(tile).tile->getPosition());
    board_->addChild(key, 1000);
    const Vec2 jar = jar_->getPosition();
    key->runAction(Sequence::create({
        EaseBackOut::create(MoveTo::create(1.0f, {jar.x, jar.y + 50})),
        RemoveSelf::create(),
    }));
    jarLabel_->setString(Format("%d/20", total));
    jarLabel_->setTag(total);
    if (total >= 1 && total <= 20) {
        Sprite* piece = jarKeys_[static_cast<size_t>(total - 1)];
        piece->runAction(Sequence::create({DelayTime::create(1.0f), Show::create()}));
    }
    jarCap_->runAction(JumpBy::create(1.0f, {0, 0}, 50, 1));
}

// Free bombs not yet introduced: a big bomb flies to each and it shows its count.
void Tile_PlayArea::BombVisibleAnimation() {
    model_.ForTilesOf(SpecialKind::Bomb, [this](int t) {
        const board::TileSpecials& sp = model_.tile(t).sp;
        if (!sp.bombShown || sp.bomb == 0 || !model_.isFree(t) || sp.bombIntroduced) return;
        if (model_.end() != board::EndState::None) return;
        model_.IntroduceBomb(t);
        const TileParts& p = parts(t);
        p.bomb->setName(kBombIntroduced);
        Kit::PlayOnce(kMoveSound);
        HoldInputFor(1.9f, "BombIntroduction");
        Sprite* big = Sprite::create(kBigBomb);
        big->setPosition(-329, 293);
        big->setScale(1.5f);
        board_->addChild(big, 2000);
        ParticleSystem* tail = ParticleSystem::create(kBombTail);
        tail->setPosition(big->getContentSize().width * 0.5f, big->getContentSize().height * 0.5f);
        tail->setScale(2.0f);
        big->addChild(tail, -1);
        big->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.2f, {-30, 0}), MoveBy::create(0.2f, {30, 0})})));
        big->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.f)));
        big->runAction(Sequence::create({
            Spawn::create({EaseSineOut::create(MoveTo::create(1.5f, p.tile->getPosition())),
                           ScaleTo::create(1.5f, 0.6f)}),
            RemoveSelf::create(),
        }));
        p.bomb->setVisible(false);
        // The bomb comes back once the big one has landed, unless the tile has gone into the
        // rack meanwhile (the magnet may take it).
        p.bomb->runAction(Sequence::create(
            {DelayTime::create(1.5f), CallFunc::create([this, t] { SyncTile(t); })}));
        RunTileAction(p.tile, Sequence::create({DelayTime::create(1.5f),
                                                ScaleTo::create(0.2f, 1.2f * FitScaleX()),
                                                ScaleTo::create(0.2f, FitScaleX())}));
    });
}

// A bomb reached 0: the screen darkens, the big bomb goes off, the board drops out of sight and
// the lost popup opens 2.5 s later. The model's end-of-level latch makes it happen once, and
// never together with the loss of a full rack.
void Tile_PlayArea::BombFailureSequence() {
    HoldInput("BombFailure");
    if (!bombBackdrop_) {
        bombBackdrop_ = Sprite::create(kBackdropPicture);
        bombBackdrop_->setPosition(Placement(568, 320));
        bombBackdrop_->setScale(FitScaleX(), FitScaleY());
        bombBackdrop_->setOpacity(200);
        addChild(bombBackdrop_, 999);
    }
    Sprite* blast = Sprite::create(Format(kBombBlastFormat, 1));
    blast->setPosition(Placement(568, 350));
    blast->setScale(0);
    addChild(blast, 1000);
    Animation frames;
    for (int i = 1; i <= 5; ++i) frames.frames.push_back(Format(kBombBlastFormat, i));
    frames.delayPerFrame = 0.2f;
    blast->runAction(Sequence::create({
        ScaleTo::create(0.5f, 1.0f),
        Animate::create(frames),
        Hide::create(),
        CallFunc::create([this] {
            Kit::PlayOnce(kBombSound);
            ParticleSystem* smoke = ParticleSystem::create(kBombSmoke);
            smoke->setPosition(Placement(568, 350));
            smoke->setAutoRemoveOnFinish(true);
            smoke->resetSystem();
            addChild(smoke, 10);
        }),
        RemoveSelf::create(),
    }));
    scheduleOnce(
        [this](float) {
            ReleaseInput("BombFailure");
            if (bombBackdrop_) {
                bombBackdrop_->removeFromParent();
                bombBackdrop_ = nullptr;
            }
            for (int k = 1; k <= tileCount_; ++k) {
                Sprite* t = parts(k).tile;
                if (board::IsDone(model_.stateOf(k))) continue;
                t->stopAllActions();
                RunTileAction(t, JumpBy::create(0.f, {0, -1000}, 300, 1));
            }
            OpenPopup<Level_Failed>(this, kPopupDepth);
        },
        2.5f, "BombFailure");
}
