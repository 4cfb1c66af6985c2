// What happens around the start of a level: the first-level tutorial, the booster notices and
// the start-of-level offer, the first-time introductions, the level's special tiles and the
// level start step after the entrance.
#include "engine/action/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "game/board/BoardAssets.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/PersistedKeys.h"
#include "game/levels/LevelData.h"
#include "game/outcome/Booster_UnLock.h"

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

namespace {

// The booster notices: each shows on the first play of its level only (its key is kept from
// the set-up on, so a notice left unfinished does not come back).
struct UnlockNotice {
    int level;
    const char* key;
    UnlockedBooster booster;
    const char* text;
    bool pointerAtSetup;  // the undo's pointer waits for the first tile in the rack
};

constexpr UnlockNotice kUnlockNotices[] = {
    {6, Keys::UndoUnLock, UnlockedBooster::Undo, kUndoTutorialText, false},
    {7, Keys::ShuffleUnLock, UnlockedBooster::Shuffle, kShuffleTutorialText, true},
    {9, Keys::HintUnLock, UnlockedBooster::Magnet, kMagnetTutorialText, true},
    {10, Keys::ThreeUndoUnLock, UnlockedBooster::ThreeUndo, kThreeUndoTutorialText, true},
};

constexpr int kExtraSlotTutorialLevel = 12;

}  // namespace

void Tile_PlayArea::PlaceUnlockPointer(Vec2 b, const char* text) {
    unlockPointerShown_ = true;
    arrow_->stopAllActions();
    arrow_->setPosition(b.x + 57, b.y + 40);
    circlingArrow_->setPosition(b);
    secondBubble_->setPosition(b.x + 286, b.y + 35);
    secondBubbleLabel_->setString(text);
    arrow_->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.3f, {20, 20}), MoveBy::create(0.3f, {-20, -20})})));
}

Sprite* Tile_PlayArea::unlockTutorialButton() const {
    switch (unlockBooster_) {
        case UnlockedBooster::Undo:
            return undoButton_;
        case UnlockedBooster::Shuffle:
            return shuffleButton_;
        case UnlockedBooster::Magnet:
            return magnetButton_;
        case UnlockedBooster::ExtraSlot:
            return extraSlotButton_;
        case UnlockedBooster::ThreeUndo:
            return threeUndoButton_;
        default:
            return nullptr;
    }
}

void Tile_PlayArea::LevelStartAids() {
    // A booster's first level: its key is kept before the notice opens; the button shows its
    // free look (BoosterLooks) and the tutorial waits for a tap on it.
    for (const UnlockNotice& n : kUnlockNotices) {
        if (n.level != level_ || Persist::ReadBool(n.key)) continue;
        Persist::WriteBool(n.key, true);
        OpenPopup<Booster_UnLock>(this, kNoticeDepth);
        newlyUnlocked_ = n.booster;
        unlockActive_ = true;
        unlockBooster_ = n.booster;
        if (n.pointerAtSetup) PlaceUnlockPointer(unlockTutorialButton()->getPosition(), n.text);
        return;
    }
    // The extra slot's tutorial comes on every play of level 12 until its button is tapped.
    if (level_ == kExtraSlotTutorialLevel) {
        unlockActive_ = true;
        unlockBooster_ = UnlockedBooster::ExtraSlot;
        if (!unlockPointerShown_) {
            extraSlotButton_->setPicture(kExtraSlotTutorialButton);
            PlaceUnlockPointer(extraSlotButton_->getPosition(), kExtraSlotTutorialText);
        }
        return;
    }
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
