// The level screen: one level of the tile puzzle, from building the board to winning, losing or
// continuing.
//
// The screen is the view of a board model (game/board/BoardModel.h), which holds the rules: a tap
// asks the model, and the screen animates what the model's result says and writes the node
// values the rest of the game reads, in one place (SyncTile): a tile's name is its state (empty
// on the board, "Done" once sent to the rack, "UnSet" after an undo or a continue returned it),
// its tag and depth are its tile number, its icon's tag is its kind (1..23), a shown blocked
// overlay means the tile is not free, and opacity 254 marks a tile or control that may not be
// tapped (255 is normal). The rack is the model's: two parallel 1-based lists (kind and tile
// number per slot).
//
// Tile k is entry k of every per-tile array, in the screen as in the model (entry 0 is not
// used); the accessors below take tile numbers (1..N).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/board/BoardModel.h"
#include "game/board/BoardRules.h"
#include "game/frame/Assert.h"
#include "game/frame/BoosterCodes.h"
#include "game/frame/Openers.h"
#include "game/frame/Screen.h"
#include "game/levels/LevelData.h"

namespace eng {
class Action;
class Label;
class Menu;
class MenuItemImage;
class Node;
class ParticleSystem;
class Scene;
class Sprite;
struct Touch;
}  // namespace eng

class Tile_PlayArea : public Screen, public LevelOpener {
  public:
    // One tile limit and one rack length for the screen and its model.
    static constexpr int kMaxTiles = board::kModelMaxTiles;
    static constexpr int kRackEntries = board::kModelRackEntries;
    static constexpr int kKinds = 23;
    // The special tiles that act on this screen (the model sets up and runs these only).
    static constexpr uint32_t kShownSpecials = board::kAllSpecials;
    // The input hold of a continue, while the returned tiles settle.
    static constexpr const char* kContinueHold = "Continue";
    // The timers of the free-tile pass: the entrance's first one, and the one a booster asks
    // for. Apart, so that a booster used early never replaces the entrance's pass.
    static constexpr const char* kEntrancePassKey = "EntranceFreeRule";
    static constexpr const char* kBoosterFreePassKey = "HideBlackImages";
    // How long the shuffle's turn-over of the board tiles lasts.
    static constexpr float kShuffleSeconds = 0.6f;

    // Every node that belongs to one tile. All but the probes are children of the tile (the
    // maker count of the badge, the bomb counter of the bomb); the probes are children of the
    // board node.
    struct TileParts {
        eng::Sprite* tile = nullptr;
        eng::Sprite* icon = nullptr;
        eng::Sprite* black = nullptr;  // blocked overlay
        eng::Sprite* magnetHighlight = nullptr;
        eng::Sprite* glueMarker = nullptr;
        eng::Sprite* glueIcon = nullptr;
        eng::Sprite* cover = nullptr;  // ice or gift
        eng::Sprite* grass = nullptr;
        eng::Sprite* probeA = nullptr;
        eng::Sprite* probeB = nullptr;
        eng::Sprite* chain = nullptr;
        eng::Sprite* keyMark = nullptr;
        eng::Sprite* curtain = nullptr;
        eng::Sprite* mystery = nullptr;
        eng::Sprite* wool = nullptr;
        eng::Sprite* fog = nullptr;
        eng::ParticleSystem* rackSparkle = nullptr;
        eng::ParticleSystem* breakBurst = nullptr;
        eng::ParticleSystem* fogHaze = nullptr;
        eng::Sprite* makerBadge = nullptr;
        eng::Label* makerCount = nullptr;
        eng::Sprite* bomb = nullptr;
        eng::Label* bombCounter = nullptr;
    };

    TILECOVE_SCREEN(Tile_PlayArea)
    Tile_PlayArea();

    // --- the free-tile rule ---------------------------------------------------------------
    // Shows every tile's blocked overlay from the model's free-tile rule: a tile is blocked when
    // a higher-numbered tile on the board (not in its entrance flight) has its box within one
    // unit of the tile's centre.
    void HideBlackImages();

    // --- dealing --------------------------------------------------------------------------
    // The kinds onto the tiles' pictures. The model's deal draws the tile order, the kinds
    // and the landing orders and repairs each draw into a permutation (board::RepairDuplicates).
    void ItemTextureChange();

    // --- touches --------------------------------------------------------------------------
    // Tile taps (the touch that begins) and buttons (the touch that ends); every touch location
    // is kept as the touch point in board coordinates.
    bool onTouchesBegan(eng::Touch& touch) override;
    void onTouchesMoved(eng::Touch& touch) override;
    void onTouchesEnded(eng::Touch& touch) override;

    // --- moves into the rack --------------------------------------------------------------
    void TileGoPosition(int tile);
    void PanelArrange();
    void TileCheckCondition();

    // --- end of the level -----------------------------------------------------------------
    void CheckLevelComplete();
    void CallLevelComplete();
    void CallLevelFailed();
    // Every frame: a board on which nothing moves and no tap can take a tile (every free tile
    // kept by a special) is lost after a moment, as a full rack is, with the popup saying why.
    void WatchForFrozenBoard(float dt);
    // The board stands still: no tile in a flight or an animation of the board's, no move's
    // next step pending, no popup or introduction over the board, input on.
    bool BoardAtRest() const;
    // Seconds a still board waits frozen before it counts as lost.
    static constexpr float kFrozenWait = 1.0f;
    // The lost popup's line for a frozen board.
    static constexpr const char* kFrozenReason =
        "No tile can be tapped!\nPlay on to free the board.";
    // The last loss was a frozen board (until a continue).
    bool lostFrozen() const { return model_.end() == board::EndState::LostFrozen; }

    // Opener callbacks of the outcome popups.
    void AfterWatchVideo() override;  // play on after a loss
    void RemoveView() override;       // leave the level (the caller rebuilds the area)
    void AfterAdEffect(int code) override;
    void AfterWatchAdTile() override;

    // --- booster bar and offers -----------------------------------------------------------
    void ScheduleBooster();
    void WatchAdsPopup();

    // --- boosters -------------------------------------------------------------------------
    void CallUndoMethod(int step);
    void ShuffleAllObject();
    void CallHintMethod();
    // Shows a magnet's pulls (the model's Magnet or AutoMagnet made them).
    void CallHint2Method(const board::MoveResult& r);
    void CallHintAfterAdsMethod();

    // --- wild card ------------------------------------------------------------------------
    void WildCardAnimation();
    void CheckWildCardEnable();
    void ClickOnWildCard();
    // Shows the card's tile (the model's WildCard took it).
    void CallWildHintMethod(const board::MoveResult& r);

    // --- obstacles: set-up ----------------------------------------------------------------
    void GumHideMethod(int a, int b, int pair);  // glue: a and b go to the rack together
    void GlassTile(int tile);                    // ice cover: three hits break it
    void GiftTile(int tile);                     // gift cover: ice that hides a gift
    void GrassTile(int tile);                    // grass: two hits clear it
    void ChainTile(int tile);                    // chain: one hit frees the tile
    void ShowKey(int tile);                      // a key that flies to the jar when placed
    void OnOffGenerate(int tile, int state);     // curtain: state 1 opens first, 2 closes first
    void ShowBlushImage(int tile);               // mystery box over the tile's kind
    void ShowFogTile(int tile, int mode);        // fog: mode 1 light, else thick
    void ShowBomb(int tile, int moves);          // bomb: lost when `moves` taps run out
    // One tile of a tile-maker stack (badge, onto the anchor's point, badge tag, count).
    void TileMakerStackTile(int tile, int anchor, int badgeTag, int count);

    // --- obstacles: reactions -------------------------------------------------------------
    // The model has applied the rules; these show a tile's break: its burst throws off pieces
    // of what broke (ice or gift cover, grass, chain, or the wool when `wool`).
    void GlassBreakMethod(int tile);                     // an ice or gift cover's hit
    void OnOffBlink();                                   // curtains: ShowChanges turns them
    void GrassBreakMethod(int tile);                     // a grass hit
    void GrassBreakMethodHint(int tile);                 // the same for a magnet's pull
    void ChainBreakMethod(int tile, bool wool = false);  // a chain, or wool, broken
    void ChainBreakHintMethod(int tile);                 // the same for a magnet's pull
    void BreakBurst(int tile, const char* piece);        // the tile's burst throws `piece`s
    void KeyMove(int tile);                              // the tile's key flies into the jar
    void BlastPinkBlush();                               // mystery boxes: ShowChanges opens them
    void FogExtendingTile(int tile);                     // fog spread: ShowChanges shows it
    void RemoveFogTile();                                // a triple's fog clearing, shown
    int isSpaceAvailbleFog(int tile);                    // the model picks fog targets: 0 here
    void BombVisibleAnimation();                         // new free bombs are shown their count
    void BombRemove();                                   // bomb countdown: ShowChanges shows it

    // --- tile makers and creatures --------------------------------------------------------
    void MoveNewTile(int tile);              // a maker's released tile slides out
    void GenerateJumpingElement(int count);  // the red bugs jump
    void SpiderGenerate(int count);          // the sheep jumps (wool on its tile)
    bool isSpaceAvailble(int tile);          // whether the sheep may land on `tile`

    // --- set-up pieces --------------------------------------------------------------------
    // The first-level tutorial's set-up (level 1 until it was finished once).
    void FirstLevelTutorialSetup();
    // Booster-unlock notices, the level-12 extra-slot tutorial and the start-of-level offer.
    void LevelStartAids();
    // The first-time introduction of the level's special (during set-up), and those of the
    // creatures (from the level start step).
    void ShowLevelIntroduction();
    void ShowCreatureIntroduction();
    // The introduction of `level`'s row, once per install; `creature` is the tile a red bug or
    // the sheep took, lifted over the dim.
    void ShowIntroduction(int level, eng::Node* creature);
    // The level's special tiles, applied through the set-up operations above.
    void ApplyLevelSpecials();
    // The one delayed step after the entrance: probes onto the tiles, the three-undo tutorial's
    // tiles, the red bugs or the sheep.
    void LevelStartStep();

    // --- what the tests, the tools and the other board parts read -------------------------
    int level() const { return level_; }
    int tileCount() const { return tileCount_; }
    const TileParts& parts(int tile) const {
        TILECOVE_ASSERT(tile >= 1 && tile <= tileCount_, "a tile number of the level");
        return parts_[static_cast<size_t>(tile)];
    }
    eng::Sprite* tileSprite(int tile) const { return parts(tile).tile; }
    int kindOf(int tile) const;
    bool isFree(int tile) const;
    // The tap test of a single (unglued) tile, without the box test.
    bool isTakeable(int tile) const;
    // For a glued tile that passes the glued tap test: the partner a tap takes with it; 0 when
    // the tile is not such a tile or has no takeable partner (then a tap on it does nothing).
    int takeableGluePartner(int tile) const;
    // Whether the glued tap test holds (a tap on it either takes the pair or does nothing).
    bool isGluedTakeable(int tile) const;
    int rackKind(int slot) const { return model_.rackKind(slot); }
    int rackTile(int slot) const { return model_.rackTile(slot); }
    // 7, or 8 once the extra slot is open.
    int rackCapacity() const { return model_.rackCapacity(); }
    bool extraSlotOpen() const { return model_.extraSlotOpen(); }
    eng::Vec2 rackSlotPosition(int slot) const { return slotPos_[static_cast<size_t>(slot)]; }
    eng::Node* boardNode() const { return board_; }
    int tileOrder(int tile) const { return model_.tileOrder(tile); }
    int kindPermutation(int j) const { return model_.kindPermutation(j); }
    // The seed this start of the level dealt from.
    uint32_t dealSeed() const { return dealSeed_; }
    const board::BoardModel& model() const { return model_; }
    float entranceDelay() const { return entranceDelay_; }
    const eng::Sprite* backgroundPicture() const { return background_; }
    float moveTime() const { return moveTime_; }
    int firstLevelTarget() const { return firstTarget_; }
    eng::Sprite* pauseButton() const { return pauseButton_; }
    eng::Sprite* undoButton() const { return undoButton_; }
    eng::Sprite* shuffleButton() const { return shuffleButton_; }
    eng::Sprite* magnetButton() const { return magnetButton_; }
    eng::Sprite* threeUndoButton() const { return threeUndoButton_; }
    eng::Sprite* extraSlotButton() const { return extraSlotButton_; }
    eng::Sprite* wildCardButton() const { return wildCardButton_; }
    eng::Sprite* freeTagOf(OfferCode code) const;
    // The booster bar's gates, as the bar reads them; the buttons show them (opacity 254 for a
    // locked booster or a card that cannot be used, the free tag for a free use).
    struct BoosterGate {
        bool unlocked = false;  // its unlock level has been reached
        bool free = false;      // its introduction: every use on this level is free
    };
    const BoosterGate& gateOf(OfferCode code) const;
    bool wildCardOn() const { return wildCardOn_; }
    // The extra-slot button stands on this level (12 and up) and the slot is not open yet.
    bool extraSlotOffered() const { return extraSlotShown_ && !model_.extraSlotOpen(); }
    // Every use of the booster free on this level, as on its introduction (fixtures, tools).
    void GiveFreeUse(OfferCode code);
    eng::Label* countLabelOf(OfferCode code) const;
    eng::Sprite* continueButton() const { return continueButton_; }
    // The introductions' pieces (the first-level tutorial's hand and bubble too).
    eng::Sprite* hand() const { return hand_; }
    eng::Sprite* introBubble() const { return firstBubble_; }
    eng::Label* introLabel() const { return firstBubbleLabel_; }
    eng::Sprite* dimBackdrop() const { return dimBackdrop_; }
    eng::Sprite* ring(int i) const { return rings_[static_cast<size_t>(i)]; }
    eng::Label* jarCountLabel() const { return jarLabel_; }
    eng::Sprite* sheepSprite() const { return sheep_[0]; }
    bool unlockTutorialActive() const { return unlockActive_; }
    bool unlockPointerShown() const { return unlockPointerShown_; }
    // The unlock tutorial's pointer: the bobbing arrow and the bubble with its text.
    eng::Sprite* unlockArrow() const { return arrow_; }
    eng::Sprite* unlockBubble() const { return secondBubble_; }
    eng::Label* unlockBubbleLabel() const { return secondBubbleLabel_; }
    // The button the unlock tutorial points at, or null when there is no tutorial.
    eng::Sprite* unlockTutorialButton() const;
    // A design (world) point on tile k's centre, where a player taps it.
    eng::Vec2 tileTapPoint(int tile) const;

    eng::Vec2 boardTouchPoint() const { return touchPoint_; }

    // A whole board laid out by hand through the model (tiles 1..tiles.size()); the nodes
    // follow: every tile on its point with its kind and overlays, a cleared tile hidden.
    void LayOutByHand(const std::vector<board::HandTile>& tiles);
    // The board as it stands, in the form LayOutByHand takes (tile k at entry k-1).
    std::vector<board::HandTile> HandLayout() const;
    // One tile moved to another point by hand, the rest of the board as it is (its rack too).
    void MoveByHand(int tile, eng::Vec2 to);

    // Where the nodes disagree with the model (the first difference), or empty: the autoplayer
    // checks it after every move.
    std::string NodesDisagree() const;

  protected:
    // The set-up; the skeleton then registers the touch listener and gates input.
    bool build() override;

  private:
    eng::Vec2 Placement(float x, float y) const;
    eng::Sprite* MakeBoosterButton(const std::string& picture, eng::Vec2 at, float labelSize,
                                   int count, eng::Label** label, eng::Sprite** freeTag);
    void OpenLevel();
    void ReloadStoredState();
    void BuildBackgroundAndBoardNode();
    void BuildWildCardButton();
    void PlaceTilesOnTheirHomes();
    void StartEntrance();
    void BuildTouchSparkle();
    void BuildHud();
    void BuildTiles();
    void BuildJarAndCreatures();
    void BuildTutorialPieces();
    void DealBoard();
    void FlyIn();
    void FirstFreeRule();
    void LandedFromFlyIn(int tile);
    void BoosterLooks();
    void PlaceRack();
    void TakeTile(int tile);
    void TakeFirstLevelTarget(int tile);
    void GluedPairMove(int tile, int partner);
    void GluedPairFollowUp();
    void RealignRack();
    const board::Placed* PlacementOf(int tile) const;
    void HideFirstLevelPointer();
    void FlyIntoSlot(int tile, int slot, float moveTime);
    void ScheduleWinTestAndBombs(float moveTime);
    void PlaceUndoPointer();
    // The unlock tutorial's arrow, circling arrow and bubble (with `text`) at a button's point.
    void PlaceUnlockPointer(eng::Vec2 button, const char* text);
    void LossFall(eng::Node* node, float delay);
    void JumpBack(eng::Node* node);
    // The view of the model's results.
    void ShowMove(const board::MoveResult& r);
    void ShowChanges(const board::MoveResult& r);
    void ShowReturned(const board::MoveResult& r);
    void SyncTile(int tile);
    void AfterFlightStep();
    void ShowCreatures();
    void BombFailureSequence();
    void ShowJar();
    // Runs an action of the board's own on a tile (tagged: the frozen-board watch waits for them).
    void RunTileAction(eng::Node* tile, std::shared_ptr<eng::Action> action);
    bool AnyRackSlotEmpty() const;
    bool AnyTileMoving() const;
    bool PopupOpen() const;
    // The booster bar.
    void UnlockTutorialTap();
    void EndUnlockTutorial();
    void UndoAction();
    void ThreeUndoAction();
    void ShuffleAction();
    void MagnetAction();
    void SpendBooster(int counter, eng::Label* label);
    void Offer(OfferCode code, int depth);
    void LockedMessage(const eng::Node* button, const char* text);

    // Touch point, in board coordinates.
    eng::Vec2 touchPoint_;

    // Creatures (their bookkeeping is the model's).
    bool redBugActive_ = false;
    bool wildCardLevel_ = false;
    bool sheepActive_ = false;

    int level_ = 1;
    int tileCount_ = 0;
    float moveTime_ = 0.1f;
    float entranceDelay_ = 0.f;
    bool freeRuleShown_ = false;  // the first pass came after the last landing

    eng::Sprite* background_ = nullptr;
    eng::Node* board_ = nullptr;
    eng::Sprite* pauseButton_ = nullptr;
    eng::Sprite* rackPanel_ = nullptr;
    eng::Sprite* extraSlotButton_ = nullptr;
    eng::Sprite* magnetButton_ = nullptr;
    eng::Sprite* undoButton_ = nullptr;
    eng::Sprite* shuffleButton_ = nullptr;
    eng::Sprite* threeUndoButton_ = nullptr;
    eng::Label* magnetCount_ = nullptr;
    eng::Label* undoCount_ = nullptr;
    eng::Label* shuffleCountLabel_ = nullptr;
    eng::Label* threeUndoCount_ = nullptr;
    eng::Sprite* magnetFree_ = nullptr;
    eng::Sprite* undoFree_ = nullptr;
    eng::Sprite* shuffleFree_ = nullptr;
    eng::Sprite* threeUndoFree_ = nullptr;
    eng::Sprite* wildCardButton_ = nullptr;
    // Undo, shuffle, magnet, three-undo.
    std::array<BoosterGate, 4> gates_{};
    bool wildCardOn_ = false;
    bool extraSlotShown_ = false;
    BoosterGate& GateOf(OfferCode code);
    static OfferCode TutorialOffer(UnlockedBooster b);

    std::array<TileParts, kMaxTiles + 1> parts_{};  // entry k: tile k

    // Key jar: 20 keys inside, the jar, its cap and its count label (tag = keys in the jar).
    std::array<eng::Sprite*, 20> jarKeys_{};
    eng::Sprite* jar_ = nullptr;
    eng::Sprite* jarCap_ = nullptr;
    eng::Label* jarLabel_ = nullptr;

    std::array<eng::Sprite*, 3> redBugs_{};
    std::array<eng::Sprite*, 3> sheep_{};

    std::array<eng::Vec2, kRackEntries> slotPos_{};

    // The board's rules: tiles, kinds, rack, specials, history.
    board::BoardModel model_;
    uint32_t dealSeed_ = 0;
    // The last command's result (its placements are shown one by one) and the last close-up's.
    board::MoveResult lastMove_;
    board::MoveResult lastCloseUp_;

    // Tutorial pieces.
    eng::Sprite* hand_ = nullptr;
    std::array<eng::Sprite*, 3> rings_{};
    eng::Sprite* firstBubble_ = nullptr;
    eng::Label* firstBubbleLabel_ = nullptr;
    eng::Sprite* arrow_ = nullptr;
    eng::Sprite* circlingArrow_ = nullptr;
    eng::Sprite* secondBubble_ = nullptr;
    eng::Label* secondBubbleLabel_ = nullptr;
    eng::Sprite* dimBackdrop_ = nullptr;
    eng::Sprite* continueButton_ = nullptr;
    eng::ParticleSystem* touchSparkle_ = nullptr;
    int firstTarget_ = 0;
    bool firstTutorial_ = false;

    bool unlockActive_ = false;
    bool unlockPointerShown_ = false;
    UnlockedBooster unlockBooster_ = UnlockedBooster::None;
    // Which booster this set-up's notice unlocked, for the buttons' looks.
    UnlockedBooster newlyUnlocked_ = UnlockedBooster::None;

    // Move state.
    int pendingMoves_ = 0;
    std::array<int, 2> gluedPair_{};

    // Obstacles and creatures.
    eng::Sprite* bombBackdrop_ = nullptr;
    int redBugCount_ = 0;

    // End of the level.
    bool lossRunning_ = false;  // the loss fall runs until Level_Failed opens
    bool redBugsFell_ = false;  // the red bugs fell with the board and come back on a continue
    float frozenFor_ = 0.f;     // how long the still board has had no tile to take
};

// The level's tile numbers index the screen's parts, the model's tiles and TilePOS alike.
static_assert(Tile_PlayArea::kMaxTiles == board::kModelMaxTiles);
static_assert(board::kModelMaxTiles < kTilePosSize, "TilePOS holds a point for every tile");
static_assert(board::kRackEntries == board::kModelRackEntries, "one length of the rack lists");
