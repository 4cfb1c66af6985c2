// What happens around the start of a level: the first-level tutorial, the booster notices and
// the start-of-level offer, the first-time introductions, the level's special tiles and the
// level start step after the entrance.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "game/board/BoardAssets.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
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
    // The rings circle the tile; only the hand is offset, to its fingertip.
    for (Sprite* ring : rings_) {
        ring->setPosition(at);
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
    // The undo's pointer waits for the first tile in the rack; the magnet's and the
    // three-undo's for the level start step, once the tiles have landed (and, for the
    // three-undo, its three tiles stand in the rack), so that what they point at can act.
    bool pointerAtSetup;
};

constexpr UnlockNotice kUnlockNotices[] = {
    {6, Keys::UndoUnLock, UnlockedBooster::Undo, kUndoTutorialText, false},
    {7, Keys::ShuffleUnLock, UnlockedBooster::Shuffle, kShuffleTutorialText, true},
    {9, Keys::HintUnLock, UnlockedBooster::Magnet, kMagnetTutorialText, false},
    {10, Keys::ThreeUndoUnLock, UnlockedBooster::ThreeUndo, kThreeUndoTutorialText, false},
};

const UnlockNotice* NoticeFor(UnlockedBooster booster) {
    for (const UnlockNotice& n : kUnlockNotices) {
        if (n.booster == booster) return &n;
    }
    return nullptr;
}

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

namespace {

// The first-time introductions of the special tiles. A scale of 0 leaves the piece as it was
// built; the lifted pieces are drawn over the dim backdrop.
enum class Lift { Tiles, Creature, WildCard };

struct Introduction {
    int level;
    int keyNumber;  // the grass of level 61 is remembered as 66
    Lift lift;
    std::array<int, 3> tiles;
    Vec2 bubbleAt;
    float bubbleScale;
    float labelScale;
    Vec2 continueAt;
    const char* text;
};

constexpr int kGlueLevel = 13;

constexpr Introduction kIntroductions[] = {
    {13, 13, Lift::Tiles, {}, {186, 253}, 0, 0, {}, "Tiles GLUED moves together."},
    {22,
     22,
     Lift::Tiles,
     {94},
     {108, 213},
     0,
     0,
     {80, -147},
     "Break the ICE by moving \nany 3 tiles."},
    {32,
     32,
     Lift::Tiles,
     {89, 90},
     {115, 134},
     1.2f,
     0.85f,
     {80, -147},
     "Tile Maker create new tile to clear \nit by removing all the tile it makes!"},
    {41,
     41,
     Lift::Tiles,
     {85},
     {7, 184},
     1.0f,
     0,
     {80, -147},
     "Clear the Bomb before \nyou run out of its moves!"},
    {61,
     66,
     Lift::Tiles,
     {111},
     {216, 174},
     1.0f,
     0,
     {80, -147},
     "Clean the GRASS by removing \n all adjacent tiles."},
    {71,
     71,
     Lift::Tiles,
     {59},
     {72, 84},
     1.2f,
     0.9f,
     {80, -147},
     "Break the chain by removing a \ntile from either left or right of it."},
    {81,
     81,
     Lift::Tiles,
     {89, 90, 79},
     {72, 84},
     1.2f,
     0.9f,
     {80, 180},
     "Clear the FOG, before \nit covers more tiles."},
    {96,
     96,
     Lift::Tiles,
     {49},
     {72, -102},
     1.2f,
     0.9f,
     {80, 180},
     "Tap on an open CURTAIN \nto clear the tile.."},
    {111,
     111,
     Lift::Creature,
     {},
     {-218, 57},
     1.2f,
     0.76f,
     {80, -78},
     "RED BUG will move randomly when you \nmove tiles, blocking the tile it lands on."},
    {126,
     126,
     Lift::Tiles,
     {78},
     {220, 64},
     1.2f,
     0.9f,
     {80, -78},
     "MYSTERY BOX - opens only when \nyou have a match available."},
    {141,
     141,
     Lift::WildCard,
     {},
     {-324, 140},
     1.2f,
     0.9f,
     {80, -78},
     "WILD CARD - Use this as third tile \nto match any tiles."},
    {156,
     156,
     Lift::Creature,
     {},
     {-16, 237},
     1.5f,
     0.63f,
     {100, -171},
     "SHEEP will move randomly when you move tiles,\n blocking the tile it lands on as well it "
     "leaves\n from. Clear the wool with another move."},
    {171,
     171,
     Lift::Tiles,
     {111},
     {151, 189},
     1.2f,
     0.9f,
     {157, -133},
     "Unbox the GIFT by moving \nany 3 tiles."},
};

const Introduction* IntroductionOf(int level) {
    for (const Introduction& i : kIntroductions) {
        if (i.level == level) return &i;
    }
    return nullptr;
}

std::shared_ptr<Action> ShowAfterTwoSeconds() {
    return Sequence::create({DelayTime::create(2.0f), Show::create()});
}

}  // namespace

void Tile_PlayArea::ShowIntroduction(int level, Node* creature) {
    const Introduction* intro = IntroductionOf(level);
    if (intro == nullptr) return;
    const std::string key = Persist::Key(Keys::Tile_PlayAreaFirstIndication_d, intro->keyNumber);
    if (Persist::ReadBool(key)) return;
    Persist::WriteBool(key, true);
    const bool glue = level == kGlueLevel;

    // The rings circle the first piece lifted out of the dim, where it comes to rest (the
    // tiles may still be flying in); with nothing lifted they pulse at the hand.
    hand_->setPosition(glue ? Vec2{173, 98} : Vec2{138, 40});
    Vec2 ringsAt = hand_->getPosition();
    bool ringsPlaced = false;
    if (!glue) {
        continueButton_->setLocalZOrder(5000);
        dimBackdrop_->setLocalZOrder(4999);
        // A lifted piece goes to the dim's depth after the dim, so it draws above it.
        auto lift = [&](Node* n, Vec2 rest) {
            if (n == nullptr || n->getParent() == nullptr) return;
            n->getParent()->reorderChild(n, 4999);
            if (ringsPlaced) return;
            ringsPlaced = true;
            ringsAt = board_->convertToNodeSpace(n->getParent()->convertToWorldSpace(rest));
        };
        switch (intro->lift) {
            case Lift::Tiles:
                for (int t : intro->tiles) {
                    if (t >= 1 && t <= tileCount_) lift(parts(t).tile, TilePOS[size_t(t)]);
                }
                break;
            case Lift::Creature:
                if (creature) lift(creature, creature->getPosition());
                break;
            case Lift::WildCard:
                lift(wildCardButton_, wildCardButton_->getPosition());
                break;
        }
    }
    firstBubble_->setLocalZOrder(5000);
    hand_->setLocalZOrder(5000);
    firstBubble_->setPosition(intro->bubbleAt);
    if (!glue) continueButton_->setPosition(intro->continueAt);
    if (intro->bubbleScale > 0) {
        firstBubble_->setScale(intro->bubbleScale * FitScaleX(), intro->bubbleScale * FitScaleY());
    }
    firstBubble_->setPicture(kSecondBubble);
    firstBubbleLabel_->setString(intro->text);
    if (intro->labelScale > 0) {
        firstBubbleLabel_->setScale(intro->labelScale * (FitScaleX() + FitScaleY()) / 2);
    }
    // The text keeps its lines and shrinks where our caption font would run out of the bubble.
    // The box is in the label's own units, which its scale shrinks or grows within the bubble.
    const Rect area = BubbleTextArea(firstBubble_->getContentSize());
    const float sx = std::max(firstBubbleLabel_->getScaleX(), 0.01f);
    const float sy = std::max(firstBubbleLabel_->getScaleY(), 0.01f);
    firstBubbleLabel_->setDimensions({area.size.width / sx, area.size.height / sy});
    firstBubbleLabel_->setOverflow(TextOverflow::Shrink);
    firstBubbleLabel_->setPosition(
        {area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2});

    std::vector<Node*> shown;
    if (glue) {
        shown = {hand_, firstBubble_};
    } else {
        shown = {dimBackdrop_, continueButton_, firstBubble_};
    }
    for (Sprite* ring : rings_) {
        ring->setPosition(ringsAt);
        shown.push_back(ring);
    }
    for (Node* n : shown) n->runAction(ShowAfterTwoSeconds());
}

void Tile_PlayArea::ShowLevelIntroduction() {
    // The creatures' introductions wait for their first jump.
    if (level_ == 111 || level_ == 156) return;
    ShowIntroduction(level_, nullptr);
}

void Tile_PlayArea::ShowCreatureIntroduction() {
    const int t = model_.creatureTile();
    ShowIntroduction(level_, t >= 1 && t <= tileCount_ ? parts(t).tile : nullptr);
}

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
    // The three-undo tutorial puts three tiles into the rack; its pointer comes once they
    // have landed and the rack has closed up. The magnet's comes now, on a landed board.
    if (unlockActive_ && !unlockPointerShown_ &&
        (unlockBooster_ == UnlockedBooster::Magnet ||
         unlockBooster_ == UnlockedBooster::ThreeUndo)) {
        float pointerAfter = 0.f;
        if (unlockBooster_ == UnlockedBooster::ThreeUndo) {
            for (int t : {74, 75, 76}) {
                if (t > tileCount_) continue;
                pendingMoves_ = 1;
                parts(t).tile->setLocalZOrder(500);
                moveTime_ = 0.1f;
                ShowMove(model_.ScriptPlace(t, board::BoardModel::Timing::Staged));
                HideBlackImages();
            }
            pointerAfter = moveTime_ + 0.05f;
        }
        auto place = [this] {
            if (!unlockActive_ || unlockPointerShown_) return;
            if (const UnlockNotice* n = NoticeFor(unlockBooster_))
                PlaceUnlockPointer(unlockTutorialButton()->getPosition(), n->text);
        };
        if (pointerAfter > 0.f) {
            scheduleOnce([place](float) { place(); }, pointerAfter, "UnlockPointer");
        } else {
            place();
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
