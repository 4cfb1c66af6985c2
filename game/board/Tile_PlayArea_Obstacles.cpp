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
    if (!Valid(a, tileCount_) || !Valid(b, tileCount_)) return;
    for (int k : {a, b}) {
        board::TileSpecials& sp = model_.tileRef(k).sp;
        if (sp.glue == board::Glue::Glued && sp.gluePair == pair) continue;
        sp.glue = board::Glue::Glued;
        sp.gluePair = static_cast<uint8_t>(pair);
        model_.markSpecial(SpecialKind::Glue, k);
    }
    model_.tileRef(a).sp.glueLeft = true;
    SyncTile(a);
    SyncTile(b);
    // b's icon goes to the middle of its left edge, so the two icons meet between the tiles.
    Sprite* icon = parts(b).glueIcon;
    icon->setPositionX(0.f);
}

void Tile_PlayArea::GlassTile(int tile) {
    if (!Valid(tile, tileCount_)) return;
    if (model_.tile(tile).sp.cover == 0) {
        model_.tileRef(tile).sp.cover = 3;
        model_.markSpecial(SpecialKind::Cover, tile);
    }
    SyncTile(tile);
}

void Tile_PlayArea::GiftTile(int tile) {
    if (!Valid(tile, tileCount_)) return;
    if (model_.tile(tile).sp.cover == 0) {
        model_.tileRef(tile).sp.cover = 3;
        model_.markSpecial(SpecialKind::Cover, tile);
    }
    model_.tileRef(tile).sp.gift = true;
    SyncTile(tile);
}

void Tile_PlayArea::GrassTile(int tile) {
    if (!Valid(tile, tileCount_)) return;
    if (model_.tile(tile).sp.grass == 0) {
        model_.tileRef(tile).sp.grass = 2;
        model_.markSpecial(SpecialKind::Grass, tile);
    }
    SyncTile(tile);
}

void Tile_PlayArea::ChainTile(int tile) {
    if (!Valid(tile, tileCount_)) return;
    if (model_.tile(tile).sp.chain == 0) {
        model_.tileRef(tile).sp.chain = 1;
        model_.markSpecial(SpecialKind::Chain, tile);
    }
    SyncTile(tile);
}

void Tile_PlayArea::ShowKey(int tile) {
    if (!Valid(tile, tileCount_)) return;
    if (!model_.tile(tile).sp.key) {
        model_.tileRef(tile).sp.key = true;
        model_.markSpecial(SpecialKind::Key, tile);
    }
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
    if (!Valid(tile, tileCount_)) return;
    board::TileSpecials& sp = model_.tileRef(tile).sp;
    if (!sp.curtainShown) {
        sp.curtainShown = true;
        sp.curtainTag = static_cast<uint8_t>(state == 1 ? 2 : 1);
        sp.curtainShut = true;
        model_.markSpecial(SpecialKind::Curtain, tile);
    }
    parts(tile).curtain->setPicture(kCurtainClosed);
    SyncTile(tile);
}

void Tile_PlayArea::ShowBlushImage(int tile) {
    if (!Valid(tile, tileCount_)) return;
    if (!model_.tile(tile).sp.mysteryClosed) {
        model_.tileRef(tile).sp.mysteryClosed = true;
        model_.tileRef(tile).dimmed = true;
        model_.markSpecial(SpecialKind::Mystery, tile);
    }
    SyncTile(tile);
}

void Tile_PlayArea::ShowFogTile(int tile, int mode) {
    if (!Valid(tile, tileCount_)) return;
    if (model_.tile(tile).sp.fog == board::Fog::None) {
        model_.tileRef(tile).sp.fog = mode == 1 ? board::Fog::Light : board::Fog::Thick;
        model_.tileRef(tile).dimmed = true;
        model_.AppendFog(tile);
        model_.markSpecial(SpecialKind::Fog, tile);
    }
    SyncTile(tile);
}

void Tile_PlayArea::ShowBomb(int tile, int moves) {
    if (!Valid(tile, tileCount_)) return;
    if (!model_.tile(tile).sp.bombShown) {
        model_.tileRef(tile).sp.bombShown = true;
        model_.tileRef(tile).sp.bomb = static_cast<uint8_t>(std::clamp(moves, 0, 255));
        model_.markSpecial(SpecialKind::Bomb, tile);
    }
    SyncTile(tile);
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
        board::TileSpecials& sp = model_.tileRef(t).sp;
        if (!sp.bombShown || sp.bomb == 0 || !model_.isFree(t) || sp.bombIntroduced) return;
        if (model_.end() != board::EndState::None) return;
        sp.bombIntroduced = true;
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
        p.bomb->runAction(Sequence::create({DelayTime::create(1.5f), Show::create()}));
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
