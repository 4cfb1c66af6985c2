// The booster bar, the pause button, the booster offers' callbacks and the boosters' effects.
//
// The touch-end handler takes the introductions' continue button, a booster tutorial's own
// button, then the pause, wild-card, extra-slot, magnet, three-undo, undo and shuffle buttons in
// that order. A control reacts at opacity 255 only; a locked booster (254) shows where it
// unlocks. The undo step and the shuffle also serve the continue after a loss.

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "game/board/BoardAssets.h"
#include "game/board/BoardRules.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PopupKit.h"
#include "game/levels/LevelData.h"
#include "game/outcome/Quit_Level.h"
#include "game/outcome/WatchAds_Popup.h"

using namespace eng;
using board::MoveResult;
using Timing = board::BoardModel::Timing;

namespace {

std::string CountText(int count) {
    return count <= 0 ? "+" : Format("%d", count);
}

bool Hit(const Node* control, Vec2 point) {
    return control->getBoundingBox().containsPoint(point);
}

constexpr Color4B kLockedOutline{170, 0, 0, 255};

// A booster's press: down to 0.9 and back to its resting size, 0.1 s each. A second press
// while one runs starts over from the resting size, so quick taps never leave it smaller.
constexpr int kBoosterPressTag = 0x7B0B;

void PressBooster(Node* button) {
    button->stopActionByTag(kBoosterPressTag);
    auto press = Sequence::create({ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f)});
    press->setTag(kBoosterPressTag);
    button->runAction(press);
}

}  // namespace

// --- the touch-end handler ---------------------------------------------------------------------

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

    // The undos and the magnet wake with the board: while the tiles still fly in they do
    // nothing (a magnet would pull tiles in mid-flight). The shuffle only turns the kinds over
    // and works at once.
    const bool barAwake = model_.freeRuleOn();

    // A booster tutorial reacts only to its own button.
    if (unlockActive_) {
        UnlockTutorialTap();
        return;
    }

    // Pause: the leave-the-level popup.
    if (Hit(pauseButton_, touchPoint_)) {
        Press(pauseButton_, [this] {
            Touch_Enable();
            GameGlobals::isPlayAreaOpen = false;
            OpenPopup<Quit_Level>(this, kPopupDepth);
        });
        return;
    }

    // The wild card: no sound of its own.
    if (Hit(wildCardButton_, touchPoint_) && wildCardOn_) {
        RunHeld(
            wildCardButton_, Kit::Pulse(wildCardButton_),
            [this] {
                Touch_Enable();
                ClickOnWildCard();
            },
            "Press");
        return;
    }

    // The extra slot's offer. The button exists from level 12 on: a hidden one takes no tap.
    if (extraSlotOffered() && Hit(extraSlotButton_, touchPoint_)) {
        Press(extraSlotButton_, [this] {
            Touch_Enable();
            Offer(OfferCode::ExtraSlot, kPopupDepth);
        });
        return;
    }

    struct Booster {
        Sprite* button;
        Sprite* freeTag;
        Inventory::Counter counter;
        OfferCode code;
        const char* locked;
    };
    const Booster boosters[] = {
        {magnetButton_, magnetFree_, Inventory::TotalHint, OfferCode::Magnet,
         "UNLOCK AT\n LEVEL 9"},
        {threeUndoButton_, threeUndoFree_, Inventory::TotalThreeUndo, OfferCode::ThreeUndo,
         "UNLOCK AT\n LEVEL 10"},
        {undoButton_, undoFree_, Inventory::TotalUndo, OfferCode::Undo, "UNLOCK AT\n LEVEL 6"},
        {shuffleButton_, shuffleFree_, Inventory::TotalShuffle, OfferCode::Shuffle,
         "UNLOCK AT\n LEVEL 7"},
    };
    for (const Booster& b : boosters) {
        if (!Hit(b.button, touchPoint_)) continue;
        const BoosterGate& gate = GateOf(b.code);
        if (!gate.unlocked) {
            LockedMessage(b.button, b.locked);
            return;
        }
        if (!barAwake && b.code != OfferCode::Shuffle) return;
        Kit::PlayOnce(kTapSound);
        PressBooster(b.button);
        if (b.code == OfferCode::ThreeUndo) {
            scheduleOnce([this](float) { HideBlackImages(); }, 1.0f, kBoosterFreePassKey);
        }
        const bool free = gate.free;
        if (!free && Inventory::mirror(b.counter) < 1) {
            Offer(b.code, kNoticeDepth);
            return;
        }
        switch (b.code) {
            case OfferCode::Magnet:
                MagnetAction();
                break;
            case OfferCode::ThreeUndo:
                ThreeUndoAction();
                break;
            case OfferCode::Undo:
                UndoAction();
                break;
            case OfferCode::Shuffle:
                // The shuffle is paid here (the undos and the magnet pay when they move).
                if (!free) SpendBooster(Inventory::TotalShuffle, shuffleCountLabel_);
                ShuffleAction();
                break;
            default:
                break;
        }
        return;
    }
}

// The tutorial of a newly unlocked booster: its button is the only one that reacts, and the
// use is free (its free tag is shown).
void Tile_PlayArea::UnlockTutorialTap() {
    Sprite* button = unlockTutorialButton();
    if (button == nullptr || !Hit(button, touchPoint_)) return;
    const bool usable = unlockBooster_ == UnlockedBooster::ExtraSlot
                            ? extraSlotOffered()
                            : GateOf(TutorialOffer(unlockBooster_)).unlocked;
    if (!usable) return;
    // The button wakes with its pointer (the undo's may be used before its pointer comes), and
    // the undos and the magnet not before the tiles have landed.
    if (!unlockPointerShown_ && unlockBooster_ != UnlockedBooster::Undo) return;
    const bool waitsForBoard = unlockBooster_ == UnlockedBooster::Undo ||
                               unlockBooster_ == UnlockedBooster::Magnet ||
                               unlockBooster_ == UnlockedBooster::ThreeUndo;
    if (waitsForBoard && !model_.freeRuleOn()) return;
    if (unlockBooster_ == UnlockedBooster::ExtraSlot) {
        // The tutorial's eighth slot is free and opens once the press ends.
        Press(button, [this] {
            Touch_Enable();
            model_.OpenExtraSlot();
            extraSlotButton_->setOpacity(0);
            EndUnlockTutorial();
        });
        return;
    }
    Kit::PlayOnce(kTapSound);
    PressBooster(button);
    EndUnlockTutorial();
    switch (unlockBooster_) {
        case UnlockedBooster::Undo:
            UndoAction();
            break;
        case UnlockedBooster::Shuffle:
            ShuffleAction();
            break;
        case UnlockedBooster::Magnet:
            MagnetAction();
            break;
        case UnlockedBooster::ThreeUndo:
            scheduleOnce([this](float) { HideBlackImages(); }, 1.0f, kBoosterFreePassKey);
            ThreeUndoAction();
            HoldInputFor(1.0f, kTouchEnableKey);
            break;
        default:
            break;
    }
}

void Tile_PlayArea::EndUnlockTutorial() {
    arrow_->stopAllActions();
    arrow_->setPosition(Kit::FarAway());
    circlingArrow_->setPosition(Kit::FarAway());
    secondBubble_->setPosition(Kit::FarAway());
    unlockActive_ = false;
    unlockPointerShown_ = false;
}

// --- the boosters' actions ----------------------------------------------------------------------

void Tile_PlayArea::UndoAction() {
    scheduleOnce([this](float) { HideBlackImages(); }, 1.0f, kBoosterFreePassKey);
    CallUndoMethod(1);
    HoldInputFor(1.0f, kTouchEnableKey);
}

void Tile_PlayArea::ThreeUndoAction() {
    CallUndoMethod(2);
    CallUndoMethod(3);
    CallUndoMethod(4);
}

void Tile_PlayArea::ShuffleAction() {
    ShuffleAllObject();
    HoldInputFor(1.0f, kTouchEnableKey);
}

void Tile_PlayArea::MagnetAction() {
    moveTime_ = 0.7f;
    CallHintMethod();
    // After the pulled tiles' own flight holds: the magnet keeps input off for 2.0 s.
    HoldInputFor(2.0f, kTouchEnableKey);
}

// One booster spent: the stored count (the key, not the mirror) less one, into the mirror and
// the key, and onto the button's label.
void Tile_PlayArea::SpendBooster(int counter, Label* label) {
    const auto c = static_cast<Inventory::Counter>(counter);
    const int left = Inventory::reload(c) - 1;
    Inventory::store(c, left);
    label->setString(Format("%d", left));
}

void Tile_PlayArea::Offer(OfferCode code, int depth) {
    GameGlobals::WatchAdsSelected = Code(code);
    OpenPopup<WatchAds_Popup>(this, depth);
}

// A tap on a locked booster: where it unlocks, drifting right from the button, then gone.
void Tile_PlayArea::LockedMessage(const Node* button, const char* text) {
    Kit::PlayOnce(kTapSound);
    Label* label = Label::createWithTTF(text, kNumberFont, 30);
    // It slides out from the button to stand right of the rack (its left end there), clear of
    // the rack and the other boosters, in a rim that reads on the light sea.
    label->setAnchorPoint({0.f, 0.5f});
    label->setPosition(button->getPosition());
    label->enableOutline(kLockedOutline, 3);
    label->setAlignment(TextHAlign::Left, TextVAlign::Center);
    board_->addChild(label, 1000);
    label->runAction(Sequence::create({
        EaseBackOut::create(MoveBy::create(0.5f, {150, 0})),
        DelayTime::create(1.0f),
        RemoveSelf::create(),
    }));
}

// --- counts and offers
// ----------------------------------------------------------------------------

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

// The start-of-level magnet offer: every second level that asks, while no magnet is left.
void Tile_PlayArea::WatchAdsPopup() {
    ++GameGlobals::PopupShowCNT;
    if (GameGlobals::PopupShowCNT % 2 != 0) return;
    if (GameGlobals::TotalHint > 0) return;
    Offer(OfferCode::Magnet, kNoticeDepth);
}

// The booster granted by an offer pops back onto its button with a burst of stars.
void Tile_PlayArea::AfterAdEffect(int code) {
    Sprite* button = nullptr;
    switch (static_cast<OfferCode>(code)) {
        case OfferCode::Magnet:
            button = magnetButton_;
            break;
        case OfferCode::Undo:
            button = undoButton_;
            break;
        case OfferCode::Shuffle:
            button = shuffleButton_;
            break;
        case OfferCode::ThreeUndo:
            button = threeUndoButton_;
            break;
        default:
            return;
    }
    button->stopAllActions();
    button->setScale(0);
    button->runAction(Sequence::create({
        DelayTime::create(0.5f),
        ScaleTo::create(0.1f, 1.1f, 1.0f),
        CallFunc::create([this, button] {
            ParticleSystem* stars = ParticleSystem::create(kStarBurst);
            stars->setPosition(button->getPosition());
            stars->resetSystem();
            stars->setScale(0.7f);
            stars->setAutoRemoveOnFinish(true);
            board_->addChild(stars, 100);
            Kit::PlayOnce(kBoosterGrantSound);
        }),
        ScaleTo::create(0.1f, 1.0f, 1.1f),
        ScaleTo::create(0.1f, 1.0f, 1.0f),
    }));
}

void Tile_PlayArea::AfterWatchAdTile() {
    // Only a level that shows the extra-slot button has an eighth slot to open.
    if (!extraSlotShown_) {
        logf(LogLevel::Warning, "level %d has no extra slot to open; the rack keeps 7", level_);
        return;
    }
    model_.OpenExtraSlot();
    extraSlotButton_->setOpacity(0);
}

// --- undo, shuffle, magnet ---------------------------------------------------------------------

// One undo step: the tile of the last occupied slot goes back to the point it left from and
// covers what lies beneath it at once. Step 1 is the undo, 2 to 4 the three-undo's steps; steps
// 1 and 2 pay, unless the booster's free tag is shown, and only when a tile came back.
void Tile_PlayArea::CallUndoMethod(int step) {
    const MoveResult r = model_.Undo(1, step <= 2);
    if (r.ok() && r.spent) {
        if (step == 1 && !GateOf(OfferCode::Undo).free)
            SpendBooster(Inventory::TotalUndo, undoCount_);
        if (step == 2 && !GateOf(OfferCode::ThreeUndo).free)
            SpendBooster(Inventory::TotalThreeUndo, threeUndoCount_);
    }
    ShowReturned(r);
    CheckWildCardEnable();
}

// The kinds on the board are permuted (the model draws the order from the deal's stream); every
// board tile turns over.
void Tile_PlayArea::ShuffleAllObject() {
    const MoveResult r = model_.Shuffle();
    if (!r.ok()) return;
    // A result lists a limited number of changes: every board tile takes its kind from the
    // model, however many changed.
    for (int k = 1; k <= tileCount_; ++k) {
        if (!board::IsDone(model_.stateOf(k))) SyncTile(k);
    }
    for (int k = 1; k <= tileCount_; ++k) {
        Sprite* t = parts(k).tile;
        if (!t->isVisible() || board::IsDone(model_.stateOf(k))) continue;
        const float turn = Random::intRange(1, 2) == 1 ? 180.f : -180.f;
        RunTileAction(
            t,
            Sequence::create({
                EaseBackIn::create(ScaleTo::create(0.1f, 0.f)),
                CallFunc::create([t, turn] { t->setRotation(turn); }),
                Spawn::create({EaseBackOut::create(ScaleTo::create(0.5f, FitScaleX(), FitScaleY())),
                               RotateTo::create(0.5f, 0.f)}),
            }));
    }
}

// The magnet: the model completes a kind of the rack (or, with an empty rack, pulls three of
// the highest board tile's kind); the pulled tiles fly in the move time the caller set.
void Tile_PlayArea::CallHintMethod() {
    const MoveResult r = model_.Magnet(Timing::Staged);
    if (!r.ok()) return;
    if (r.spent && !GateOf(OfferCode::Magnet).free)
        SpendBooster(Inventory::TotalHint, magnetCount_);
    CallHint2Method(r);
}

// Shows the tiles a magnet pulled: each leaves its overlays on the board and flies into the
// slot the model gave it; the rack closes up once the last one has landed.
void Tile_PlayArea::CallHint2Method(const MoveResult& r) {
    if (r.placedCount == 0) {
        ShowChanges(r);
        return;
    }
    pendingMoves_ = r.placedCount;
    for (int i = 0; i < r.placedCount; ++i)
        parts(r.placed[static_cast<size_t>(i)].tile).tile->setLocalZOrder(500);
    Kit::PlayOnce(kMoveSound);
    ShowMove(r);
    HideBlackImages();
}

// The automatic magnet after a continue: one completion of the rack (no spend, no empty-rack
// pull), again a second later while it moves and leaves the rack's first slot occupied. Input
// stays off until 1.5 s after its last run.
void Tile_PlayArea::CallHintAfterAdsMethod() {
    moveTime_ = 0.5f;
    HoldInputFor(1.5f, "AutoMagnet");
    const MoveResult r = model_.AutoMagnet(Timing::Staged);
    if (!r.ok()) return;
    CallHint2Method(r);
    if (r.repeat) {
        scheduleOnce([this](float) { CallHintAfterAdsMethod(); }, 1.0f, "CallHintAfterAdsMethod");
    }
}

// --- the bar's gates -----------------------------------------------------------------------------

namespace {
size_t GateIndex(OfferCode code) {
    switch (code) {
        case OfferCode::Undo:
            return 0;
        case OfferCode::Shuffle:
            return 1;
        case OfferCode::Magnet:
            return 2;
        default:
            return 3;  // the three-undo
    }
}
}  // namespace

OfferCode Tile_PlayArea::TutorialOffer(UnlockedBooster b) {
    switch (b) {
        case UnlockedBooster::Undo:
            return OfferCode::Undo;
        case UnlockedBooster::Shuffle:
            return OfferCode::Shuffle;
        case UnlockedBooster::Magnet:
            return OfferCode::Magnet;
        case UnlockedBooster::ThreeUndo:
            return OfferCode::ThreeUndo;
        default:
            return OfferCode::ExtraSlot;
    }
}

Tile_PlayArea::BoosterGate& Tile_PlayArea::GateOf(OfferCode code) {
    return gates_[GateIndex(code)];
}

const Tile_PlayArea::BoosterGate& Tile_PlayArea::gateOf(OfferCode code) const {
    return gates_[GateIndex(code)];
}

void Tile_PlayArea::GiveFreeUse(OfferCode code) {
    if (code == OfferCode::ExtraSlot || code == OfferCode::None) return;
    GateOf(code).free = true;
    if (Sprite* tag = freeTagOf(code)) tag->setVisible(true);
}

// --- what the tests read ---------------------------------------------------------------------

Sprite* Tile_PlayArea::freeTagOf(OfferCode code) const {
    switch (code) {
        case OfferCode::Magnet:
            return magnetFree_;
        case OfferCode::Undo:
            return undoFree_;
        case OfferCode::Shuffle:
            return shuffleFree_;
        case OfferCode::ThreeUndo:
            return threeUndoFree_;
        default:
            return nullptr;
    }
}

Label* Tile_PlayArea::countLabelOf(OfferCode code) const {
    switch (code) {
        case OfferCode::Magnet:
            return magnetCount_;
        case OfferCode::Undo:
            return undoCount_;
        case OfferCode::Shuffle:
            return shuffleCountLabel_;
        case OfferCode::ThreeUndo:
            return threeUndoCount_;
        default:
            return nullptr;
    }
}
