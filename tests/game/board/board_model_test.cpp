// The plain board model: the free-tile rule, taps into the rack and its order with seven and
// eight slots, triples, undo, glue, the continue and the end-of-level latch, the boosters, the
// entrance, and the deal as the level screen makes it. Instant tables, no game loop, except where
// the model is held against the level screen.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/board/BoardModel.h"
#include "game/board/BoardSpecials.h"
#include "game/frame/GameRandom.h"
#include "game/levels/LevelData.h"
#include "tests/game/board/board_test_support.h"

using board::BoardModel;
using board::EndState;
using board::Point;
using board::Refusal;
using board::TileState;
using Timing = board::BoardModel::Timing;

namespace {

// A board of free tiles, one per entry of `kinds`, side by side in rows of seven.
BoardModel Plain(const std::vector<int>& kinds) {
    // Tile k gets entry k - 1, so the order of `kinds` is the tile numbering the tests rely on.
    // Tile 1 sits at (-300, 200), tile 7 at (300, 200), and tile 8 starts the next row at (-300,
    // 100). Neighbours are 100 apart, beyond the reach at which one tile covers another, so every
    // tile starts free.
    std::vector<Point> homes;
    for (size_t i = 0; i < kinds.size(); ++i) {
        homes.push_back({-300.f + 100.f * float(i % 7), 200.f - 100.f * float(i / 7)});
    }
    BoardModel m;
    m.SetupPlain(3, homes.data(), kinds.data(), int(kinds.size()));
    return m;
}

// The first tile of `kind` still on the board.
int OnBoardOfKind(const BoardModel& m, int kind) {
    // Numbers rise from 1, so the lowest tile wins and 0 can stand for none. Tiles already in the
    // rack or matched are passed over, which lets a test ask for the same kind several times and
    // get a different tile after each Take.
    for (int k = 1; k <= m.tileCount(); ++k) {
        if (m.kindOf(k) == kind && board::IsOnBoard(m.stateOf(k))) return k;
    }
    return 0;
}

// Reads slots 1 to n, with 0 for an empty slot. The default of ten looks past the seven or eight
// real slots, so a stray tile beyond the capacity would show up in a comparison.
std::vector<int> Rack(const BoardModel& m, int n = 10) {
    std::vector<int> out;
    for (int s = 1; s <= n; ++s) out.push_back(m.rackKind(s));
    return out;
}

// Fills the expected kinds up with zeros to the length that Rack returns, so {2} also demands that
// the other nine slots are empty. A list longer than n would be cut short.
std::vector<int> Padded(std::vector<int> v, size_t n = 10) {
    v.resize(n, 0);
    return v;
}

// --- the free-tile rule
// ---------------------------------------------------------------------------

struct FreeCase {
    // The name becomes the test's suffix through the generator at the end of the instantiation, so
    // it must be unique among the cases and hold only letters, digits and underscores.
    const char* name;
    float dx, dy;  // lower tile's centre from the upper tile's
    bool blocked;
};

// One geometry per case: two tiles, and whether the higher-numbered one blocks the lower-numbered
// one.
class FreeRuleModelTest : public ::testing::TestWithParam<FreeCase> {};

// Covers takes the upper point first and the lower one second. The same expectation is put to it
// and to isFree, so the bare geometry and the board's use of it can't drift apart.
TEST_P(FreeRuleModelTest, AnUpperTileBlocksTheLowerTileByItsCentre) {
    const FreeCase& c = GetParam();
    const std::vector<Point> homes = {{c.dx, c.dy}, {0, 0}};
    const int kinds[] = {1, 2};
    BoardModel m;
    m.SetupPlain(3, homes.data(), kinds, 2);
    EXPECT_EQ(!m.isFree(1), c.blocked);
    EXPECT_TRUE(m.isFree(2)) << "nothing lies above the upper tile";
    EXPECT_EQ(board::Covers(homes[1], homes[0]), c.blocked);
    // Numbered the other way round the lower tile is the upper one: only higher numbers cover.
    const std::vector<Point> swapped = {homes[1], homes[0]};
    // A second SetupPlain on the same model deals afresh. The offset tile now has number 2, and
    // even where it lies over the other tile nothing numbered higher is there to cover it.
    m.SetupPlain(3, swapped.data(), kinds, 2);
    EXPECT_TRUE(m.isFree(2));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeRuleModelTest,
    ::testing::Values(FreeCase{"SamePoint", 0, 0, true}, FreeCase{"InsideTheBox", 30, -20, true},
                      FreeCase{"OneUnitRightOfTheEdge", 40, 0, true},
                      FreeCase{"JustBeyondTheRightEdge", 40.01f, 0, false},
                      FreeCase{"OneUnitAboveTheEdge", 0, 37, true},
                      FreeCase{"JustBeyondTheTopEdge", 0, -37.01f, false},
                      FreeCase{"InsideTheRoundedCorner", 39.7f, 36.7f, true},
                      FreeCase{"OutsideTheRoundedCorner", 39.8f, -36.8f, false},
                      FreeCase{"FarAway", 300, 300, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A pile: tile 1 under tile 2 on the same point; tile 3 elsewhere.
BoardModel Pile() {
    // Tiles 3 and 4 lie 200 and 300 to the right, clear of the pile. They also keep tiles on the
    // board, so taking tile 2 can't empty it.
    const std::vector<Point> homes = {{0, 0}, {0, 0}, {200, 0}, {300, 0}};
    const int kinds[] = {1, 2, 3, 4};
    BoardModel m;
    m.SetupPlain(3, homes.data(), kinds, 4);
    return m;
}

// Follows one tile through board, rack and back, and checks at each stop what that does to the
// tile beneath it. Covering depends on the tile's state as well as on its home point.
TEST(FreeRuleModelTest, APlacedTileCoversNothingAndAReturnedOneCoversAtOnce) {
    BoardModel m = Pile();
    EXPECT_FALSE(m.isTakeable(1));
    ASSERT_TRUE(m.Take(2).ok());
    EXPECT_EQ(m.stateOf(2), TileState::InRack);
    EXPECT_TRUE(m.isTakeable(1)) << "tile 2 in the rack blocks nothing";
    // Undo keeps the tile's home, so the tile is found on the same point with its number
    // unchanged. The state is Returned and not OnBoard, which is why code asking whether a tile
    // lies on the board should go through IsOnBoard.
    const auto r = m.Undo(1);
    ASSERT_EQ(r.returnedCount, 1);
    EXPECT_EQ(r.returned[0], 2);
    EXPECT_EQ(m.stateOf(2), TileState::Returned);
    EXPECT_EQ(m.tile(2).home, (Point{0, 0}));
    // Back on its point, tile 2 covers tile 1 again before any landing: tile 1 can't be taken.
    EXPECT_FALSE(m.isFree(1));
    EXPECT_EQ(m.Take(1).refusal, Refusal::NotTakeable);
    EXPECT_TRUE(m.Take(2).ok()) << "the returned tile can be taken again";
}

// --- taps into the rack
// -------------------------------------------------------------------------------

struct RackCase {
    // As in the other tables, the name is the generated test's suffix and must be a valid, unique
    // identifier.
    const char* name;
    bool extraSlot;
    std::vector<int> taps;       // kinds tapped in order
    std::vector<int> rackAfter;  // rack kinds once all have settled
    int triples;
    bool lost;
};

// One tap sequence per case, played with the default timing, so any triple is cleared and the rack
// closed up before Take returns.
class RackModelTest : public ::testing::TestWithParam<RackCase> {};

TEST_P(RackModelTest, TapsLeaveTheRackAsTheLevelScreenDoes) {
    const RackCase& c = GetParam();
    // The tapped kinds come first, so they are tiles 1 to n, followed by six fillers of kinds 21
    // to 26 that no case taps. Without the fillers, TwoTriplesInARow would clear the whole board
    // and end in a win instead of EndState::None.
    std::vector<int> kinds = c.taps;
    for (int k = 1; k <= 6; ++k) kinds.push_back(20 + k);  // the level goes on after the taps
    BoardModel m = Plain(kinds);
    // The eighth slot is opened before the first tap, since the capacity decides at which tap a
    // rack without a triple is lost.
    if (c.extraSlot) {
        ASSERT_TRUE(m.OpenExtraSlot().ok());
    }
    EXPECT_EQ(m.rackCapacity(), c.extraSlot ? 8 : 7);
    int triples = 0;
    // A losing case has to lose on its last tap: after a loss Take is refused, and the ok check
    // here would stop the test at the following tap.
    for (size_t i = 0; i < c.taps.size(); ++i) {
        const int k = OnBoardOfKind(m, c.taps[i]);
        ASSERT_NE(k, 0);
        const auto r = m.Take(k);
        ASSERT_TRUE(r.ok()) << "tap " << i;
        ASSERT_EQ(r.placedCount, 1);
        triples += r.tripleCount;
    }
    EXPECT_EQ(Rack(m), Padded(c.rackAfter));
    EXPECT_EQ(triples, c.triples);
    EXPECT_EQ(m.end(), c.lost ? EndState::LostRack : EndState::None);
    // The walk ends at the first empty slot, which is enough because a settled rack has no gaps.
    // It ties the two views of a slot together: the tile that rackTile names must be in the rack
    // and be of the kind that rackKind reports.
    for (int s = 1; s <= 10 && m.rackKind(s) != 0; ++s) {
        EXPECT_EQ(m.stateOf(m.rackTile(s)), TileState::InRack);
        EXPECT_EQ(m.kindOf(m.rackTile(s)), m.rackKind(s));
    }
}

// Two rules are at work: a tile goes beside its own kind if the rack has one, and a triple is
// cleared before a full rack counts as lost. For 2 1 1 3 4 1, the last 1 makes the rack 2 1 1 1 3
// 4, and with the triple gone 2 3 4 remain. For 1 1 2 2 3 3 3, the seventh tile fills the last
// slot but completes the 3s, so play goes on with four tiles.
INSTANTIATE_TEST_SUITE_P(
    Cases, RackModelTest,
    ::testing::Values(
        RackCase{"NewKindTakesFirstEmptySlot", false, {1, 2, 3}, {1, 2, 3}, 0, false},
        RackCase{"SameKindGoesBesideItsKind", false, {1, 2, 1}, {1, 1, 2}, 0, false},
        RackCase{"PairPlusOneClears", false, {1, 1, 2, 1}, {2}, 1, false},
        RackCase{
            "PairInSlotsTwoAndThreeShiftsTheRest", false, {2, 1, 1, 3, 4, 1}, {2, 3, 4}, 1, false},
        RackCase{
            "SixAndACompletingTapPlaysOn", false, {1, 1, 2, 2, 3, 3, 3}, {1, 1, 2, 2}, 1, false},
        RackCase{
            "SixAndANewKindLoses", false, {1, 1, 2, 2, 3, 3, 4}, {1, 1, 2, 2, 3, 3, 4}, 0, true},
        RackCase{"SixAndASecondOfAKindLoses",
                 false,
                 {1, 1, 2, 2, 3, 4, 4},
                 {1, 1, 2, 2, 3, 4, 4},
                 0,
                 true},
        RackCase{"ExtraSlotSixAndANewKindPlaysOn",
                 true,
                 {1, 1, 2, 2, 3, 3, 4},
                 {1, 1, 2, 2, 3, 3, 4},
                 0,
                 false},
        RackCase{"ExtraSlotSevenAndANewKindLoses",
                 true,
                 {1, 1, 2, 2, 3, 3, 4, 5},
                 {1, 1, 2, 2, 3, 3, 4, 5},
                 0,
                 true},
        RackCase{"ExtraSlotSevenAndACompletingTapPlaysOn",
                 true,
                 {1, 1, 2, 2, 3, 3, 4, 2},
                 {1, 1, 3, 3, 4},
                 1,
                 false},
        RackCase{
            "ExtraSlotThirdOfAKindJoinsItsPair", true, {1, 1, 2, 2, 3, 1}, {2, 2, 3}, 1, false},
        RackCase{"TwoTriplesInARow", false, {1, 1, 2, 2, 1, 2}, {}, 2, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Staged, as the screen times it: a tap in the 0.2 s between a triple's removal and the next
// close-up meets the rack with its gap.
TEST(RackModelTest, ATapBetweenATripleAndTheNextCloseUpFillsTheGap) {
    // Both cases start from the same gap: the second tap is either a kind the rack lacks or the
    // kind of the tile that still stands behind the gap.
    struct Case {
        int second;
        std::vector<int> rack;
    };
    for (const Case& c : {Case{6, {6, 5}}, Case{5, {5, 5}}}) {
        // The rack goes 1 1 5, then the third 1 is put beside its pair and pushes the 5 to slot 4.
        // The 9s are never tapped and keep the level from ending.
        BoardModel m = Plain({1, 1, 5, 1, 6, 5, 9, 9, 9});
        for (int kind : {1, 1, 5}) {
            ASSERT_TRUE(m.Take(OnBoardOfKind(m, kind)).ok());
        }
        // With Staged timing Take only places the tile. The three 1s stay in slots 1 to 3 until
        // the test calls CloseUp itself, which is how it gets in between the two phases.
        ASSERT_TRUE(m.Take(OnBoardOfKind(m, 1), Timing::Staged).ok());
        EXPECT_EQ(Rack(m, 4), (std::vector<int>{1, 1, 1, 5}));
        // This call removes the triple but doesn't move the 5, so slots 1 to 3 are empty and slot
        // 4 is not. The next CloseUp is the one that shifts the rest to the left.
        const auto first = m.CloseUp();
        EXPECT_EQ(first.tripleCount, 1);
        EXPECT_EQ(Rack(m, 4), (std::vector<int>{0, 0, 0, 5}))
            << "the gap waits for the next close-up";
        // The 6 takes the first empty slot, in front of the waiting 5, so the closed rack reads 6
        // 5. A second 5 joins its kind, and the pair closes up to slots 1 and 2.
        ASSERT_TRUE(m.Take(OnBoardOfKind(m, c.second), Timing::Staged).ok());
        EXPECT_EQ(m.CloseUp().tripleCount, 0);
        EXPECT_EQ(Rack(m, 3), Padded(c.rack, 3)) << "second tap " << c.second;
    }
}

// --- undo
// --------------------------------------------------------------------------------------------

TEST(UndoModelTest, UndoAfterATripleReturnsOnlyWhatIsStillInTheRack) {
    // Tiles 1 to 3 clear as a triple and tile 4 is left alone in slot 1. The two 3s stay on the
    // board, so the level hasn't ended when the undo is asked for.
    BoardModel m = Plain({1, 1, 1, 2, 3, 3});
    for (int kind : {1, 1, 1, 2}) {
        ASSERT_TRUE(m.Take(OnBoardOfKind(m, kind)).ok());
    }
    ASSERT_EQ(Rack(m, 2), (std::vector<int>{2, 0}));
    const int two = m.rackTile(1);
    // Three tiles are asked for and one can come back. A partial undo still counts as done and is
    // spent; only the call on the empty rack further down is refused and costs nothing.
    auto r = m.Undo(3);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.spent);
    ASSERT_EQ(r.returnedCount, 1) << "the cleared triple stays cleared";
    EXPECT_EQ(r.returned[0], two);
    EXPECT_EQ(m.stateOf(two), TileState::Returned);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(m.stateOf(k), TileState::Matched);
    }
    r = m.Undo(1);
    EXPECT_EQ(r.refusal, Refusal::EmptyRack);
    EXPECT_FALSE(r.spent);
}

// The order of return is by slot, not by time. The second 2 is tapped last but stands to the left
// of the 3, so the 3 in slot 4 goes back first and the two 2s follow from slots 3 and 2.
TEST(UndoModelTest, ThreeUndoReturnsTheRightmostTilesFirst) {
    BoardModel m = Plain({1, 2, 2, 3, 4});
    for (int kind : {1, 2, 3, 2}) {
        ASSERT_TRUE(m.Take(OnBoardOfKind(m, kind)).ok());
    }
    ASSERT_EQ(Rack(m, 4), (std::vector<int>{1, 2, 2, 3}));
    // The tile numbers are read before the undo, because afterwards these slots are empty and no
    // longer name the tiles.
    const int right = m.rackTile(4), next = m.rackTile(3), third = m.rackTile(2);
    const auto r = m.Undo(3);
    ASSERT_EQ(r.returnedCount, 3);
    EXPECT_EQ(r.returned[0], right);
    EXPECT_EQ(r.returned[1], next);
    EXPECT_EQ(r.returned[2], third);
    EXPECT_EQ(Rack(m, 2), (std::vector<int>{1, 0}));
}

// A tile-maker stack: its tiles wait on the anchor's point, the top one one row below; an undo
// brings a released tile back to where it left, not to the origin.
TEST(UndoModelTest, AStackedTileReturnsToThePointItLeftFrom) {
    // Picks the first level in the data that has a stack, so the test doesn't depend on a fixed
    // level number. The loop ends as soon as one is found.
    int level = 0;
    for (int l = 1; l <= kLevelsWithData && level == 0; ++l) {
        if (!GetLevelSpecials(l).stacks.empty()) level = l;
    }
    ASSERT_NE(level, 0);
    const TileMakerStack stack = GetLevelSpecials(level).stacks[0];
    BoardModel m;
    // The calls go in the order of play: the deal, the landings, then the start of the level.
    m.Setup({.level = level, .seed = 5});
    m.SettleEntrance();
    m.LevelStart();
    const Point anchor = m.tile(stack.anchor).home;
    // The stack's tiles are numbered from the anchor up to top(). Only the top one is out at the
    // start; the others wait on one point, carry the badge and can't be taken.
    for (int t = stack.anchor; t < stack.top(); ++t) {
        EXPECT_EQ(m.tile(t).home, anchor) << "waiting tile " << t;
        EXPECT_TRUE(m.tile(t).sp.makerBadge);
        EXPECT_FALSE(m.isTakeable(t));
    }
    const int top = stack.top();
    const Point below{anchor.x, anchor.y - 72.f};
    EXPECT_EQ(m.tile(top).home, below);
    EXPECT_FALSE(m.tile(top).sp.makerBadge);
    // Clear what covers the released tile, then take it.
    BoardModel b = m;
    while (!b.isFree(top)) {
        int upper = 0;
        // Looks for the highest tile that covers the released one. Only numbers above `top` can,
        // so the search stops there.
        for (int a = b.tileCount(); a > top && upper == 0; --a) {
            if (board::IsOnBoard(b.stateOf(a)) && board::Covers(b.tile(a).home, below)) upper = a;
        }
        // Without this check the loop would not end if the tile were blocked by something other
        // than a covering tile, since nothing would be moved away.
        ASSERT_NE(upper, 0);
        b.Undo(3);  // keep the rack from filling
        // Each tile gets its own point far off the board, 100 apart by number, so the moved tiles
        // don't cover one another or anything that is left.
        b.MoveHome(upper, {5000.f + upper * 100.f, 5000.f});
    }
    ASSERT_TRUE(b.isTakeable(top));
    const auto taken = b.Take(top);
    // Taking the top tile changes two tiles at once: the taken one records the point it left from,
    // and the one below it in the stack moves out to that same point.
    ASSERT_TRUE(taken.ok());
    EXPECT_EQ(taken.placed[0].from, below);
    EXPECT_EQ(b.tile(top - 1).home, below) << "the next tile of the stack slid out";
    const auto back = b.Undo(1);
    ASSERT_EQ(back.returnedCount, 1);
    EXPECT_EQ(b.tile(top).home, below);
    EXPECT_NE(b.tile(top).home, (Point{0, 0}));
}

// A pile of tiles on the origin: only the top one is free, and an undo puts it back on the
// origin, on top again.
TEST(UndoModelTest, ATileOnTheOriginReturnsThereAndCoversThePileAgain) {
    // (0, 0) is a valid home like any other. A check that read a zero point as "no home stored"
    // would fail here, where the undo has to bring the tile back to exactly that point.
    const std::vector<Point> homes(9, Point{0, 0});
    const std::vector<int> kinds = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    BoardModel m;
    m.SetupPlain(3, homes.data(), kinds.data(), 9);
    const int top = m.tileCount();
    ASSERT_EQ(top, 9);
    // Nine tiles on one point: each of tiles 1 to 8 has a higher number above it, so just tile 9
    // is free.
    for (int k = 1; k < top; ++k) {
        ASSERT_FALSE(m.isFree(k)) << k;
    }
    ASSERT_TRUE(m.Take(top).ok());
    EXPECT_TRUE(m.isTakeable(top - 1));
    ASSERT_EQ(m.Undo(1).returnedCount, 1);
    EXPECT_EQ(m.tile(top).home, (Point{0, 0}));
    // The returned tile keeps number 9 and therefore lies on top again, so tile 8, takeable a
    // moment ago, is blocked once more.
    EXPECT_FALSE(m.isFree(top - 1));
    EXPECT_TRUE(m.isTakeable(top));
}

// --- glue
// ------------------------------------------------------------------------------------------------

void GluePair(BoardModel& m, int a, int b) {
    m.SetUpGlue(a, b, 1);
}

// Take on either half of a pair stands for both halves: they are placed in one move, or the move
// is refused and nothing changes.
TEST(GlueModelTest, AGluedPairGoesTogetherOrNotAtAll) {
    // The third 7 stays on the board, so the pair makes no triple and the result shows the two
    // placements alone.
    BoardModel m = Plain({7, 7, 7, 1, 2});
    GluePair(m, 1, 2);
    // isTakeable answers for single tiles and says no to a glued one. Code that looks for possible
    // moves has to ask takeableGluePartner as well, or it will miss this one.
    EXPECT_FALSE(m.isTakeable(1)) << "a glued tile is no single tile";
    EXPECT_EQ(m.takeableGluePartner(1), 2);
    auto r = m.Take(1);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.cause, board::Cause::GluedPair);
    ASSERT_EQ(r.placedCount, 2);
    EXPECT_EQ(r.placed[0].tile, 1);
    EXPECT_EQ(r.placed[1].tile, 2);
    EXPECT_EQ(m.tile(1).sp.glue, board::Glue::Placed);

    // A partner that can't be taken keeps both.
    BoardModel n = Plain({7, 7, 1, 2});
    GluePair(n, 1, 2);
    // Tile 4 has the higher number, so on the same point it covers tile 2. Tile 1 itself is
    // uncovered, which makes its partner the only reason for the refusal.
    n.MoveHome(4, n.tile(2).home);  // tile 4 now lies on tile 2
    r = n.Take(1);
    EXPECT_EQ(r.refusal, Refusal::NoPartner);
    EXPECT_EQ(n.stateOf(1), TileState::OnBoard);
    EXPECT_EQ(n.rackCount(), 0);
}

TEST(GlueModelTest, APairOnAnAlmostFullRackOverfillsItAndLosesWithoutATriple) {
    struct Case {
        int pairKind;
        std::vector<int> rack;
        EndState end;
    };
    for (const Case& c : {Case{4, {1, 1, 2, 2, 3, 3, 4, 4}, EndState::LostRack},
                          Case{3, {1, 1, 2, 2, 3}, EndState::None}}) {
        // Tiles 1 to 6 fill six of the seven slots and tiles 7 and 8 are the glued pair, so
        // placing both makes eight. The 9s keep the board from being emptied.
        BoardModel m = Plain({1, 1, 2, 2, 3, 3, c.pairKind, c.pairKind, 9, 9, 9});
        GluePair(m, 7, 8);
        for (int k = 1; k <= 6; ++k) {
            ASSERT_TRUE(m.Take(k).ok());
        }
        // Staged timing leaves the overfull rack visible. With the default timing the triple would
        // be gone before rackCount could be read.
        ASSERT_TRUE(m.Take(7, Timing::Staged).ok());
        EXPECT_EQ(m.rackCount(), 8) << "for a moment the rack holds one more than its slots";
        // Runs until a pass finds no triple. That last pass matters too, as it closes the gap the
        // pass before it left. With a pair of 3s the rack holds four of them: three are cleared
        // and one stays, giving 1 1 2 2 3.
        while (m.CloseUp().tripleCount > 0) {
        }
        EXPECT_EQ(Rack(m, 9), Padded(c.rack, 9));
        EXPECT_EQ(m.end(), c.end);
    }
}

// --- the end of the level
// ------------------------------------------------------------------------------

TEST(LatchModelTest, ALossHoldsTheBoardUntilTheContinueReturnsThreeTiles) {
    for (bool extra : {false, true}) {
        // Eight different kinds can't form a triple, so the rack is lost exactly when its last
        // slot fills: at tile 7, or at tile 8 with the extra slot.
        std::vector<int> kinds = {1, 2, 3, 4, 5, 6, 7, 8};
        BoardModel m = Plain(kinds);
        if (extra) m.OpenExtraSlot();
        const int fill = extra ? 8 : 7;
        for (int k = 1; k <= fill; ++k) {
            ASSERT_TRUE(m.Take(k).ok()) << k;
        }
        ASSERT_EQ(m.end(), EndState::LostRack);
        // The loss is also written to the history of the move that caused it; history(0) is the
        // latest move.
        EXPECT_EQ(m.history(0).end, EndState::LostRack);
        // Without the extra slot this asks for tile 8, still on the board. With it, tile 8 is
        // already in the rack, and the answer is Ended all the same: the end of the level is
        // tested before the state of the tile.
        EXPECT_EQ(m.Take(fill + (extra ? 0 : 1)).refusal, Refusal::Ended);
        EXPECT_EQ(m.Undo(1).refusal, Refusal::Ended);
        // Continue lifts the loss and sends three tiles back in one step, so 7 becomes 4 and 8
        // becomes 5. This is the way out of a lost rack, as Take and Undo are both refused while
        // the loss holds.
        const auto r = m.Continue();
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.returnedCount, 3);
        EXPECT_EQ(m.end(), EndState::None);
        EXPECT_EQ(m.rackCount(), extra ? 5 : 4);
        EXPECT_FALSE(r.spent) << "the continue is paid in its popup";
        EXPECT_TRUE(m.Take(r.returned[0]).ok()) << "play goes on";
    }
}

TEST(LatchModelTest, TheFirstEndHoldsAndOnlyALossCanBeContinued) {
    // A win: nothing more happens, and there is nothing to continue.
    BoardModel m = Plain({1, 1, 1});
    // The third tile completes the triple and empties the board, which is the win.
    for (int k = 1; k <= 3; ++k) m.Take(k);
    EXPECT_EQ(m.end(), EndState::Won);
    EXPECT_EQ(m.Continue().refusal, Refusal::Ended);
    EXPECT_EQ(m.end(), EndState::Won);

    // A bomb at zero loses at once; the rack filling in the same tap does not replace it.
    BoardModel b = Plain({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The bomb starts at 7, the number of slots in the rack, so that both losses fall due on the
    // same tap: six taps bring it to 1, and the seventh brings it to 0 while also filling the last
    // slot with a seventh kind.
    b.SetUpSpecial(board::SpecialKind::Bomb, 9, 7);
    b.markSpecial(board::SpecialKind::Bomb, 9);
    for (int k = 1; k <= 6; ++k) {
        ASSERT_TRUE(b.Take(k).ok());
    }
    EXPECT_EQ(b.tile(9).sp.bomb, 1);
    const auto r = b.Take(7);
    EXPECT_EQ(r.end, EndState::LostBomb);
    EXPECT_EQ(b.end(), EndState::LostBomb) << "the full rack came second";
    // The continue works after a bomb as it does after a full rack. The count stays at 0, so it is
    // bombShown going false that tells a spent bomb from a live one.
    EXPECT_TRUE(b.Continue().ok());
    EXPECT_EQ(b.end(), EndState::None);
    EXPECT_EQ(b.tile(9).sp.bomb, 0);
    EXPECT_FALSE(b.tile(9).sp.bombShown) << "an exploded bomb never counts again";
}

// --- boosters
// --------------------------------------------------------------------------------------------

TEST(BoosterModelTest, TheMagnetCompletesTheFirstKindItCan) {
    struct Case {
        const char* name;
        std::vector<int> board;   // kinds of tiles 1..n
        std::vector<int> taps;    // kinds tapped first
        std::vector<int> pulled;  // tiles the magnet pulls, in order
        bool spent;
    };
    // In the second case the rack is 1 2 2. The 2s lack just one tile, but slot 1 is looked at
    // first, so the magnet pulls the two 1s, tiles 5 and 4. In the third case each of the six
    // kinds lacks two tiles and the board has at most one more of any, so nothing can be
    // completed. With an empty rack the kind comes from the highest tile, number 6.
    const Case cases[] = {
        {"PairTakesTheHighestOfItsKind", {1, 1, 1, 1, 2, 3}, {1, 1}, {4}, true},
        {"SlotOneIsSearchedFirst", {1, 2, 2, 1, 1, 2}, {1, 2, 2}, {5, 4}, true},
        {"SixSinglesGiveNothing", {1, 2, 3, 4, 5, 6, 1, 2}, {1, 2, 3, 4, 5, 6}, {}, false},
        {"EmptyRackTakesThreeOfTheTopKind", {2, 1, 2, 1, 1, 2}, {}, {3, 1, 6}, true},
    };
    for (const Case& c : cases) {
        BoardModel m = Plain(c.board);
        for (int kind : c.taps) {
            ASSERT_TRUE(m.Take(OnBoardOfKind(m, kind)).ok()) << c.name;
        }
        const auto r = m.Magnet();
        // The booster is used up only when it pulls something; a magnet that finds no move is
        // refused and stays with the player.
        EXPECT_EQ(r.spent, c.spent) << c.name;
        ASSERT_EQ(r.placedCount, int(c.pulled.size())) << c.name;
        // The order is compared too, not just the set of tiles: the rack is filled in the order of
        // `placed`.
        for (size_t i = 0; i < c.pulled.size(); ++i)
            EXPECT_EQ(r.placed[i].tile, c.pulled[i]) << c.name;
        if (!c.pulled.empty()) {
            EXPECT_EQ(r.tripleCount, 1) << c.name;
        }
        EXPECT_EQ(r.ok(), !c.pulled.empty() || c.spent) << c.name;
    }
}

TEST(BoosterModelTest, TheWildCardCompletesAnAdjacentPairOnce) {
    struct Case {
        std::vector<int> taps;
        int pulled;
    };
    // Tiles: kinds 1 2 1 1 3 2 1 2 ; tile 7 is the highest other kind-1 tile.
    for (const Case& c : {Case{{1, 1, 2}, 7}, Case{{2, 1, 1}, 7}, Case{{1, 2, 3}, 0}}) {
        BoardModel m = Plain({1, 2, 1, 1, 3, 2, 1, 2, 3});
        // The card has to be put on offer before it can be used; a model without it, or one whose
        // card is spent, answers NotOffered.
        m.setWildCardLevel();
        for (int kind : c.taps) {
            ASSERT_TRUE(m.Take(OnBoardOfKind(m, kind)).ok());
        }
        // wildCardUsable must agree with what WildCard then does, so that it can be asked first
        // without making a move.
        EXPECT_EQ(m.wildCardUsable(), c.pulled != 0);
        const auto r = m.WildCard();
        if (c.pulled == 0) {
            EXPECT_EQ(r.refusal, Refusal::NoMove);
            EXPECT_TRUE(m.wildCardOffered()) << "the card stays";
            continue;
        }
        // Tiles 1 and 3 are the pair of 1s in the rack, which leaves tiles 4 and 7 to choose from.
        // The higher number is taken.
        ASSERT_EQ(r.placedCount, 1);
        EXPECT_EQ(r.placed[0].tile, c.pulled);
        EXPECT_EQ(r.tripleCount, 1);
        EXPECT_FALSE(m.wildCardOffered());
        EXPECT_EQ(m.WildCard().refusal, Refusal::NotOffered);
    }
}

TEST(BoosterModelTest, TheShuffleKeepsTheKindsOnTheBoardAndInTheRack) {
    BoardModel m = Plain({1, 2, 3, 1, 2, 3, 4, 4, 4, 5, 5, 5});
    ASSERT_TRUE(m.Take(1).ok());
    ASSERT_TRUE(m.Take(7).ok());
    // Kinds run from 1 to 5 and serve as the index, so six entries are needed and entry 0 stays
    // unused.
    std::vector<int> before(6, 0), after(6, 0);
    for (int k = 1; k <= m.tileCount(); ++k) {
        if (board::IsOnBoard(m.stateOf(k))) ++before[size_t(m.kindOf(k))];
    }
    const auto r = m.Shuffle();
    ASSERT_TRUE(r.ok());
    for (int k = 1; k <= m.tileCount(); ++k) {
        if (board::IsOnBoard(m.stateOf(k))) ++after[size_t(m.kindOf(k))];
    }
    // Compares how many tiles of each kind lie on the board, not where they lie. A shuffle that
    // happened to change nothing would pass as well, so the test doesn't hang on the random order.
    EXPECT_EQ(before, after);
    // Tiles 1 and 7 are in the rack and must keep their kinds; otherwise a shuffle could break up
    // or complete a group the player has collected.
    EXPECT_EQ(m.kindOf(1), 1);
    EXPECT_EQ(m.kindOf(7), 4);
}

// --- the entrance and the copy
// ---------------------------------------------------------------------------

TEST(EntranceModelTest, NothingIsFreeUntilTheLastLandingAndTheFirstPass) {
    BoardModel m;
    m.Setup({.level = 2, .seed = 3});
    ASSERT_GT(m.tileCount(), 0);
    for (int k = 1; k <= m.tileCount(); ++k) {
        ASSERT_EQ(m.stateOf(k), TileState::FlyingIn);
    }
    // All tiles but the last land, and then the first pass falls due early. The request is
    // remembered, so the last landing alone switches the free rule on without a second
    // FirstPassDue.
    for (int k = 1; k < m.tileCount(); ++k) m.Landed(k);
    m.FirstPassDue();
    int free = 0;
    for (int k = 1; k <= m.tileCount(); ++k) free += m.isFree(k) ? 1 : 0;
    EXPECT_EQ(free, 0) << "the first pass waits for the last landing";
    // The highest tile has landed last and nothing can cover it, so the refusal comes from the
    // entrance and not from the free rule's geometry.
    EXPECT_EQ(m.Take(m.tileCount()).refusal, Refusal::NotTakeable);
    m.Landed(m.tileCount());
    EXPECT_TRUE(m.freeRuleOn());
    EXPECT_TRUE(m.isTakeable(m.tileCount()));

    BoardModel one;
    one.Setup({.level = 1, .seed = 3});
    EXPECT_TRUE(one.freeRuleOn()) << "level 1 has no entrance";
}

TEST(EntranceModelTest, ACopyBranchesWithoutTouchingTheOriginal) {
    BoardModel m;
    m.Setup({.level = 57, .seed = 11});
    m.SettleEntrance();
    m.LevelStart();
    // Searches from the top down, since the highest tiles are the least covered. The loop's lower
    // bound makes k end at 0 if no tile can be taken, which the assertion below catches.
    int k = m.tileCount();
    while (k > 0 && !m.isTakeable(k)) --k;
    ASSERT_GT(k, 0);
    // A plain copy is a whole, separate board. This is what allows a line of play to be tried out
    // on a copy and thrown away, as the stack test does above.
    BoardModel branch = m;
    ASSERT_TRUE(branch.Take(k).ok());
    EXPECT_EQ(branch.stateOf(k), TileState::InRack);
    EXPECT_TRUE(board::IsOnBoard(m.stateOf(k)));
    EXPECT_EQ(m.rackCount(), 0);
    EXPECT_EQ(m.moveCount(), 0);
    EXPECT_EQ(branch.moveCount(), 1);
}

// --- the deal, held against the level screen
// ------------------------------------------------------------

class ModelDealTest : public board_test::BoardTest {};

TEST_F(ModelDealTest, TheScreensSeedDealsTheScreensKindsAndHomes) {
    for (int level : {2, 3, 12, 13, 57, 128, 150, 261}) {
        // Two seeds for each of the eight levels, so a model that ignored the seed couldn't match
        // the screen on both.
        for (uint32_t seed : {1u, 77u}) {
            eng::testing::Options options;
            options.seed = seed;
            Launch(options);
            board_test::MarkAidsShown();
            ASSERT_TRUE(OpenSettled(level));
            BoardModel m;
            // The seed is worked out from the launch seed and the level instead of being read from
            // the screen, so a match also proves that both sides derive it in the same way.
            m.Setup({.level = level, .seed = GameRandom::DealSeed(seed, level, 1)});
            m.SettleEntrance();
            ASSERT_EQ(m.tileCount(), board->tileCount());
            for (int k = 1; k <= m.tileCount(); ++k) {
                ASSERT_EQ(m.kindOf(k), board->kindOf(k))
                    << "level " << level << " seed " << seed << " tile " << k;
                ASSERT_EQ(m.tileOrder(k), board->tileOrder(k));
                // Homes and free tiles are compared only on levels without a tile-maker stack. On
                // levels with one, the kinds and the tile order are still compared.
                if (GetLevelSpecials(level).stacks.empty()) {
                    const eng::Vec2 p = board->tileSprite(k)->getPosition();
                    // The comparison is exact, without a tolerance: a home that differs in the
                    // last bit fails.
                    ASSERT_EQ(m.tile(k).home, (Point{p.x, p.y}))
                        << "level " << level << " tile " << k;
                }
            }
            if (!GetLevelSpecials(level).stacks.empty()) continue;
            for (int k = 1; k <= m.tileCount(); ++k) {
                EXPECT_EQ(m.isFree(k), board->isFree(k)) << "level " << level << " tile " << k;
            }
        }
    }
}

TEST_F(ModelDealTest, LevelOnesTutorialDealsTwoKinds) {
    ASSERT_TRUE(OpenSettled(1));
    BoardModel m;
    // Here the seed is taken from the open screen. The tutorial flag has to be set by the caller,
    // because the level number alone doesn't tell the model whether the lesson is still to come.
    m.Setup({.level = 1, .seed = board->dealSeed(), .firstLevelTutorial = true});
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(m.kindOf(k), board->kindOf(k)) << k;
    }
    // The tutorial's kinds are looked up through the level's own permutation: tile 1 has the first
    // kind of it and tile 4 the second, whatever the seed made of them.
    EXPECT_EQ(m.kindOf(4), m.kindPermutation(2));
    EXPECT_EQ(m.kindOf(1), m.kindPermutation(1));
}

}  // namespace

namespace {

// --- the specials' set-up from the level data
// ----------------------------------------------------------

TEST(SpecialsModelTest, EachSpecialIsSetUpFromTheLevelData) {
    // Each row pairs two independent counts: how many tiles the level data names, and a test that
    // recognises such a tile on the dealt board. The set-up is right when the two numbers agree.
    struct Kind {
        const char* name;
        std::function<size_t(const LevelSpecials&)> count;
        std::function<bool(const board::Tile&)> shows;
        board::SpecialKind kind;
    };
    // An entry of glue names two tiles, hence the factor of 2. Ice and gift share one row because
    // both are covers that start at 3, so on the board this test can't tell them apart.
    const Kind kinds[] = {
        {"glue", [](const LevelSpecials& s) { return 2 * s.glue.size(); },
         [](const board::Tile& t) { return t.sp.glue == board::Glue::Glued; },
         board::SpecialKind::Glue},
        {"ice and gift", [](const LevelSpecials& s) { return s.ice.size() + s.gift.size(); },
         [](const board::Tile& t) { return t.sp.cover == 3; }, board::SpecialKind::Cover},
        {"grass", [](const LevelSpecials& s) { return s.grass.size(); },
         [](const board::Tile& t) { return t.sp.grass == 2; }, board::SpecialKind::Grass},
        {"chain", [](const LevelSpecials& s) { return s.chain.size(); },
         [](const board::Tile& t) { return t.sp.chain == 1; }, board::SpecialKind::Chain},
        {"keys", [](const LevelSpecials& s) { return s.keys.size(); },
         [](const board::Tile& t) { return t.sp.key; }, board::SpecialKind::Key},
        {"bombs", [](const LevelSpecials& s) { return s.bombs.size(); },
         [](const board::Tile& t) { return t.sp.bombShown && t.sp.bomb >= 3; },
         board::SpecialKind::Bomb},
        {"fog", [](const LevelSpecials& s) { return s.fog.size(); },
         [](const board::Tile& t) { return t.sp.fog != board::Fog::None && t.dimmed; },
         board::SpecialKind::Fog},
        {"curtains", [](const LevelSpecials& s) { return s.curtains.size(); },
         [](const board::Tile& t) { return t.sp.curtainShut && t.sp.curtainTag != 0; },
         board::SpecialKind::Curtain},
        {"mystery", [](const LevelSpecials& s) { return s.mystery.size(); },
         [](const board::Tile& t) { return t.sp.mysteryClosed && t.dimmed; },
         board::SpecialKind::Mystery},
    };
    for (const Kind& k : kinds) {
        // Takes the first level in the data that has the special, so edits to the levels don't
        // break the test as long as one of them still uses it.
        int level = 0;
        for (int l = 1; l <= kLevelsWithData && level == 0; ++l) {
            if (k.count(GetLevelSpecials(l)) > 0) level = l;
        }
        ASSERT_NE(level, 0) << k.name;
        BoardModel m;
        m.Setup({.level = level, .seed = 2});
        m.SettleEntrance();
        size_t shown = 0;
        for (int t = 1; t <= m.tileCount(); ++t) shown += k.shows(m.tile(t)) ? 1 : 0;
        EXPECT_EQ(shown, k.count(GetLevelSpecials(level))) << k.name << " on level " << level;
        EXPECT_TRUE(m.specialsPresent() & board::Bit(k.kind)) << k.name;
        for (int t = 1; t <= m.tileCount(); ++t) {
            // Keys and bombs are left out because their tiles can be tapped like plain ones. Every
            // other special in the table must keep its tile from being taken at the start.
            if (k.shows(m.tile(t)) && k.kind != board::SpecialKind::Key &&
                k.kind != board::SpecialKind::Bomb) {
                EXPECT_FALSE(m.isTakeable(t)) << k.name << " keeps tile " << t;
            }
        }
    }
}

// --- the reactions
// ----------------------------------------------------------------------------------------

// A row of free tiles 100 apart (tiles 1..n, kinds as given); tile 1 wears the special.
BoardModel Row(const std::vector<int>& kinds, board::SpecialKind kind) {
    BoardModel m = Plain(kinds);
    // This notes the special on the board but leaves the tile's own values to the test, which
    // calls SetUpSpecial with the count it needs.
    m.markSpecial(kind, 1);
    return m;
}

TEST(SpecialsModelTest, IceNeedsThreePlacementsWhileFree) {
    BoardModel m = Row({1, 2, 3, 4, 5, 6, 7, 8, 9}, board::SpecialKind::Cover);
    m.SetUpSpecial(board::SpecialKind::Cover, 1, 0);
    EXPECT_FALSE(m.isTakeable(1));
    // Tile 9 is moved onto the ice so that one test covers both states: hits don't count while it
    // lies there, and they do once it has gone.
    m.MoveHome(9, m.tile(1).home);  // tile 9 lies on the iced tile
    ASSERT_TRUE(m.Take(2).ok());
    EXPECT_EQ(m.tile(1).sp.cover, 3) << "a covered cover takes no hit";
    ASSERT_TRUE(m.Take(9).ok());
    EXPECT_EQ(m.tile(1).sp.cover, 3) << "the reactions run before the uncovering tile leaves";
    // Now the ice lies open and each placement takes one off: 3, 2, 1, 0. All the kinds differ, so
    // no triple interferes and the rack holds five tiles at the end.
    for (int k : {3, 4, 5}) {
        EXPECT_FALSE(m.isTakeable(1));
        ASSERT_TRUE(m.Take(k).ok());
    }
    EXPECT_EQ(m.tile(1).sp.cover, 0);
    EXPECT_TRUE(m.isTakeable(1));
}

TEST(SpecialsModelTest, ACurtainSetUpClosedForTwoPlacementsOpensAtTheSecond) {
    BoardModel m = Row({1, 2, 3, 4, 5, 6, 7}, board::SpecialKind::Curtain);
    m.SetUpSpecial(board::SpecialKind::Curtain, 1, 2);  // shut for two placements
    // The state expected after each placement: still shut after the first, open after the second,
    // shut again after the third. An opened curtain therefore leaves just one placement in which
    // its tile can be taken.
    const std::vector<std::pair<bool, int>> after = {{true, 2}, {false, 1}, {true, 2}};
    for (size_t i = 0; i < after.size(); ++i) {
        // The two flags must be opposites: the tile can be taken exactly while the curtain is
        // open. It is checked before each placement, so the open state is seen on the third round.
        EXPECT_FALSE(m.isTakeable(1) == m.tile(1).sp.curtainShut);
        ASSERT_TRUE(m.Take(int(i) + 2).ok());
        EXPECT_EQ(m.tile(1).sp.curtainShut, after[i].first) << "placement " << i + 1;
        EXPECT_EQ(m.tile(1).sp.curtainTag, after[i].second) << "placement " << i + 1;
    }
}

TEST(SpecialsModelTest, GrassAndChainsBreakWhenANeighbourLeaves) {
    // Tiles 1 and 2 side by side (probe A), tile 3 above tile 1 (probe B), tile 4 far off.
    const std::vector<Point> homes = {{0, 0}, {78, 0}, {0, 72}, {400, 0}, {500, 0}, {600, 0}};
    const int kinds[] = {1, 2, 3, 4, 5, 6};
    BoardModel m;
    // The tiles are 78 apart sideways and 72 up and down, near enough to be neighbours but too far
    // to cover each other, so all of them are free.
    m.SetupPlain(3, homes.data(), kinds, 6);
    m.markSpecial(board::SpecialKind::Grass, 1);
    m.markSpecial(board::SpecialKind::Chain, 2);
    m.SetUpSpecial(board::SpecialKind::Grass, 1);
    m.SetUpSpecial(board::SpecialKind::Chain, 2);
    // Tile 4 stands 322 from the nearest special, so a placement by itself does nothing to grass
    // or chain: it has to be a neighbour that leaves.
    ASSERT_TRUE(m.Take(4).ok());
    EXPECT_EQ(m.tile(1).sp.grass, 2) << "no neighbour left";
    ASSERT_TRUE(m.Take(3).ok());
    EXPECT_EQ(m.tile(1).sp.grass, 1) << "the tile above is a neighbour through probe B";
    EXPECT_EQ(m.tile(2).sp.chain, 1) << "a chain breaks only sideways";
    // Tile 1 is the chained tile's only neighbour to the side, so it must be the one to leave; it
    // is turned into a plain tile by hand for that.
    m.PlainByHand(1);  // its grass gone
    ASSERT_TRUE(m.Take(1).ok());
    EXPECT_EQ(m.tile(2).sp.chain, 0);
    EXPECT_TRUE(m.isTakeable(2));
}

TEST(SpecialsModelTest, AKeyGoesToTheJarOnTheFirstTapAndTheTileOnTheSecond) {
    BoardModel m = Row({1, 2, 3}, board::SpecialKind::Key);
    m.SetUpSpecial(board::SpecialKind::Key, 1);
    // The same call does two different things. The first tap succeeds but places nothing, so a
    // caller must look at keyOnly or placedCount and can't take ok() to mean that the tile went to
    // the rack.
    auto r = m.Take(1);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.keyOnly);
    EXPECT_EQ(r.placedCount, 0);
    EXPECT_EQ(m.keysInJar(), 1);
    EXPECT_TRUE(board::IsOnBoard(m.stateOf(1)));
    // The key is counted once: the second tap moves the tile and leaves the jar at 1.
    r = m.Take(1);
    EXPECT_FALSE(r.keyOnly);
    EXPECT_EQ(r.placedCount, 1);
    EXPECT_EQ(m.keysInJar(), 1);
}

TEST(SpecialsModelTest, BombsCountDownOnTapsAndNotOnTheMagnet) {
    BoardModel m = Row({9, 1, 1, 1, 2, 2, 3}, board::SpecialKind::Bomb);
    m.SetUpSpecial(board::SpecialKind::Bomb, 1, 5);
    // Tile 2 puts one 1 in the rack, which gives the magnet a kind to complete, and takes the bomb
    // from 5 to 4.
    ASSERT_TRUE(m.Take(2).ok());
    EXPECT_EQ(m.tile(1).sp.bomb, 4);
    ASSERT_TRUE(m.Magnet().ok());  // pulls the other two of kind 1
    EXPECT_EQ(m.tile(1).sp.bomb, 4);
    // The highest tile is laid over the bomb, so the tap on tile 5 that follows would bring the
    // count to 3 if covered bombs were counted.
    m.MoveHome(7, m.tile(1).home);  // covered, it keeps its count
    ASSERT_TRUE(m.Take(5).ok());
    EXPECT_EQ(m.tile(1).sp.bomb, 4);
}

TEST(SpecialsModelTest, FogThickensThenSpreadsAndATripleClearsIt) {
    // Tile 1 thick fog, tile 2 beside it without; kinds give a triple on demand.
    const std::vector<Point> homes = {{0, 0}, {78, 0}, {400, 0}, {500, 0}, {600, 0}, {700, 0}};
    const int kinds[] = {1, 2, 3, 3, 3, 4};
    BoardModel m;
    m.SetupPlain(3, homes.data(), kinds, 6);
    m.markSpecial(board::SpecialKind::Fog, 1);
    m.SetUpSpecial(board::SpecialKind::Fog, 1, 0);  // thick
    EXPECT_FALSE(m.isTakeable(1));
    // Tile 6 is the only one of its kind. It is used for the first placement so that the three 3s
    // are left for the triple.
    ASSERT_TRUE(m.Take(6).ok());
    EXPECT_EQ(m.tile(2).sp.fog, board::Fog::Light) << "no triple: the fog spreads";
    EXPECT_FALSE(m.isTakeable(2));
    // One placement separates light fog from thick, and both keep the tile from being taken. Two
    // tiles of kind 3 go into the rack before the third clears the fog, thick or light, from the
    // whole board.
    ASSERT_TRUE(m.Take(3).ok());
    EXPECT_EQ(m.tile(2).sp.fog, board::Fog::Thick) << "light fog thickens first";
    ASSERT_TRUE(m.Take(4).ok());
    ASSERT_TRUE(m.Take(5).ok());  // the triple
    EXPECT_EQ(m.tile(1).sp.fog, board::Fog::None);
    EXPECT_EQ(m.tile(2).sp.fog, board::Fog::None);
    EXPECT_TRUE(m.isTakeable(1));
    EXPECT_TRUE(m.isTakeable(2));
}

TEST(SpecialsModelTest, TheFogListHoldsEachTileOnceInTheOrderItWasLastFogged) {
    const std::vector<Point> homes = {{0, 0}, {100, 0}, {200, 0}};
    const int kinds[] = {1, 2, 3};
    BoardModel m;
    m.SetupPlain(3, homes.data(), kinds, 3);
    // Fogged, cleared and fogged again many times over (spreads after undos and continues).
    for (int round = 0; round < 500; ++round) {
        // Adding a tile that is already listed moves it to the end instead of listing it twice.
        // That keeps the list no longer than the number of tiles: 1000 calls here leave three
        // entries.
        m.AppendFog(1 + round % 3);
        m.AppendFog(2);
    }
    ASSERT_EQ(m.fogCount(), 3);
    // The last rounds fogged 3, 2; 1, 2; 2, 2.
    EXPECT_EQ(m.fogEntry(0), 3);
    EXPECT_EQ(m.fogEntry(1), 1);
    EXPECT_EQ(m.fogEntry(2), 2) << "the most recently fogged last";
    // Tile numbers run from 1 to 3 on this board, so 0 and 4 are the first numbers outside on
    // either side. Both are ignored.
    m.AppendFog(0);
    m.AppendFog(4);
    EXPECT_EQ(m.fogCount(), 3) << "no entry for a tile the board lacks";
}

TEST(SpecialsModelTest, AMysteryBoxOpensWhileThePairOfItsKindStandsInTheRack) {
    BoardModel m = Row({1, 1, 1, 2}, board::SpecialKind::Mystery);
    m.SetUpSpecial(board::SpecialKind::Mystery, 1);
    // One tile of the kind in the rack isn't enough: the box stays shut until the second stands
    // beside it.
    ASSERT_TRUE(m.Take(2).ok());
    EXPECT_FALSE(m.isTakeable(1));
    const auto r = m.Take(3);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(m.isTakeable(1)) << "the pair in the rack opened it";
    // The opened tile completes the triple. Tile 4, of another kind, is still on the board, so the
    // end stays None and doesn't turn to Won.
    EXPECT_TRUE(m.Take(1).ok());
    EXPECT_EQ(m.end(), EndState::None);
}

TEST(SpecialsModelTest, AStackReleasesItsNextTileWhenTheReleasedOneIsPlaced) {
    int level = 0;
    for (int l = 1; l <= kLevelsWithData && level == 0; ++l) {
        const auto& s = GetLevelSpecials(l);
        // Asks for at least three tiles in the stack, so that the release is seen more than once
        // and not just for the first tile.
        if (!s.stacks.empty() && s.stacks[0].count >= 3) level = l;
    }
    ASSERT_NE(level, 0);
    const TileMakerStack stack = GetLevelSpecials(level).stacks[0];
    BoardModel m;
    m.Setup({.level = level, .seed = 4});
    m.SettleEntrance();
    const Point anchor = m.tile(stack.anchor).home;
    // The anchor's count is one below the stack's, because the top tile is already out when the
    // level opens.
    EXPECT_EQ(m.tile(stack.anchor).sp.makerCount, stack.count - 1);
    // Place the released tiles one by one, however they are covered: the script's placement.
    for (int t = stack.top(); t > stack.anchor; --t) {
        ASSERT_FALSE(m.tile(t).sp.makerBadge) << t;
        // ScriptPlace puts a tile in the rack even if others cover it, so the board needs no
        // clearing first as it does in the undo test.
        ASSERT_TRUE(m.ScriptPlace(t).ok()) << t;
        m.Undo(1, false);  // keep the rack empty; it comes back where it left
        EXPECT_EQ(m.tile(t).home, (Point{anchor.x, anchor.y - 72.f}));
        EXPECT_FALSE(m.tile(t - 1).sp.makerBadge) << "the next tile slid out";
        EXPECT_EQ(m.tile(t - 1).home, (Point{anchor.x, anchor.y - 72.f}));
    }
}

}  // namespace

namespace {

// --- the creatures
// ----------------------------------------------------------------------------------------

// Tiles side by side, 78 units apart (each the neighbour of the next), in rows of six.
BoardModel Meadow(const std::vector<int>& kinds, int redBugs, bool sheep) {
    std::vector<Point> homes;
    for (size_t i = 0; i < kinds.size(); ++i) {
        // A spacing of 78 is beyond the 40 at which tiles cover each other, and rows lie 150
        // apart, so a tile here is kept from being taken by a creature or a special and not by
        // another tile.
        homes.push_back({-200.f + 78.f * float(i % 6), 200.f - 150.f * float(i / 6)});
    }
    BoardModel m;
    m.SetupPlain(111, homes.data(), kinds.data(), int(kinds.size()));
    // The creatures must be set and marked before LevelStart, which makes their first jump. The
    // board that comes back therefore already has its tiles held.
    m.setCreatures(redBugs, sheep);
    if (redBugs > 0) m.markSpecial(board::SpecialKind::RedBug, 1);
    if (sheep) m.markSpecial(board::SpecialKind::Sheep, 1);
    m.LevelStart();
    return m;
}

std::vector<int> Held(const BoardModel& m) {
    // Returns the numbers in rising order, each once. Two creatures on one tile would therefore
    // give a list of one.
    std::vector<int> out;
    for (int k = 1; k <= m.tileCount(); ++k) {
        if (m.tile(k).held) out.push_back(k);
    }
    return out;
}

// A takeable tile of `kind`, highest number first; 0 if none.
int TakeableOfKind(const BoardModel& m, int kind) {
    // Tests with creatures can't fix which tile to tap, as a creature may be sitting on it. This
    // asks the board each time and skips held tiles, unlike OnBoardOfKind.
    for (int k = m.tileCount(); k >= 1; --k) {
        if (m.kindOf(k) == kind && m.isTakeable(k)) return k;
    }
    return 0;
}

TEST(CreatureModelTest, ARedBugJumpsWithTenTilesLeftAndLeavesWithNine) {
    BoardModel m = Meadow({1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}, 1, false);
    ASSERT_EQ(Held(m).size(), 1u) << "the level start's jump";
    const int first = Held(m)[0];
    EXPECT_FALSE(m.isTakeable(first)) << "a held tile cannot be taken";
    for (int left : {11, 10}) {
        ASSERT_TRUE(m.Take(TakeableOfKind(m, 1)).ok());
        // A tile counts as done once it is placed, not only when its triple clears: after one tap
        // 12 - 1 = 11 are left, with that tile still in the rack.
        EXPECT_EQ(m.tileCount() - m.doneCount(), left);
        EXPECT_EQ(Held(m).size(), 1u) << left << " tiles left: it still jumps";
    }
    ASSERT_TRUE(m.Take(TakeableOfKind(m, 1)).ok());
    EXPECT_EQ(m.tileCount() - m.doneCount(), 9);
    EXPECT_TRUE(Held(m).empty()) << "9 tiles left: the bug has left and holds nothing";
}

TEST(CreatureModelTest, TwoRedBugsNeverHoldOneTileAndFogStaysThroughTheirJumps) {
    BoardModel m = Meadow({1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3}, 2, false);
    m.markSpecial(board::SpecialKind::Fog, 15);
    m.SetUpSpecial(board::SpecialKind::Fog, 15, 0);  // thick
    for (int move = 0; move < 3; ++move) {
        const std::vector<int> held = Held(m);
        // Held lists a tile once, so a size of 2 is what proves that the two bugs are on different
        // tiles.
        ASSERT_EQ(held.size(), 2u) << move;
        EXPECT_NE(held[0], held[1]);
        // Checked before the tap, because the third 1 completes a triple, and a triple clears the
        // fog.
        EXPECT_TRUE(m.tile(15).dimmed) << "a jump lets go of its own tiles only";
        ASSERT_TRUE(m.Take(TakeableOfKind(m, 1)).ok());
    }
}

TEST(CreatureModelTest, TheSheepLandsThreeTimesNeverTwiceInARowAndLeavesItsWool) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        BoardModel m = Meadow({1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3}, 0, true);
        // Throws away `seed` random draws. The sheep has already landed once inside Meadow, so
        // this varies the landings that follow and not the first.
        for (uint32_t i = 0; i < seed; ++i) m.stream().next();  // another landing order
        std::vector<int> landings;
        // Notes where the sheep is after each move, if it is on the board, and returns how many
        // tiles are held.
        auto landed = [&] {
            const std::vector<int> h = Held(m);
            if (!h.empty()) landings.push_back(h[0]);
            return h.size();
        };
        ASSERT_EQ(landed(), 1u);
        for (int move = 0; move < 4; ++move) {
            int k = 0;
            for (int kind : {1, 2, 3}) {
                if (k == 0) k = TakeableOfKind(m, kind);
            }
            ASSERT_NE(k, 0);
            ASSERT_TRUE(m.Take(k).ok());
            const size_t held = landed();
            // The landings come at the level start and after moves 0 and 1. From move 2 on the
            // sheep is gone and no tile may be held.
            if (move >= 2) {
                EXPECT_EQ(held, 0u) << "after its third landing the sheep has left";
            }
        }
        ASSERT_GE(landings.size(), 2u);
        for (size_t i = 1; i < landings.size(); ++i) EXPECT_NE(landings[i], landings[i - 1]);
        // Wool outlasts the sheep but can be cleared by a neighbour that leaves, so the number of
        // woolly tiles varies with the seed and the test asks for at least one.
        int wool = 0;
        for (int k = 1; k <= m.tileCount(); ++k) wool += m.tile(k).sp.wool ? 1 : 0;
        EXPECT_GE(wool, 1) << "wool stays until a neighbour clears it";
    }
}

}  // namespace

namespace {

TEST(CreatureModelTest, WithNoTileToLandOnACreatureHoldsNothing) {
    // Every tile carries a key: no tile qualifies, at the level start or later.
    for (const auto& [bugs, sheep] :
         {std::pair{1, false}, std::pair{2, false}, std::pair{0, true}}) {
        std::vector<Point> homes;
        const std::vector<int> kinds(12, 1);
        for (size_t i = 0; i < kinds.size(); ++i) homes.push_back({-200.f + 78.f * float(i), 0});
        BoardModel m;
        m.SetupPlain(111, homes.data(), kinds.data(), int(kinds.size()));
        // The keys are in place before the creatures are set and the level starts, so that even
        // the first jump finds no tile to land on.
        for (int k = 1; k <= m.tileCount(); ++k) {
            m.markSpecial(board::SpecialKind::Key, k);
            m.SetUpSpecial(board::SpecialKind::Key, k);
        }
        m.setCreatures(bugs, sheep);
        m.markSpecial(bugs > 0 ? board::SpecialKind::RedBug : board::SpecialKind::Sheep, 1);
        const board::MoveResult r = m.LevelStart();
        EXPECT_TRUE(Held(m).empty());
        // With no landing tile found, the search's result must not reach the change list: tile
        // numbers start at 1, and 0 means none.
        for (int i = 0; i < r.changeCount; ++i) {
            EXPECT_GE(r.changes[size_t(i)].tile, 1) << "no change names tile 0";
        }
        EXPECT_TRUE(m.Take(12).ok()) << "the first tap collects the key";
        // The second tap places the tile. The other eleven still carry their keys, so the jump
        // after this move has nowhere to land either.
        EXPECT_TRUE(m.Take(12).ok());
        EXPECT_TRUE(Held(m).empty());
    }
}

}  // namespace
