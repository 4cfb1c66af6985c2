// Shared set-up of the mini-game tests: the game fixture, a board opened the way the area opens
// it, and a player's hand that finds where a tile can be tapped (the top-most pickable tile under
// the finger, by bounding box and drawn pixels, exactly as the board picks) and plays pairs.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Settings.h"
#include "game/frame/PersistedKeys.h"
#include "game/minigame/MiniGame_PlayArea.h"
#include "game/minigame/PixelCollision2.h"
#include "tests/game/game_test_support.h"

namespace minigame_test {

class MiniGameTest : public game_test::GameTest {
  protected:
    MiniGameTest() { areaTutorialDone = true; }
    void SetUp() override {
        Launch({});
        GameGlobals::SelectedLevelScreen = 1;
        // Most tests play after the first board's tutorial.
        Persist::WriteBool(Keys::FirstTimeIndiMGZQ, true);
        eng::SettingsStore::instance().clearLog();
    }

    // Opens a board for the stored stage and waits `settle` seconds.
    MiniGame_PlayArea* OpenBoard(double settle = 0.0) {
        d().run(MiniGame_PlayArea::createScene());
        opened_ = d().now();
        if (settle > 0) d().advance(settle);
        return Board();
    }
    // Opens a board and waits until every tile has landed.
    MiniGame_PlayArea* OpenLandedBoard() {
        MiniGame_PlayArea* board = OpenBoard();
        AdvanceTo(board->flyInDelay() + 0.6);
        return board;
    }
    MiniGame_PlayArea* Board() const { return driver->findOf<MiniGame_PlayArea>(); }

    // Steps until `t` seconds after the board opened.
    void AdvanceTo(double t) {
        const double left = opened_ + t - d().now();
        if (left > 0) d().advance(left);
    }

    // Whether the board would pick tile k at play-node point p, were it the first it tested.
    static bool Takes(const MiniGame_PlayArea* board, int k, eng::Vec2 p) {
        const eng::Sprite* box = board->tileBox(k);
        return box->getBoundingBox().containsPoint(p) && box->isVisible() &&
               box->getName() != "Done" &&
               PixelCollision2::getInstance()->collidesWithPoint(box, p);
    }
    // The tile the board picks at p (the top-most that takes it), treating `ignored` as gone;
    // 0 for none.
    static int TopAt(const MiniGame_PlayArea* board, eng::Vec2 p, int ignored = 0) {
        for (int k = board->tileCount(); k >= 1; --k)
            if (k != ignored && Takes(board, k, p)) return k;
        return 0;
    }
    // A play-node point where a tap picks tile k, as near its centre as there is one.
    static std::optional<eng::Vec2> ExposedPoint(const MiniGame_PlayArea* board, int k,
                                                 int ignored = 0) {
        const eng::Sprite* box = board->tileBox(k);
        const eng::Rect bb = box->getBoundingBox();
        const eng::Vec2 centre{bb.midX(), bb.midY()};
        std::optional<eng::Vec2> best;
        float bestD = 1e9f;
        for (float y = bb.minY() + 2; y <= bb.maxY() - 2; y += 3) {
            for (float x = bb.minX() + 2; x <= bb.maxX() - 2; x += 3) {
                const eng::Vec2 p{x, y};
                const float dist = p.distance(centre);
                if (dist >= bestD || TopAt(board, p, ignored) != k) continue;
                // Not on an edge: the neighbours pick it too.
                if (TopAt(board, {x + 1, y}, ignored) != k ||
                    TopAt(board, {x - 1, y}, ignored) != k ||
                    TopAt(board, {x, y + 1}, ignored) != k ||
                    TopAt(board, {x, y - 1}, ignored) != k)
                    continue;
                best = p;
                bestD = dist;
            }
        }
        return best;
    }
    // A tap at a point of the play node.
    void TapPlay(const MiniGame_PlayArea* board, eng::Vec2 p) {
        d().tap(board->playNode()->convertToWorldSpace(p));
    }
    // Taps tile k where it can be picked; false when it is nowhere exposed.
    bool TapTile(const MiniGame_PlayArea* board, int k) {
        auto p = ExposedPoint(board, k);
        if (!p) return false;
        TapPlay(board, *p);
        return true;
    }

    // Plays `count` pairs (all that are left when negative), top-most first, by taps. Returns the
    // pairs played.
    int PlayPairs(MiniGame_PlayArea* board, int count = -1) {
        int played = 0;
        while (count < 0 || played < count) {
            bool found = false;
            for (int k = board->tileCount(); k >= 1 && !found; --k) {
                if (matched_.count(k) || !ExposedPoint(board, k)) continue;
                for (int j = k - 1; j >= 1 && !found; --j) {
                    if (matched_.count(j) ||
                        board->tileBox(j)->getTag() != board->tileBox(k)->getTag())
                        continue;
                    if (!ExposedPoint(board, j, k)) continue;
                    EXPECT_TRUE(TapTile(board, k));
                    EXPECT_EQ(board->firstPick(), k);
                    EXPECT_TRUE(TapTile(board, j));
                    EXPECT_EQ(board->selectedCount(), 0) << "tiles " << k << " and " << j;
                    matched_.insert(k);
                    matched_.insert(j);
                    found = true;
                }
            }
            if (!found) break;
            ++played;
        }
        return played;
    }
    // A board's pairs are counted again from none (a new board).
    void ForgetPairs() { matched_.clear(); }

    static int Int(const char* key) { return Persist::ReadInt(key); }
    int WritesOf(const std::string& key) const {
        int n = 0;
        for (const auto& w : eng::SettingsStore::instance().writes())
            if (w.key == key) ++n;
        return n;
    }
    int Sounds(const std::string& name) {
        int n = 0;
        for (const auto& c : d().audioCalls())
            if (c.name == name) ++n;
        return n;
    }

    double opened_ = 0;
    std::set<int> matched_;
};

}  // namespace minigame_test
