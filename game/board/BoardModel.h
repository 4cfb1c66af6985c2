// The board's rules as plain data: the tiles of one level with their kinds, home points, states
// and specials, the rack, the end-of-level latch and the move history, and the commands a player
// (or a booster, or a search) gives. No scene, no clock: the level screen animates what each
// command returns and tells the model the few facts that depend on its animations (a tile of the
// entrance has landed, the first free-tile pass is due).
//
// BoardModel is a value type made of flat arrays: copying it is how a search branches.
//
// Commands validate first and change nothing when they refuse; they return a MoveResult with
// what happened (the tiles placed and the slots they took, the triples removed, the tiles
// returned, the specials' changes, the end of the level).
//
// A view drives it in the level screen's time: Setup with the level's seed, Landed for each tile
// of the entrance and FirstPassDue at the first free-tile pass, LevelStart at the level start
// step; a tap is Take(tile, Staged) (a glued pair's at its follow-up, 0.3 s after the tap), and
// its timers and actions then run CloseUp (again 0.2 s after a triple), CheckWin and AfterFlight;
// the boosters and the continue go the same way. Tools and searches use the settled commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/board/BoardGeometry.h"
#include "game/frame/Assert.h"

struct LevelSpecials;

namespace board {

// Tiles a model (and the level screen) holds: the largest level has 144, a level past the data
// has 200.
inline constexpr int kModelMaxTiles = 200;
inline constexpr int kModelRackEntries = 15;  // rack lists, 1-based; slots 1..10 are used
inline constexpr int kKindCount = 23;

enum class TileState : uint8_t {
    FlyingIn,  // in its entrance flight: covers nothing
    OnBoard,   // on the board
    Returned,  // back on the board after an undo or a continue ("UnSet")
    InRack,    // placed into the rack ("Done")
    Matched,   // cleared by a triple (still "Done")
};

inline constexpr bool IsOnBoard(TileState s) {
    return s == TileState::OnBoard || s == TileState::Returned;
}
inline constexpr bool IsDone(TileState s) {
    return s == TileState::InRack || s == TileState::Matched;
}

// The one end-of-level latch: the first of the win, the rack loss, the bomb loss and the frozen
// board holds it until a continue clears it; while it is held no command changes the board.
// A frozen board is one where tiles remain but no tap can take any of them (every free tile is
// kept by a special), so the player would wait for ever.
enum class EndState : uint8_t { None, Won, LostRack, LostBomb, LostFrozen };

// Why a tile goes into the rack: taps count bombs down, the magnet and the wild card break grass
// and chains by their own variants.
enum class Cause : uint8_t { Tap, GluedPair, Magnet, WildCard, AutoMagnet, Script, CloseUp };

enum class Refusal : uint8_t {
    None,
    Ended,        // the level has ended (won or lost, no continue yet)
    BadTile,      // no such tile
    NotTakeable,  // not free, not on the board, or a special keeps it
    NoPartner,    // a glued tile whose partner cannot be taken
    NoRoom,       // no rack slot for it
    EmptyRack,    // nothing in the rack
    NoMove,       // the booster finds nothing to complete
    NotOffered,   // the level has no wild card, or it was used
    AlreadyOpen,  // the extra slot is open
    Entrance,     // tiles are still flying in
    NotFrozen,    // a tap can still take a tile
};

// Glue state, as the glue marker's name carries it.
enum class Glue : uint8_t {
    None,
    Glued,      // "Gum"
    Placed,     // "noGum": placed into the rack
    Dissolved,  // "GumHide": its partner was pulled by the magnet or the wild card
};

enum class Fog : uint8_t { None, Light, Thick };  // fog opacity 0, 180, 255

// What a special holds on one tile. Every field is the state the overlay shows.
struct TileSpecials {
    uint8_t gluePair = 0;  // glue marker's tag
    Glue glue = Glue::None;
    bool glueLeft = false;       // its glue icon stands at its right edge (the left tile of a pair)
    uint8_t cover = 0;           // ice or gift: hits still needed (3, 2, 1), 0 none
    bool gift = false;           // the cover is a gift
    uint8_t grass = 0;           // neighbour moves still needed (2, 1), 0 none
    uint8_t chain = 0;           // 1 while chained
    bool key = false;            // an uncollected key lies on it
    uint8_t curtainTag = 0;      // 1 open, 2 closed, 0 none
    bool curtainShut = false;    // curtain opacity 254: it may not be taken
    bool curtainShown = false;   // the curtain overlay is shown
    bool mysteryClosed = false;  // mystery box opacity 255
    Fog fog = Fog::None;
    uint8_t bomb = 0;  // moves left on its bomb (the counter's tag)
    bool bombShown = false;
    bool bombIntroduced = false;  // the bomb's name is "done"
    uint8_t makerTag = 0;         // tile-maker badge tag (1 or 2), 0 for other tiles
    bool makerBadge = false;      // the badge is shown: the tile waits in its stack
    uint8_t makerCount = 0;       // number on the badge
    bool wool = false;            // the sheep left its wool
};

struct Tile {
    // Home point: where the tile stands on the board, or stood when it was taken (an undo brings
    // it back there). Maker tiles have theirs on their stack's point, or one row below it once
    // released; tiles the layout leaves out stand at the origin.
    Point home;
    Point probe;  // where its neighbour probes stand (put there by the level start step)
    uint8_t kind = 0;
    TileState state = TileState::OnBoard;
    uint8_t coveredBy = 0;  // higher tiles on the board whose box meets its centre
    bool dimmed = false;    // the tile's own opacity is 254 for its fog or its mystery box
    bool held = false;      // a red bug or the sheep sits on it (opacity 254 too)
    bool aside = false;     // on the board but lifted off its point by hand: covers nothing
    TileSpecials sp;
};

// One tile of a board laid out by hand (tests, tools): where it stands, its kind, whether it
// is still on the board (else it counts as cleared) and what its specials hold.
struct HandTile {
    Point at;
    int kind = 1;
    bool onBoard = true;
    bool aside = false;  // on the board but lifted off its point: it covers nothing
    TileSpecials sp{};
    // Where its neighbour probes stand; on its point when not given.
    std::optional<Point> probe;
};

// One tile placed into the rack.
struct Placed {
    int16_t tile = 0;
    int8_t slot = 0;        // rack slot it took
    bool sameKind = false;  // next to the last tile of its kind (the rest moved one slot up)
    Point from;             // the point it left
};

struct TripleRemoved {
    int8_t slot = 0;  // first of its three slots
    std::array<int16_t, 3> tiles{};
};

// One change a reaction or a special made, in the order made.
enum class What : uint8_t {
    Key,         // after: keys in the jar
    Cover,       // after: hits left
    Grass,       // after: moves left
    Chain,       // after: 0
    Curtain,     // after: the new tag; before: 1 when it now is open, else 0
    Mystery,     // the box opened
    Fog,         // after: the new Fog value
    Bomb,        // after: moves left
    BombIntro,   // the bomb was introduced
    Wool,        // after: 1 shown, 0 cleared
    Released,    // the maker released this tile (home moved one row down)
    MakerCount,  // after: the number now on the badge
    Held,        // a creature holds it (after 1) or let it go (after 0)
    Dissolved,   // glue dissolved
    Kind,        // shuffle: the new kind
};

struct Change {
    int16_t tile = 0;
    What what = What::Key;
    int8_t before = 0;
    int16_t after = 0;
};

inline constexpr int kResultChanges = 48;

struct MoveResult {
    Refusal refusal = Refusal::None;
    Cause cause = Cause::Tap;
    bool keyOnly = false;  // the tap only collected the tile's key
    bool spent = false;    // a booster that costs was used up
    int8_t placedCount = 0;
    std::array<Placed, 3> placed{};
    int8_t tripleCount = 0;
    std::array<TripleRemoved, 4> triples{};
    int8_t returnedCount = 0;
    std::array<int16_t, 3> returned{};  // tiles an undo or a continue put back
    int8_t changeCount = 0;
    int16_t changesLost = 0;  // changes that did not fit
    std::array<Change, kResultChanges> changes{};
    EndState end = EndState::None;  // the end this command reached, if any
    bool repeat = false;            // the automatic magnet runs again a second later

    bool ok() const { return refusal == Refusal::None; }
    void add(const Change& c) {
        if (changeCount < kResultChanges) {
            changes[static_cast<size_t>(changeCount++)] = c;
        } else {
            ++changesLost;
        }
    }
};

inline constexpr uint32_t kAllSpecials = ~0u;

// How a model is set up.
struct SetupOptions {
    int level = 1;
    uint32_t seed = 1;  // the deal's seed (GameRandom::StartDeal on the level screen)
    // Level 1's tutorial order (tiles 9 down to 1 clear three triples).
    bool firstLevelTutorial = false;
    // The entrance: tiles start in their flight and nothing is free until every tile has landed
    // and the first pass is due. Levels 1 and 12 have none.
    bool flyIn = true;
    // The level's special tiles to set up: a bit per kind (Bit(SpecialKind)), all by default.
    uint32_t specials = kAllSpecials;
};

// The model's own random stream: small, seeded, copied with the model.
class DealStream {
  public:
    explicit DealStream(uint64_t seed = 1) : s_(seed * 2 + 1) {}
    uint32_t next() {
        // PCG-XSH-RR 64/32.
        const uint64_t old = s_;
        s_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const uint32_t x = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t r = static_cast<uint32_t>(old >> 59u);
        return (x >> r) | (x << ((32u - r) & 31u));
    }
    // Uniform in [lo, hi].
    int range(int lo, int hi) {
        const uint32_t span = static_cast<uint32_t>(hi - lo) + 1u;
        return lo + static_cast<int>(next() % span);
    }

  private:
    uint64_t s_;
};

class Special;

enum class SpecialKind : uint8_t {
    Glue,
    Key,
    Curtain,
    Cover,  // ice and gift
    Grass,
    Chain,
    Maker,
    Bomb,
    Fog,
    RedBug,
    Sheep,  // and its wool
    Mystery,
    Count,
};
inline constexpr int kSpecialKinds = static_cast<int>(SpecialKind::Count);

inline constexpr uint32_t Bit(SpecialKind k) {
    return 1u << static_cast<unsigned>(k);
}

class BoardModel {
  public:
    // The level's tiles, layout, deal and specials.
    void Setup(const SetupOptions& options);
    // A board laid out by hand (tests, tools): tile k at homes[k-1] with kinds[k-1], no specials,
    // no entrance.
    void SetupPlain(int level, const Point* homes, const int* kinds, int count);

    // A board laid out by hand over the one set up: tile k (1..count) as tiles[k-1] says (a tile
    // in the rack stays there when it is not put on the board); the entrance over. The specials
    // named in the tiles' states act from now on.
    void LayOutByHand(const HandTile* tiles, int count);

    // --- the entrance ---------------------------------------------------------------------
    // A tile of the entrance has landed.
    void Landed(int tile);
    // The first free-tile pass is due; it runs once no tile is still flying in.
    void FirstPassDue();
    // Both, for every tile: the board as it stands once the entrance is over.
    void SettleEntrance();
    // The level start step: probes onto the tiles (and the creatures' first jumps).
    MoveResult LevelStart();
    bool freeRuleOn() const { return freeRuleOn_; }

    // --- a board laid out by hand (tools, fixtures) ----------------------------------------
    // A tile on the board lifted off its point (it covers nothing until it is put back).
    void SetAside(int k, bool aside);
    // A tile given another kind by hand.
    void SetKind(int k, int kind);

    // --- commands -------------------------------------------------------------------------
    // Settled: the close-up with its triples, the win test and the after-flight reactions run
    // within the command. Staged: the command only places; the view runs CloseUp, CheckWin and
    // AfterFlight at the times its animations give them (a tap in the 0.2 s between a triple's
    // removal and the next close-up then meets the rack with its gap, as on the screen).
    enum class Timing : uint8_t { Settled, Staged };

    // A tap on `tile`: a single tile goes into the rack, a glued tile takes its partner with
    // it, a tile with a key gives up only its key.
    MoveResult Take(int tile, Timing timing = Timing::Settled);
    // Returns up to n tiles from the end of the rack to their home points. `costs` tells the
    // result whether a booster was spent (the view pays).
    MoveResult Undo(int n, bool costs = true);
    // The kinds of the tiles on the board, permuted.
    MoveResult Shuffle();
    // The magnet booster: completes a kind of the rack from the board.
    MoveResult Magnet(Timing timing = Timing::Settled);
    // The automatic magnet after a continue (spends nothing, no empty-rack pull).
    MoveResult AutoMagnet(Timing timing = Timing::Settled);
    // The wild card: completes an adjacent pair of the rack.
    MoveResult WildCard(Timing timing = Timing::Settled);
    // Opens the eighth slot.
    MoveResult OpenExtraSlot();
    // Play on after a loss: the latch clears and up to three tiles leave the rack (the view
    // follows with Shuffle and AutoMagnet at their times).
    MoveResult Continue();
    // The frozen board: latches the loss when tiles remain on the board and no tap can take
    // any of them; refused (NotFrozen) otherwise. The view asks once nothing moves.
    MoveResult Freeze();
    // Places a tile into the rack as the level start step's tutorial does.
    MoveResult ScriptPlace(int tile, Timing timing = Timing::Settled);

    // The staged steps. CloseUp packs the rack, removes one triple and runs the loss test; it
    // returns a result whose tripleCount says whether another close-up is due (0.2 s later).
    MoveResult CloseUp();
    // The win test: every tile is in the rack or cleared.
    MoveResult CheckWin();
    // What follows one placement's flight: the creatures jump, the mystery boxes open.
    MoveResult AfterFlight();

    // --- what the view, the tools and the tests read --------------------------------------
    int level() const { return level_; }
    int tileCount() const { return n_; }
    const Tile& tile(int k) const { return tiles_[Index(k)]; }
    int kindOf(int k) const { return tiles_[Index(k)].kind; }
    TileState stateOf(int k) const { return tiles_[Index(k)].state; }
    bool isFree(int k) const { return freeRuleOn_ && tiles_[Index(k)].coveredBy == 0; }
    // The tap test of a single tile / of a glued tile (Take's own tests).
    bool isTakeable(int k) const;
    bool isGluedTakeable(int k) const;
    // The partner a tap on a glued tile takes with it; 0 if none.
    int takeableGluePartner(int k) const;
    // Some tap takes a tile or collects a key.
    bool CanTakeAny() const;
    // Tiles remain on the board, the free-tile rule is on, and no tap takes any of them.
    bool Frozen() const;
    // Tiles of the entrance still in their flight.
    int flyingCount() const { return flying_; }
    int rackKind(int slot) const { return rackKinds_[Slot(slot)]; }
    int rackTile(int slot) const { return rackTiles_[Slot(slot)]; }
    int rackCapacity() const { return extraSlot_ ? 8 : 7; }
    int rackCount() const;
    bool extraSlotOpen() const { return extraSlot_; }
    EndState end() const { return end_; }
    bool wildCardOffered() const { return wildCardLevel_ && !wildCardUsed_; }
    // The wild card button's state (a pair stands in the rack).
    bool wildCardUsable() const;
    int keysInJar() const { return keyStart_ + keysCollected_; }
    int tileOrder(int k) const { return tileOrder_[static_cast<size_t>(k)]; }
    int kindPermutation(int j) const { return kindPerm_[static_cast<size_t>(j)]; }
    int doneCount() const;
    // Moves made, and the last few of them (most recent first, i = 0).
    int moveCount() const { return moves_; }
    int historySize() const { return moves_ < kHistory ? moves_ : kHistory; }
    const MoveResult& history(int i) const;
    uint32_t specialsPresent() const { return present_; }
    // Declares a special on a tile of a board laid out by hand.
    void markSpecial(SpecialKind kind, int tile);

    // --- a special's starting state ---------------------------------------------------------
    // The one place it is written: by the level's set-up (each special's Setup) and by the
    // level screen's set-up operations, which fixtures and tools also call by hand. A tile that
    // already holds the special keeps it as it is; false for a tile the board lacks.
    //   Cover: value 1 a gift, else ice (3 hits); Grass: 2 moves; Chain; Key; Mystery (closed);
    //   Curtain: value is the data's state (1 shut for one placement, 2 for two);
    //   Fog: value 1 light, else thick; Bomb: value is its moves.
    bool SetUpSpecial(SpecialKind kind, int tile, int value = 0);
    // A glued pair: `a` is its left tile (its glue icon stands at its right edge).
    bool SetUpGlue(int a, int b, int pair);
    // A waiting tile of a tile-maker stack: onto the anchor's point, under its badge.
    bool SetUpMakerTile(int tile, int anchor, int badgeTag, int count);
    // A tile laid out by hand: it keeps its glue and loses every other special.
    void PlainByHand(int k);
    // The bomb on `k` has had its introduction.
    void IntroduceBomb(int k);

    // The tiles a special was set up on, lowest number first (all tiles once more than a list
    // holds). The specials' reactions walk these instead of the whole board.
    template <class F>
    void ForTilesOf(SpecialKind kind, F&& f) const {
        const size_t i = static_cast<size_t>(kind);
        if (spCount_[i] == kListFull) {
            for (int k = 1; k <= n_; ++k) f(k);
            return;
        }
        for (int j = 0; j < spCount_[i]; ++j) f(int(spTiles_[i][static_cast<size_t>(j)]));
    }
    // The same, highest number first; f returns true to stop.
    template <class F>
    void ForTilesOfDown(SpecialKind kind, F&& f) const {
        const size_t i = static_cast<size_t>(kind);
        if (spCount_[i] == kListFull) {
            for (int k = n_; k >= 1; --k) {
                if (f(k)) return;
            }
            return;
        }
        for (int j = spCount_[i] - 1; j >= 0; --j) {
            if (f(int(spTiles_[i][static_cast<size_t>(j)]))) return;
        }
    }
    void AddSpecialTile(SpecialKind kind, int tile);

    // --- read by the specials, the view and the tools -------------------------------------
    // Tile u is a neighbour of z through z's probe A (sideways) or probe B (up and down).
    bool NeighbourA(int z, int u) const;
    bool NeighbourB(int z, int u) const;
    // Moves a tile's home (a maker release, or a board laid out by hand) and brings the cover
    // counts up to date.
    void MoveHome(int k, Point to);
    // The deal's stream (a tool reseeds its trial boards through it).
    DealStream& stream() { return stream_; }
    const DealStream& stream() const { return stream_; }
    int redBugCount() const { return redBugs_; }
    bool sheepActive() const { return sheepActive_; }
    int sheepLandings() const { return sheepLandings_; }
    int sheepLandingsSoFar() const { return sheepLandings_; }
    int sheepPrevious() const { return sheepPrevious_; }
    int creatureTile() const { return creatureTile_; }
    const std::array<int16_t, 2>& bugTiles() const { return bugTiles_; }
    // The fog list: the fogged tiles in the order they were last fogged, one entry per tile
    // (a tile fogged again moves to the end), so it never holds more than the board's tiles.
    void AppendFog(int k);
    int fogCount() const { return fogCount_; }
    int fogEntry(int i) const { return fogList_[static_cast<size_t>(i)]; }
    void setWildCardLevel() { wildCardLevel_ = true; }
    void setCreatures(int redBugs, bool sheep) {
        redBugs_ = redBugs;
        sheepActive_ = sheep;
    }
    bool RackHoldsPair(int kind) const;

    static constexpr int kHistory = 16;

  private:
    // The specials change what they hold through these (Special's helpers hand them on).
    friend class Special;
    Tile& tileRef(int k) { return tiles_[Index(k)]; }
    void SetDimmed(int k, bool dimmed, MoveResult& r);
    int& sheepLandingsRef() { return sheepLandings_; }
    int& sheepPreviousRef() { return sheepPrevious_; }
    int& creatureTileRef() { return creatureTile_; }
    std::array<int16_t, 2>& bugTilesRef() { return bugTiles_; }
    void CollectKey(int k, MoveResult& r);
    // Bombs: the failure latch (set by the countdown at 0).
    void BombExploded(MoveResult& r);
    void setKeyStart(int n) { keyStart_ = n; }

    // Entry k of the tile arrays for a tile number of this board; entry s of the rack lists.
    size_t Index(int k) const {
        TILECOVE_ASSERT(k >= 1 && k <= n_, "a tile number of the board");
        return static_cast<size_t>(k);
    }
    static size_t Slot(int s) {
        TILECOVE_ASSERT(s >= 0 && s < kModelRackEntries, "an entry of the rack lists");
        return static_cast<size_t>(s);
    }
    // The one way a tile's state changes in play, along the moves the rules allow: the entrance
    // lands it, a placement takes it into the rack, a triple clears it, an undo brings it back.
    void SetState(int k, TileState to);
    void ResetAll(int level, int count);
    void BuildCovers();
    void CoverAdd(int upper);     // upper came onto the board
    void CoverRemove(int upper);  // upper left the board
    bool CanPlace(int k) const;
    // Places tile k (TileGoPosition): slot choice, reactions, rack lists, fog. Returns the slot
    // or 0 when there was no room.
    int Place(int k, Cause cause, bool countBombs, MoveResult& r);
    // One close-up (pack, one triple, the loss test); true when it removed a triple.
    bool CloseUpOnce(MoveResult& r);
    void WinTest(MoveResult& r);
    void AfterFlightInto(MoveResult& r);
    // A settled command's close-ups, win test and after-flight reactions.
    void Settle(MoveResult& r, Timing timing);
    void Latch(EndState e, MoveResult& r);
    bool UndoStep(MoveResult& r);
    // The magnet's pulls of count candidates of the kind in rack slot `slot`.
    void Pull(int count, int anchor, int slot, Cause cause, MoveResult& r);
    void PullTile(int k, Cause cause, MoveResult& r);
    int CandidateCount(int kind, int anchor) const;
    // A command's opening: the result with its cause, refused when the level has ended (and,
    // for the boosters, while tiles fly in). Commands check here before they change anything.
    MoveResult Opening(Cause cause, bool waitsForEntrance = false) const;
    // The first rack slot up to `last` the board can make up to three, or 0; `need` is how
    // many tiles that takes.
    int CompletableSlot(int last, int& need) const;
    // The rack closed up onto its first slots, keeping the order (the close-up's packing).
    void PackRack();
    // The empty-rack pull of the magnet: three tiles of the kind of the highest board tile
    // without a maker badge.
    void EmptyRackPull(Cause cause, MoveResult& r);
    int EmptySlots() const;
    void Record(MoveResult& r);
    void DealOwn(bool tutorial);
    void ApplyGroups();

    int level_ = 1;
    int n_ = 0;
    bool freeRuleOn_ = false;
    bool firstPassDue_ = false;
    int flying_ = 0;
    bool extraSlot_ = false;
    EndState end_ = EndState::None;
    bool bombFailure_ = false;
    bool frozenContinue_ = false;  // the last continue came after a frozen board
    bool wildCardLevel_ = false;
    bool wildCardUsed_ = false;
    int keyStart_ = 0;
    int keysCollected_ = 0;
    int redBugs_ = 0;
    bool sheepActive_ = false;
    int sheepLandings_ = 0;
    int sheepPrevious_ = 0;
    int creatureTile_ = 0;
    std::array<int16_t, 2> bugTiles_{};
    uint32_t present_ = 0;  // bit per special kind on this level
    // The present specials, as indices into Specials(), in its order.
    std::array<uint8_t, kSpecialKinds> active_{};
    int activeCount_ = 0;
    void RefreshActive();
    bool Covering(int k) const {
        const Tile& t = tiles_[static_cast<size_t>(k)];
        return IsOnBoard(t.state) && !t.aside;
    }
    static constexpr int kListTiles = 48;
    static constexpr uint8_t kListFull = 255;
    std::array<std::array<int16_t, kListTiles>, kSpecialKinds> spTiles_{};
    std::array<uint8_t, kSpecialKinds> spCount_{};
    int done_ = 0;  // tiles in the rack or cleared
    int moves_ = 0;
    int searchLimit_ = 7;  // the last placement's: bounds the close-up
    DealStream stream_;

    std::array<Tile, kModelMaxTiles + 1> tiles_{};  // entry k: tile k
    // Bit b of covers_[a]: tile a, on the board, covers tile b (b < a).
    std::array<std::array<uint64_t, (kModelMaxTiles + 64) / 64>, kModelMaxTiles + 1> covers_{};
    std::array<int, kModelRackEntries> rackKinds_{};
    std::array<int, kModelRackEntries> rackTiles_{};
    std::array<int16_t, kModelMaxTiles + 1> tileOrder_{};
    std::array<int8_t, kKindCount + 1> kindPerm_{};
    std::array<int16_t, kModelMaxTiles> fogList_{};
    int fogCount_ = 0;
    std::array<MoveResult, kHistory> history_{};
};

}  // namespace board
