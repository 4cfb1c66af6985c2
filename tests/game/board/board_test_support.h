// Shared set-up of the level screen tests: a headless driver on an installed game (first-run
// defaults written), a recording host, and helpers that open a level and tap its tiles where a
// player taps them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Settings.h"
#include "engine/testing/Driver.h"
#include "game/board/BoardAssets.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "tests/game/game_test_support.h"
#include "tests/support/TestHost.h"

namespace board_test {

// Every first-time aid marked as shown, so that a level plays as a plain board.
inline void MarkAidsShown() {
    for (const char* key : {Keys::Tile_PlayAreaFirstIndication, Keys::UndoUnLock,
                            Keys::ShuffleUnLock, Keys::HintUnLock, Keys::ThreeUndoUnLock}) {
        Persist::WriteBool(key, true);
    }
    for (int level : {13, 22, 32, 41, 66, 71, 81, 96, 111, 126, 141, 156, 171}) {
        Persist::WriteBool(Persist::Key(Keys::Tile_PlayAreaFirstIndication_d, level), true);
    }
}

class BoardTest : public game_test::GameTest {
  protected:
    // Opens level `level` as the area's play button does and returns the level screen.
    Tile_PlayArea* Open(int level) {
        GameGlobals::SelectedPlayArea = level;
        d().run(Tile_PlayArea::createScene());
        board = d().findOf<Tile_PlayArea>();
        return board;
    }

    // Opens a level and lets its entrance and input gating pass (tiles free, input on).
    Tile_PlayArea* OpenSettled(int level) {
        Open(level);
        if (!board) return nullptr;
        d().advance(board->entranceDelay() + 1.25);
        return board;
    }

    // Taps tile k's centre.
    void TapTile(int k) { d().tap(board->tileTapPoint(k)); }

    // Waits until input is back on (at most `limit` seconds).
    void WaitForInput(double limit = 5.0) {
        driver->stepUntil([this] { return driver->inputOn(); }, limit);
    }

    // The rack's kinds of slots 1..n.
    std::vector<int> RackKinds(int n = 10) const {
        std::vector<int> out;
        for (int s = 1; s <= n; ++s) out.push_back(board->rackKind(s));
        return out;
    }

    // Number of tiles named "Done".
    int DoneCount() const {
        int n = 0;
        for (int k = 1; k <= board->tileCount(); ++k) {
            if (board->tileSprite(k)->getName() == kDone) ++n;
        }
        return n;
    }

    // Free, untouched tiles on the board, lowest number first.
    std::vector<int> FreeTiles() const {
        std::vector<int> out;
        for (int k = 1; k <= board->tileCount(); ++k) {
            if (board->isTakeable(k)) out.push_back(k);
        }
        return out;
    }

    // Tile k of a hand layout far off the board, where it covers nothing, plain but for its glue.
    static void SendAway(board::HandTile& h, int k) {
        h.at = {4000.f + 100.f * float(k), 4000.f};
        const board::TileSpecials glue = h.sp;
        h.sp = {};
        h.sp.glue = glue.glue;
        h.sp.gluePair = glue.gluePair;
        h.sp.glueLeft = glue.glueLeft;
    }

    // A fixture board, laid out through the model in one call: the top tiles, one per entry of
    // `kinds`, side by side (all free) with those kinds; every other tile far off the board,
    // where it covers nothing. Every tile keeps its glue and no other special. Returns the
    // laid-out tile numbers in entry order.
    std::vector<int> LayOut(const std::vector<int>& kinds) {
        std::vector<int> tiles;
        const int n = board->tileCount();
        std::vector<board::HandTile> hand = board->HandLayout();
        for (int k = 1; k <= n; ++k) {
            SendAway(hand[size_t(k - 1)], k);
        }
        for (size_t i = 0; i < kinds.size(); ++i) {
            const int k = n - int(i);
            board::HandTile& h = hand[size_t(k - 1)];
            h.at = {-250.f + 100.f * float(i % 7), 200.f - 100.f * float(i / 7)};
            h.kind = kinds[i];
            tiles.push_back(k);
        }
        board->LayOutByHand(hand);
        return tiles;
    }

    // Every tile but `tiles` takes `kind` (one the fixture's rack never holds, so that no magnet
    // finds a third tile off the board). Before the first tap: the layout starts a fresh rack.
    void OthersTakeKind(const std::vector<int>& tiles, int kind = 23) {
        std::vector<board::HandTile> hand = board->HandLayout();
        for (int k = 1; k <= board->tileCount(); ++k) {
            if (std::find(tiles.begin(), tiles.end(), k) == tiles.end())
                hand[size_t(k - 1)].kind = kind;
        }
        board->LayOutByHand(hand);
    }

    // Every tile but `keep` far off the board, plain but for its glue (one model call).
    void SendOthersAway(const std::vector<int>& keep) {
        std::vector<board::HandTile> hand = board->HandLayout();
        for (int k = 1; k <= board->tileCount(); ++k) {
            if (std::find(keep.begin(), keep.end(), k) != keep.end()) continue;
            SendAway(hand[size_t(k - 1)], k);
        }
        board->LayOutByHand(hand);
    }

    // Tile k moved onto `to` by hand (the rest of the board, its rack too, stays).
    void Move(int k, eng::Vec2 to) { board->MoveByHand(k, to); }
    // Tile k onto the point tile `other` stands on.
    void MoveOnto(int k, int other) {
        const board::Point p = board->model().tile(other).home;
        Move(k, {p.x, p.y});
    }

    Tile_PlayArea* board = nullptr;
};

}  // namespace board_test
