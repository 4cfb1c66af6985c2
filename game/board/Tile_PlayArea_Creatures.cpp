// Tile makers, red bugs and sheep on screen: the specials that move during play. The board model
// releases a stack's next tile within the placement and makes the creatures' jumps after each
// flight (with its own random stream); the screen slides the released tile out and moves the
// creatures' sprites onto the tiles the model gave them.
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "game/board/BoardAssets.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PopupKit.h"
#include "game/levels/DataFile.h"

using namespace eng;

void Tile_PlayArea::TileMakerStackTile(int tile, int anchor, int badgeTag, int count) {
    if (model_.SetUpMakerTile(tile, anchor, badgeTag, count)) SyncTile(tile);
}

// The released tile slides out one row below its stack (the model moved its home there): a copy
// of it slides while the tile itself waits hidden, then the free-tile pass shows the board. The
// releases of the set-up only move homes, which the tiles fly in to: no input, no pass.
void Tile_PlayArea::MoveNewTile(int tile) {
    if (tile < 1 || tile > tileCount_) return;
    const TileParts& p = parts(tile);
    const board::Point home = model_.tile(tile).home;
    HoldInputFor(0.3f, "MakerRelease");
    Sprite* copy = Sprite::create(p.tile->getPicture());
    copy->setPosition(home.x, home.y + 72.f);
    Sprite* icon = Sprite::create(p.icon->getPicture());
    icon->setPosition(copy->getContentSize().width * 0.5f, copy->getContentSize().height * 0.5f);
    copy->addChild(icon);
    board_->addChild(copy, p.tile->getLocalZOrder());
    copy->runAction(Sequence::create({
        EaseBackOut::create(MoveTo::create(0.3f, {home.x, home.y})),
        CallFunc::create([this] { HideBlackImages(); }),
        RemoveSelf::create(),
    }));
    p.tile->setPosition(home.x, home.y);
    TilePOS[static_cast<size_t>(tile)] = {home.x, home.y};
    RunTileAction(p.tile,
                  Sequence::create({Hide::create(), DelayTime::create(0.3f), Show::create()}));
    HideBlackImages();
}

// The red bugs sit on the tiles the model's last jump gave them, or leave the board.
void Tile_PlayArea::GenerateJumpingElement(int count) {
    const auto& bugs = model_.bugTiles();
    const bool leaving =
        bugs[0] == 0 && bugs[1] == 0 && model_.tileCount() - model_.doneCount() <= 9;
    for (int i = 0; i < std::min(count, 2); ++i) {
        Sprite* bug = redBugs_[static_cast<size_t>(i)];
        bug->stopAllActions();
        Animation frames;
        for (int f = 1; f <= 3; ++f) frames.frames.push_back(Format(kRedBugFormat, f));
        frames.delayPerFrame = count == 1 ? 0.1f : 0.05f;
        if (leaving) {
            if (!bug->isVisible() || bug->getPositionX() >= 9000.f) continue;
            bug->runAction(RepeatForever::create(Animate::create(frames)));
            bug->runAction(Sequence::create(
                {MoveBy::create(count == 1 ? 3.0f : 4.0f, {-1500, 500}), Hide::create()}));
            continue;
        }
        const int t = bugs[static_cast<size_t>(i)];
        if (t < 1 || t > tileCount_) continue;
        HoldInputFor(0.5f, kTouchEnableKey);
        bug->runAction(RepeatForever::create(Animate::create(frames)));
        bug->runAction(Sequence::create({
            MoveTo::create(0.5f, parts(t).tile->getPosition()),
            CallFunc::create([bug] {
                bug->stopAllActions();
                bug->setPicture(kRedBug1);
            }),
        }));
    }
}

// The sheep lands on the tile the model's last jump gave it, or leaves the board.
void Tile_PlayArea::SpiderGenerate(int) {
    Sprite* sheep = sheep_[0];
    sheep->stopAllActions();
    sheep_[1]->stopAllActions();
    const int t = model_.sheepPrevious();
    if (model_.sheepLandings() > 3 || t < 1 || t > tileCount_ || !model_.tile(t).held) {
        sheep->setPosition(Kit::FarAway());
        sheep_[1]->setPosition(Kit::FarAway());
        return;
    }
    HoldInputFor(0.5f, kTouchEnableKey);
    Animation walk;
    for (int f = 1; f <= 4; ++f) walk.frames.push_back(Format(kSheepFormat, f));
    walk.delayPerFrame = 0.1f;
    Animation land = walk;
    land.delayPerFrame = 0.2f;
    sheep->setScale(0.8f);
    sheep->runAction(RepeatForever::create(Animate::create(walk)));
    sheep->runAction(Sequence::create({
        Spawn::create(
            {MoveTo::create(0.5f, parts(t).tile->getPosition()), ScaleTo::create(0.5f, 1.0f)}),
        CallFunc::create([sheep, land] {
            sheep->stopAllActions();
            sheep->runAction(Animate::create(land));
        }),
    }));
}

bool Tile_PlayArea::isSpaceAvailble(int tile) {
    if (tile < 1 || tile > tileCount_ || !model_.isFree(tile)) return false;
    const board::Point probe = model_.tile(tile).probe;
    for (int u = 1; u <= tileCount_; ++u) {
        const board::Tile& other = model_.tile(u);
        if (!board::IsOnBoard(other.state) || other.home == probe) continue;
        if (!model_.isFree(u) || other.sp.wool) continue;
        if (model_.NeighbourA(tile, u) || model_.NeighbourB(tile, u)) return true;
    }
    return false;
}
