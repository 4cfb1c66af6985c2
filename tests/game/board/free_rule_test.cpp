// The free-tile rule: an upper tile covers a lower one when the lower tile's centre lies inside
// the upper tile's box grown by one unit with rounded corners; a "Done" or moving upper tile
// covers nothing, and only higher numbers cover lower ones.
#include <random>

#include "engine/action/Actions.h"
#include "game/board/BoardRules.h"
#include "game/levels/LevelData.h"
#include "tests/game/board/board_test_support.h"

using board_test::BoardTest;

namespace {

// The plain geometry, on a box of half-size (39, 36) centred at the origin.
TEST(CircleMeetsBoxTest, EdgesCornersAndFarPoints) {
    const eng::Rect box{-39, -36, 78, 72};
    struct Case {
        eng::Vec2 centre;
        bool meets;
    };
    for (const Case& c : {
             Case{{0, 0}, true},             // same point
             Case{{39 + 1.0f, 0}, true},     // exactly one unit beyond the right edge
             Case{{39 + 1.01f, 0}, false},   // just beyond it
             Case{{-40.f, 10}, true},        // left edge, off-centre
             Case{{0, 36 + 1.0f}, true},     // top edge
             Case{{0, -37.01f}, false},      // bottom edge, beyond
             Case{{39.7f, 36.7f}, true},     // rounded corner: 0.49 + 0.49 <= 1
             Case{{39.75f, 36.75f}, false},  // corner: 0.5625 + 0.5625 > 1
             Case{{40.f, 37.f}, false},      // the square corner of the grown box is outside
             Case{{39.f, 36.f}, true},       // the box corner itself
         }) {
        EXPECT_EQ(board::CircleMeetsBox(c.centre, box, 1.f), c.meets)
            << c.centre.x << ", " << c.centre.y;
    }
}

class FreeRuleTest : public BoardTest {
  protected:
    // Two tiles of the board, the rest moved away; `upper` has the higher number.
    void TwoTiles() {
        board_test::MarkAidsShown();
        ASSERT_TRUE(OpenSettled(3));
        const std::vector<int> tiles = LayOut({1, 2});
        upper = tiles[0];
        lower = tiles[1];
        ASSERT_GT(upper, lower);
        w = board->tileSprite(upper)->getContentSize().width * 0.5f;
        h = board->tileSprite(upper)->getContentSize().height * 0.5f;
        Move(lower, {0, 0});
    }
    bool LowerFreeWithUpperAt(eng::Vec2 p) {
        Move(upper, p);
        return board->isFree(lower);
    }
    // The upper tile lifted off its point by hand (as a tile in an animation of its own).
    void Lift(bool lifted) {
        std::vector<board::HandTile> hand = board->HandLayout();
        hand[size_t(upper - 1)].aside = lifted;
        board->LayOutByHand(hand);
    }
    int upper = 0, lower = 0;
    float w = 0, h = 0;
};

TEST_F(FreeRuleTest, DistanceFromTheUpperTilesBox) {
    TwoTiles();
    struct Case {
        const char* what;
        eng::Vec2 upperAt;
        bool lowerFree;
    };
    for (const Case& c : {
             Case{"on the same point", {0, 0}, false},
             Case{"edge 1.0 unit from the centre", {w + 1.0f, 0}, false},
             Case{"edge 1.01 units from the centre", {w + 1.01f, 0}, true},
             Case{"edge 1.0 unit below", {0, -(h + 1.0f)}, false},
             Case{"edge 1.01 units above", {0, h + 1.01f}, true},
             Case{"rounded corner inside", {w + 0.7f, h + 0.7f}, false},
             Case{"rounded corner outside", {-(w + 0.75f), h + 0.75f}, true},
             Case{"half a tile across", {w, h}, false},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LowerFreeWithUpperAt(c.upperAt), c.lowerFree);
        EXPECT_TRUE(board->isFree(upper)) << "nothing lies above the upper tile";
    }
}

TEST_F(FreeRuleTest, OnlyHigherNumbersCover) {
    TwoTiles();
    // The upper tile's centre inside the lower tile's box: the lower number covers nothing.
    Move(upper, {w * 0.5f, 0});
    EXPECT_FALSE(board->isFree(lower));
    EXPECT_TRUE(board->isFree(upper));
}

TEST_F(FreeRuleTest, ADoneOrMovingUpperTileCoversNothing) {
    TwoTiles();
    ASSERT_FALSE(LowerFreeWithUpperAt({0, 0}));
    // Moving (lifted off its point).
    Lift(true);
    EXPECT_TRUE(board->isFree(lower));
    Lift(false);
    EXPECT_FALSE(board->isFree(lower));
    // "Done": taken into the rack.
    TapTile(upper);
    ASSERT_EQ(board->tileSprite(upper)->getName(), kDone);
    EXPECT_TRUE(board->isFree(lower));
    // "UnSet" is on the board like the empty name: the undo brings it back.
    Inventory::store(Inventory::TotalUndo, 3);
    WaitForInput();
    d().advance(0.5);
    d().tap(board->boardNode()->convertToWorldSpace(board->undoButton()->getPosition()));
    ASSERT_EQ(board->tileSprite(upper)->getName(), kUnSet);
    EXPECT_FALSE(board->isFree(lower));
}

TEST_F(FreeRuleTest, ACoveredTileCannotBeTappedAndItsCoverCan) {
    TwoTiles();
    ASSERT_FALSE(LowerFreeWithUpperAt({w + 1.0f, 0}));
    // A tap on the lower tile's left half, away from the upper tile: nothing happens.
    d().tap(board->boardNode()->convertToWorldSpace({-w * 0.5f, 0}));
    EXPECT_EQ(board->tileSprite(lower)->getName(), "");
    EXPECT_EQ(board->rackKind(1), 0);
    // Taking the upper tile frees the lower one at once.
    TapTile(upper);
    EXPECT_EQ(board->tileSprite(upper)->getName(), kDone);
    EXPECT_TRUE(board->isFree(lower));
    WaitForInput();
    d().tap(board->boardNode()->convertToWorldSpace({-w * 0.5f, 0}));
    EXPECT_EQ(board->tileSprite(lower)->getName(), kDone);
}

TEST_F(FreeRuleTest, EveryHigherTileIsTestedAgainstEveryLowerTile) {
    // A stack of three on one point: only the top is free; taking it frees the next.
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(3));
    const std::vector<int> tiles = LayOut({1, 2, 3});
    for (int k : tiles) Move(k, {0, 0});
    EXPECT_TRUE(board->isFree(tiles[0]));
    EXPECT_FALSE(board->isFree(tiles[1]));
    EXPECT_FALSE(board->isFree(tiles[2]));
    TapTile(tiles[0]);
    EXPECT_TRUE(board->isFree(tiles[1]));
    EXPECT_FALSE(board->isFree(tiles[2]));
}

}  // namespace

namespace {

class FreeRuleEquivalenceTest : public BoardTest {};

// The rule as the plain double loop over every pair, for comparison (a tile in the rack or
// lifted off its point covers nothing).
std::vector<bool> PlainRule(Tile_PlayArea* b, const std::vector<board::HandTile>& hand) {
    const int n = b->tileCount();
    std::vector<bool> blocked(size_t(n + 1), false);
    for (int a = n; a >= 2; --a) {
        eng::Sprite* upper = b->tileSprite(a);
        const board::HandTile& h = hand[size_t(a - 1)];
        if (!h.onBoard || h.aside) continue;
        for (int low = a - 1; low >= 1; --low) {
            if (board::CircleMeetsBox(b->tileSprite(low)->getPosition(), upper->getBoundingBox())) {
                blocked[size_t(low)] = true;
            }
        }
    }
    return blocked;
}

TEST_F(FreeRuleEquivalenceTest, CrowdedRandomBoardsMatchThePlainDoubleLoop) {
    board_test::MarkAidsShown();
    int largest = 1;
    for (int level = 1; level <= 300; ++level) {
        if (LevelTileCount(level) > LevelTileCount(largest)) largest = level;
    }
    ASSERT_TRUE(OpenSettled(largest));
    std::mt19937 gen(3);
    const float w = board->tileSprite(1)->getContentSize().width;
    for (int round = 0; round < 40; ++round) {
        std::vector<board::HandTile> hand = board->HandLayout();
        for (int k = 1; k <= board->tileCount(); ++k) {
            board::HandTile& h = hand[size_t(k - 1)];
            // Many exact edge distances: whole and half units on a tight grid.
            h.at = {float(int(gen() % 60)) * (w / 12.f + 0.5f) - 300.f,
                    float(int(gen() % 40)) * 6.5f - 130.f};
            h.onBoard = gen() % 10 != 0;
            h.aside = gen() % 15 == 0;
        }
        board->LayOutByHand(hand);
        const std::vector<bool> plain = PlainRule(board, hand);
        for (int k = 1; k <= board->tileCount(); ++k) {
            ASSERT_EQ(!board->isFree(k), plain[size_t(k)]) << "round " << round << " tile " << k;
        }
    }
}

}  // namespace
