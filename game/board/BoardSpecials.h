// The special tiles as small classes: each has its set-up from the level's data, its test of what
// keeps a tile from a tap, and its reactions to a placement. They run from one declared, ordered
// list (Specials()): the set-up in that order, and every placement's reactions in that order.
#pragma once

#include <array>
#include <cstdint>

#include "game/board/BoardModel.h"

struct LevelSpecials;

namespace board {

// What a placement's reactions know about it.
struct PlaceContext {
    int tile = 0;
    int slot = 0;
    Cause cause = Cause::Tap;
    bool magnet = false;      // the magnet's and the wild card's variants of grass and chains
    bool countBombs = false;  // a tap's placement counts the bombs down
    bool bombFirst = false;   // same-kind into slot 2: the countdown comes before the maker
};

class Special {
  public:
    virtual ~Special() = default;
    virtual SpecialKind kind() const = 0;
    // Set-up from the level's data; returns whether the level has this special.
    virtual bool Setup(BoardModel&, const LevelSpecials&, MoveResult&) const { return false; }
    // Whether the special keeps `tile` from a tap (`glued`: the glued tile's tap test, which
    // skips the cover, grass, chain and badge).
    virtual bool Blocks(const BoardModel&, int, bool) const { return false; }
    // The reactions of a placement: before the tile changes state, and once the rack lists
    // hold it.
    virtual void BeforePlace(BoardModel&, const PlaceContext&, MoveResult&) const {}
    virtual void AfterPlace(BoardModel&, const PlaceContext&, MoveResult&) const {}
    // After the placed tile's flight (the creatures' jumps, the mystery boxes).
    virtual void AfterFlight(BoardModel&, MoveResult&) const {}
    // A triple left the rack.
    virtual void OnTriple(BoardModel&, MoveResult&) const {}
    // The level start step, after the entrance.
    virtual void OnLevelStart(BoardModel&, MoveResult&) const {}
    // The tile leaves the board for the rack: what of the special goes with it.
    virtual void OnLeave(BoardModel&, int, MoveResult&) const {}
    // An undo or a continue put the tile back on the board.
    virtual void OnReturn(BoardModel&, int) const {}

  protected:
    // What the specials may change in the model, and only they.
    static Tile& TileOf(BoardModel& m, int k) { return m.tileRef(k); }
    static void SetDimmed(BoardModel& m, int k, bool dimmed, MoveResult& r) {
        m.SetDimmed(k, dimmed, r);
    }
    static int& SheepLandings(BoardModel& m) { return m.sheepLandingsRef(); }
    static int& SheepPrevious(BoardModel& m) { return m.sheepPreviousRef(); }
    static int& CreatureTile(BoardModel& m) { return m.creatureTileRef(); }
    static std::array<int16_t, 2>& BugTiles(BoardModel& m) { return m.bugTilesRef(); }
    static void CollectKey(BoardModel& m, int k, MoveResult& r) { m.CollectKey(k, r); }
    static void BombExploded(BoardModel& m, MoveResult& r) { m.BombExploded(r); }
    static void SetKeyStart(BoardModel& m, int n) { m.setKeyStart(n); }
};

// The specials in the order their set-ups and reactions run.
const std::array<const Special*, static_cast<size_t>(SpecialKind::Count)>& Specials();

}  // namespace board
