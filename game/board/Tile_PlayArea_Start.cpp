// What happens around the start of a level: the first-level tutorial, the booster notices and
// the start-of-level offer, the first-time introductions, the level's special tiles and the
// level start step after the entrance.
#include "engine/core/Sprite.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/PersistedKeys.h"
#include "game/levels/LevelData.h"

using namespace eng;

void Tile_PlayArea::FirstLevelTutorialSetup() {
    // The player takes tiles 9 down to 1; with groups of six this clears three triples (the
    // model's deal fixed the tile order for it).
    if (tileCount_ < 9) return;
    firstTutorial_ = true;
    firstTarget_ = 9;
    const Vec2 at = parts(9).tile->getPosition();
    hand_->setPosition(at.x + 30, at.y - 50);
    hand_->setVisible(true);
    firstBubble_->setVisible(true);
    for (Sprite* ring : rings_) {
        ring->setPosition(hand_->getPosition());
        ring->setVisible(true);
    }
}

void Tile_PlayArea::LevelStartAids() {
    // The booster notices of levels 6, 7, 9 and 10 (first play) and the level-12 extra-slot
    // tutorial run no start-of-level offer.
    const bool notice = (level_ == 6 && !Persist::ReadBool(Keys::UndoUnLock)) ||
                        (level_ == 7 && !Persist::ReadBool(Keys::ShuffleUnLock)) ||
                        (level_ == 9 && !Persist::ReadBool(Keys::HintUnLock)) ||
                        (level_ == 10 && !Persist::ReadBool(Keys::ThreeUndoUnLock));
    if (notice || level_ == 12) return;
    scheduleOnce([this](float) { WatchAdsPopup(); }, 1.0f, "WatchAdsPopup");
}

void Tile_PlayArea::ShowLevelIntroduction() {}

void Tile_PlayArea::ShowCreatureIntroduction() {}

// The model set the level's special tiles up from the same record (Setup); the set-up operations
// show each on its tile, in the record's order.
void Tile_PlayArea::ApplyLevelSpecials() {
    const LevelSpecials& s = GetLevelSpecials(level_);
    if (!LevelHasData(level_)) return;
    auto shown = [](board::SpecialKind k) { return (kShownSpecials & board::Bit(k)) != 0; };
    using K = board::SpecialKind;
    if (shown(K::Glue)) {
        for (const GluePair& g : s.glue) GumHideMethod(g.a, g.b, g.pair);
    }
    if (shown(K::Cover)) {
        for (int t : s.ice) GlassTile(t);
        for (int t : s.gift) GiftTile(t);
    }
    if (shown(K::Grass)) {
        for (int t : s.grass) GrassTile(t);
    }
    if (shown(K::Chain)) {
        for (int t : s.chain) ChainTile(t);
    }
    if (shown(K::Key)) {
        for (int t : s.keys) ShowKey(t);
    }
    if (shown(K::Bomb)) {
        for (const BombTile& b : s.bombs) ShowBomb(b.tile, b.moves);
    }
    if (shown(K::Fog)) {
        for (const FogTile& f : s.fog) ShowFogTile(f.tile, f.mode == FogMode::Light ? 1 : 0);
    }
    if (shown(K::Curtain)) {
        for (const CurtainTile& c : s.curtains) OnOffGenerate(c.tile, c.state);
    }
    if (shown(K::Mystery)) {
        for (int t : s.mystery) ShowBlushImage(t);
    }
    // Each stack was laid, then its top tile released one row below it, before the next.
    if (shown(K::Maker)) {
        for (const TileMakerStack& stack : s.stacks) {
            for (int t = stack.anchor; t <= stack.top(); ++t) {
                TileMakerStackTile(t, stack.anchor, stack.badgeTag, stack.count);
            }
        }
    }
    if (s.wildCard) {
        wildCardLevel_ = true;
        model_.setWildCardLevel();
    }
}

void Tile_PlayArea::LevelStartStep() {
    // The neighbour probes go onto their tiles; the creatures make their first jumps.
    const board::MoveResult start = model_.LevelStart();
    for (int k = 1; k <= tileCount_; ++k) {
        const TileParts& p = parts(k);
        const board::Point at = model_.tile(k).probe;
        p.probeA->setPosition(at.x, at.y);
        p.probeB->setPosition(at.x, at.y);
    }
    ShowChanges(start);
    // The three-undo tutorial puts three tiles into the rack.
    if (unlockBooster_ == UnlockedBooster::ThreeUndo) {
        for (int t : {74, 75, 76}) {
            if (t > tileCount_) continue;
            pendingMoves_ = 1;
            parts(t).tile->setLocalZOrder(500);
            moveTime_ = 0.1f;
            ShowMove(model_.ScriptPlace(t, board::BoardModel::Timing::Staged));
            HideBlackImages();
        }
    }
    // Red bugs, or the sheep, and their introductions.
    if (const int bugs = model_.redBugCount(); bugs > 0) {
        redBugActive_ = true;
        redBugCount_ = bugs;
        GenerateJumpingElement(bugs);
        if (level_ == 111) ShowCreatureIntroduction();
    } else if (model_.sheepActive()) {
        sheepActive_ = true;
        SpiderGenerate(1);
        if (level_ == 156) ShowCreatureIntroduction();
    }
}
