// Taps into the rack: slot choice, insertion, re-alignment, triples, the close-up and the loss
// test, as a table of cases played by taps on a fixture board.
#include "game/outcome/Level_Failed.h"
#include "tests/game/board/board_test_support.h"

using board_test::BoardTest;

namespace {

struct RackCase {
    const char* name;
    std::vector<int> start;  // kinds tapped first, in order (each waits for input)
    bool extraSlot;
    std::vector<int> taps;       // kinds tapped next, each as soon as input allows
    std::vector<int> rackAfter;  // rack kinds once the clock has run out
    int triples;                 // tiles cleared by triples, / 3
    bool lost;
};

void PrintTo(const RackCase& c, std::ostream* os) {
    *os << c.name;
}

class RackTest : public BoardTest, public ::testing::WithParamInterface<RackCase> {};

// The first laid-out tile of `kind` not yet taken.
int TileOfKind(Tile_PlayArea* b, const std::vector<int>& tiles, int kind) {
    for (int k : tiles) {
        if (b->kindOf(k) == kind && b->tileSprite(k)->getName().empty()) return k;
    }
    return 0;
}

TEST_P(RackTest, TapsLeaveTheRackAsThePlayerSeesIt) {
    const RackCase& c = GetParam();
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(c.extraSlot ? 29 : 3));
    if (c.extraSlot) board->AfterWatchAdTile();
    std::vector<int> kinds = c.start;
    kinds.insert(kinds.end(), c.taps.begin(), c.taps.end());
    // Enough tiles of every kind for the case.
    const std::vector<int> tiles = LayOut(kinds);

    for (int kind : c.start) {
        WaitForInput();
        const int k = TileOfKind(board, tiles, kind);
        ASSERT_NE(k, 0);
        TapTile(k);
        ASSERT_EQ(board->tileSprite(k)->getName(), kDone);
    }
    WaitForInput();
    d().advance(0.5);  // the start rack has settled
    for (int kind : c.taps) {
        WaitForInput(2.0);
        const int k = TileOfKind(board, tiles, kind);
        ASSERT_NE(k, 0);
        TapTile(k);
    }
    d().advance(1.0);

    std::vector<int> rack = RackKinds(10);
    std::vector<int> expected = c.rackAfter;
    expected.resize(10, 0);
    EXPECT_EQ(rack, expected);
    // Each rack tile stands on its slot, "Done".
    for (int s = 1; s <= 10 && board->rackKind(s) != 0; ++s) {
        eng::Sprite* t = board->tileSprite(board->rackTile(s));
        EXPECT_EQ(t->getName(), kDone);
        if (!c.lost) {
            EXPECT_EQ(t->getPosition(), board->rackSlotPosition(s)) << "slot " << s;
        }
    }
    int cleared = 0;
    for (int k : tiles) cleared += board->tileSprite(k)->isVisible() ? 0 : 1;
    EXPECT_EQ(cleared, 3 * c.triples);

    d().advance(1.5 + 0.02 * board->tileCount());
    EXPECT_EQ(d().findOf<Level_Failed>() != nullptr, c.lost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RackTest,
    ::testing::Values(
        RackCase{"NewKindTakesFirstEmptySlot", {1, 2}, false, {3}, {1, 2, 3}, 0, false},
        RackCase{"SameKindGoesBesideItsKind", {1, 2}, false, {1}, {1, 1, 2}, 0, false},
        RackCase{"PairPlusOneClears", {1, 1, 2}, false, {1}, {2}, 1, false},
        RackCase{"PairInSlotsTwoAndThreeShiftsTheRest",
                 {2, 1, 1, 3, 4},
                 false,
                 {1},
                 {2, 3, 4},
                 1,
                 false},
        RackCase{
            "SixAndACompletingTapPlaysOn", {1, 1, 2, 2, 3, 3}, false, {3}, {1, 1, 2, 2}, 1, false},
        RackCase{
            "SixAndANewKindLoses", {1, 1, 2, 2, 3, 3}, false, {4}, {1, 1, 2, 2, 3, 3, 4}, 0, true},
        RackCase{"SixAndASecondOfAKindLoses",
                 {1, 1, 2, 2, 3, 4},
                 false,
                 {4},
                 {1, 1, 2, 2, 3, 4, 4},
                 0,
                 true},
        RackCase{"ExtraSlotSixAndANewKindPlaysOn",
                 {1, 1, 2, 2, 3, 3},
                 true,
                 {4},
                 {1, 1, 2, 2, 3, 3, 4},
                 0,
                 false},
        RackCase{"ExtraSlotSevenAndANewKindLoses",
                 {1, 1, 2, 2, 3, 3, 4},
                 true,
                 {5},
                 {1, 1, 2, 2, 3, 3, 4, 5},
                 0,
                 true},
        RackCase{"ExtraSlotSevenAndACompletingTapPlaysOn",
                 {1, 1, 2, 2, 3, 3, 4},
                 true,
                 {2},
                 {1, 1, 3, 3, 4},
                 1,
                 false},
        // A tap in the 0.2 s after a triple: a new kind fills the gap, the close-up packs it.
        RackCase{"NewKindRightAfterATripleFillsTheGap", {1, 1, 5}, false, {1, 6}, {6, 5}, 1, false},
        RackCase{
            "SameKindRightAfterATripleJoinsItsKind", {1, 1, 5}, false, {1, 5}, {5, 5}, 1, false},
        RackCase{"TwoTriplesInARow", {1, 1, 2, 2}, false, {1, 2}, {}, 2, false}),
    [](const ::testing::TestParamInfo<RackCase>& p) { return std::string(p.param.name); });

class RackTimingTest : public BoardTest {};

TEST_F(RackTimingTest, AFullRackKeepsInputOffForOneSecondEvenWhenATripleFollows) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(3));
    const std::vector<int> tiles = LayOut({1, 1, 2, 2, 3, 3, 3, 4});
    for (int i = 0; i < 6; ++i) {
        WaitForInput();
        TapTile(tiles[size_t(i)]);
    }
    WaitForInput();
    d().advance(0.5);
    const double tapped = d().now();
    TapTile(tiles[6]);
    ASSERT_FALSE(driver->inputOn());
    d().advance(0.9);
    EXPECT_FALSE(driver->inputOn()) << "input must stay off for 1.0 s after filling the rack";
    EXPECT_EQ(RackKinds(7), (std::vector<int>{1, 1, 2, 2, 0, 0, 0}))
        << "the triple is gone 0.1 s after the tap";
    WaitForInput(0.2);
    EXPECT_TRUE(driver->inputOn());
    EXPECT_NEAR(d().now() - tapped, 1.0, 2.0 / 60.0);
    TapTile(tiles[7]);
    EXPECT_EQ(board->tileSprite(tiles[7])->getName(), kDone);
}

TEST_F(RackTimingTest, ATapOnlyMovesTheTileInTheMoveTimeAndGivesInputBack) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(3));
    const std::vector<int> tiles = LayOut({7, 8});
    TapTile(tiles[0]);
    eng::Sprite* t = board->tileSprite(tiles[0]);
    EXPECT_EQ(t->getName(), kDone);
    EXPECT_EQ(t->getLocalZOrder(), 501);
    EXPECT_FALSE(driver->inputOn());
    EXPECT_EQ(board->rackKind(1), 7);
    EXPECT_EQ(board->rackTile(1), tiles[0]);
    d().advance(0.1);
    EXPECT_TRUE(driver->inputOn());
    EXPECT_FLOAT_EQ(t->getScaleX(), 0.8f);
    // The close-up at 0.1 s settles it on its slot.
    d().advance(0.1);
    EXPECT_EQ(t->getPosition(), board->rackSlotPosition(1));
    // The move sound, once per tap.
    int moves = 0;
    for (const auto& call : d().audioCalls()) moves += call.name == kMoveSound ? 1 : 0;
    EXPECT_EQ(moves, 1);
}

TEST_F(RackTimingTest, OverlappingFreeTilesGiveTheLowerNumberedTile) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(3));
    const std::vector<int> tiles = LayOut({4, 5});
    // The two tiles overlap by half a tile, far enough apart that neither covers the other's
    // centre: both free, the touch in the overlap takes the lower number.
    eng::Sprite* upper = board->tileSprite(tiles[0]);
    eng::Sprite* lower = board->tileSprite(tiles[1]);
    ASSERT_GT(upper->getTag(), lower->getTag());
    const float w = upper->getContentSize().width;
    lower->setPosition(0, 0);
    upper->setPosition(w * 0.5f + 2.f, 0);
    board->HideBlackImages();
    ASSERT_TRUE(board->isFree(tiles[0]) && board->isFree(tiles[1]));
    d().tap(board->boardNode()->convertToWorldSpace({w * 0.25f + 1.f, 0}));
    EXPECT_EQ(lower->getName(), kDone);
    EXPECT_EQ(upper->getName(), "");
}

}  // namespace

namespace {

// A glued pair tapped onto a rack one short of full: for a moment the rack holds one entry more
// than its slots; the close-up after the second flight ends the level unless a triple formed.
struct GluedCase {
    const char* name;
    std::vector<int> start;  // kinds tapped first
    bool extraSlot;
    int pairKind;                // kind of both glued tiles
    std::vector<int> overfull;   // rack kinds once both have been placed
    std::vector<int> rackAfter;  // rack kinds once the clock has run out
    bool lost;
};

void PrintTo(const GluedCase& c, std::ostream* os) {
    *os << c.name;
}

class GluedRackTest : public BoardTest, public ::testing::WithParamInterface<GluedCase> {};

TEST_P(GluedRackTest, APairOnAnAlmostFullRack) {
    const GluedCase& c = GetParam();
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(c.extraSlot ? 29 : 3));
    if (c.extraSlot) board->AfterWatchAdTile();
    std::vector<int> kinds = c.start;
    kinds.push_back(c.pairKind);
    kinds.push_back(c.pairKind);
    const std::vector<int> tiles = LayOut(kinds);
    const int a = tiles[tiles.size() - 2], b = tiles[tiles.size() - 1];
    board->GumHideMethod(a, b, 1);
    for (size_t i = 0; i < c.start.size(); ++i) {
        WaitForInput();
        TapTile(tiles[i]);
        ASSERT_EQ(board->tileSprite(tiles[i])->getName(), kDone);
    }
    WaitForInput();
    d().advance(0.5);
    TapTile(a);
    // Both are placed 0.3 s after the tap; the close-up follows their 0.5 s flights.
    d().advance(0.3 + 0.25);
    std::vector<int> expected = c.overfull;
    expected.resize(10, 0);
    EXPECT_EQ(RackKinds(10), expected) << "both glued tiles stand in the rack";
    d().advance(1.0);
    expected = c.rackAfter;
    expected.resize(10, 0);
    EXPECT_EQ(RackKinds(10), expected);
    d().advance(1.5 + 0.02 * board->tileCount());
    EXPECT_EQ(d().findOf<Level_Failed>() != nullptr, c.lost);
}

INSTANTIATE_TEST_SUITE_P(Cases, GluedRackTest,
                         ::testing::Values(GluedCase{"NoTripleLoses",
                                                     {1, 1, 2, 2, 3, 3},
                                                     false,
                                                     4,
                                                     {1, 1, 2, 2, 3, 3, 4, 4},
                                                     {1, 1, 2, 2, 3, 3, 4, 4},
                                                     true},
                                           GluedCase{"ATriplePlaysOn",
                                                     {1, 1, 2, 2, 3, 3},
                                                     false,
                                                     3,
                                                     {1, 1, 2, 2, 3, 3, 3, 3},
                                                     {1, 1, 2, 2, 3},
                                                     false},
                                           GluedCase{"ExtraSlotNoTripleLoses",
                                                     {1, 1, 2, 2, 3, 3, 4},
                                                     true,
                                                     5,
                                                     {1, 1, 2, 2, 3, 3, 4, 5, 5},
                                                     {1, 1, 2, 2, 3, 3, 4, 5, 5},
                                                     true}),
                         [](const ::testing::TestParamInfo<GluedCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
