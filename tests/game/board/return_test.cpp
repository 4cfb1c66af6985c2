// A tile that an undo or a continue returns to the board covers the tiles beneath it from the
// moment it is back in the model, all through its flight home and its landing: a probe tapping
// the covered tile on every frame takes nothing. A tile returns to the point it left from.
#include "game/outcome/Level_Failed.h"
#include "tests/game/board/board_test_support.h"

using board_test::BoardTest;

namespace {

class ReturnTest : public BoardTest {
  protected:
    // A pile of two on one point (`top` over `under`) and free tiles of other kinds; `top`
    // goes into the rack first.
    void Pile(const std::vector<int>& kinds) {
        board_test::MarkAidsShown();
        ASSERT_TRUE(OpenSettled(3));
        tiles = LayOut(kinds);
        top = tiles[0];
        under = tiles[1];
        ASSERT_GT(top, under);
        MoveOnto(under, top);
        ASSERT_FALSE(board->isFree(under));
        TapTile(top);
        ASSERT_EQ(board->tileSprite(top)->getName(), kDone);
        ASSERT_TRUE(board->isTakeable(under));
        WaitForInput();
        d().advance(0.5);
    }

    // Taps the pile's point on every frame for `seconds`, as a probe does: while the returned
    // tile is on the board the tile beneath it is never taken (tiles are tried in number order,
    // the covered one first). True when it was not; a tap may take the returned tile itself.
    bool UnderStaysCovered(double seconds) {
        const double end = d().now() + seconds;
        while (d().now() < end) {
            if (board->tileSprite(top)->getName() == kDone) return true;
            if (board->isTakeable(under)) return false;
            d().tap(board->boardNode()->convertToWorldSpace(home));
            if (board->tileSprite(under)->getName() == kDone) return false;
            d().step();
        }
        return true;
    }

    std::vector<int> tiles;
    int top = 0, under = 0;
    eng::Vec2 home;
};

TEST_F(ReturnTest, AnUndoneTileCoversAtOnceAndLandsWhereItLeftFrom) {
    Pile({1, 2, 3});
    home = board->tileSprite(under)->getPosition();
    board->CallUndoMethod(1);
    EXPECT_EQ(board->tileSprite(top)->getName(), kUnSet);
    EXPECT_FALSE(board->isFree(under)) << "the returned tile covers before it lands";
    d().advance(0.6);
    EXPECT_EQ(board->tileSprite(top)->getPosition(), home) << "back on the point it left from";
    EXPECT_TRUE(board->parts(under).black->isVisible());
    // Input comes back 1.0 s after the undo: the probe's taps take the returned tile, not the
    // one beneath it.
    EXPECT_TRUE(UnderStaysCovered(1.0));
    EXPECT_EQ(board->tileSprite(top)->getName(), kDone);
    EXPECT_EQ(board->tileSprite(under)->getName(), "");
    EXPECT_TRUE(board->isTakeable(under));
}

TEST_F(ReturnTest, ATileTheContinueReturnsCoversAtOnce) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(3));
    // Seven kinds; the sixth tile is a pile's top, the seventh lies under it.
    tiles = LayOut({1, 2, 3, 4, 5, 6, 7, 8});
    // No third tile of a rack kind anywhere: the automatic magnet takes nothing.
    OthersTakeKind(tiles);
    top = tiles[5];
    under = tiles[6];
    MoveOnto(under, top);
    home = board->tileSprite(under)->getPosition();
    ASSERT_FALSE(board->isFree(under));
    // Five tiles, the pile's top, and an eighth kind fill the rack: the level is lost.
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 7u}) {
        WaitForInput();
        TapTile(tiles[i]);
        ASSERT_EQ(board->tileSprite(tiles[i])->getName(), kDone) << i;
    }
    ASSERT_TRUE(board->isFree(under));
    Level_Failed* lost = nullptr;
    for (double t = 0; t < 6 && !lost; t += 1.0 / 60) {
        d().step();
        for (eng::Node* n : board->getChildren()) {
            if (auto* p = dynamic_cast<Level_Failed*>(n)) lost = p;
        }
    }
    ASSERT_NE(lost, nullptr);
    // The continue returns the last three tiles, the pile's top among them.
    board->AfterWatchVideo();
    lost->removeFromParent();
    EXPECT_EQ(board->tileSprite(top)->getName(), kUnSet);
    EXPECT_FALSE(board->isFree(under)) << "the returned tile covers before it lands";
    d().advance(0.6);
    EXPECT_EQ(board->tileSprite(top)->getPosition(), home) << "back on the point it left from";
    EXPECT_TRUE(UnderStaysCovered(3.5)) << "through the landing, the shuffle and the magnet";
    EXPECT_EQ(board->tileSprite(under)->getName(), "");
}

}  // namespace
