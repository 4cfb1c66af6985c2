// The level solver, the fair player's rule and the difficulty report: sequences the solver finds
// on the board model are won when tapped on the real level screen; a forced pile that overflows
// the rack is proven lost; the fair rule picks as a good player would; the curve rules catch a
// band below its share, a level below the floor and hard levels bunched together; the checked-in
// report reads back and a sample of its levels solves to the same verdicts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/levels/LevelData.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/FairRule.h"
#include "tools/solver/Report.h"
#include "tools/solver/Solver.h"

namespace {

bool Quick() {
    const char* q = std::getenv("TILECOVE_QUICK");
    return q && *q && std::string(q) != "0";
}

// A pile of tiles on one point, kinds given from the top down: only the top tile is ever free.
board::BoardModel Pile(const std::vector<int>& topDown) {
    const int n = static_cast<int>(topDown.size());
    std::vector<board::Point> homes(static_cast<size_t>(n), board::Point{0.f, 0.f});
    std::vector<int> kinds(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) kinds[static_cast<size_t>(n - 1 - i)] = topDown[size_t(i)];
    board::BoardModel m;
    m.SetupPlain(2, homes.data(), kinds.data(), n);
    return m;
}

// Found sequences, tapped through the level screen as a player taps (waiting for input between
// taps), win there: plain levels, glue, ice, a tile maker, bombs, grass, chains, fog, curtains,
// a red bug, mystery boxes, the wild-card levels, sheep, gifts.
TEST(SolverTest, FoundSequencesWinOnTheLevelScreen) {
    std::vector<int> levels = {2, 12, 13, 22, 33, 41, 70, 81, 84, 96, 112, 126, 141, 156, 173};
    if (Quick()) levels = {2, 41, 112};
    for (int level : levels) {
        // The first of a few deals the solver wins within its budget.
        bool replayed = false;
        for (uint32_t seed = 1; seed <= 6 && !replayed; ++seed) {
            solver::Solution found;
            autoplay::Options o;
            o.seed = seed;
            o.plan = [&](uint32_t dealSeed) {
                solver::Search search({200000});
                found = search.Solve(solver::StartBoard(level, dealSeed));
                return found.taps;
            };
            autoplay::Player player(o);
            const autoplay::Result r = player.Play(level);
            if (found.verdict != solver::Verdict::Won) continue;
            replayed = true;
            EXPECT_TRUE(r.won) << "level " << level << " seed " << seed << ": " << r.problem;
            EXPECT_EQ(r.moves, static_cast<int>(found.taps.size())) << "level " << level;
        }
        EXPECT_TRUE(replayed) << "level " << level << ": the solver won none of six deals";
    }
}

TEST(SolverTest, ProvesAForcedOverflowLostAndWinsAPileThatClears) {
    struct Case {
        const char* name;
        std::vector<int> topDown;
        solver::Verdict verdict;
    };
    const std::vector<Case> cases = {
        {"seven kinds on top fill the rack",
         {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7},
         solver::Verdict::NoWin},
        {"triples in order", {1, 1, 1, 2, 2, 2, 3, 3, 3}, solver::Verdict::Won},
        {"six kinds interleaved overflow",
         {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6},
         solver::Verdict::NoWin},
        {"pairs interleaved fit", {1, 2, 1, 2, 1, 2, 3, 4, 3, 4, 3, 4}, solver::Verdict::Won},
    };
    for (const Case& c : cases) {
        const board::BoardModel m = Pile(c.topDown);
        solver::Search search({100000});
        const solver::Solution s = search.Solve(m);
        EXPECT_EQ(s.verdict, c.verdict) << c.name;
        if (c.verdict == solver::Verdict::Won) {
            // The pile has one order: its tiles from the top down.
            ASSERT_EQ(s.taps.size(), c.topDown.size()) << c.name;
            for (size_t i = 0; i < s.taps.size(); ++i)
                EXPECT_EQ(s.taps[i], static_cast<int>(c.topDown.size() - i)) << c.name;
        } else {
            EXPECT_TRUE(s.taps.empty()) << c.name;
        }
    }
}

TEST(SolverTest, StopsAtItsBudgetWithoutAVerdict) {
    const board::BoardModel m = solver::StartBoard(128, solver::ReportDealSeed(1, 128));
    solver::Search search({50});
    const solver::Solution s = search.Solve(m);
    if (s.verdict == solver::Verdict::Won) GTEST_SKIP() << "won within 50 taps";
    EXPECT_EQ(s.verdict, solver::Verdict::Budget);
    EXPECT_EQ(s.nodes, 50);
}

TEST(SolverTest, TheSameStateHashesTheSameAndATapChangesIt) {
    const board::BoardModel a = solver::StartBoard(57, solver::ReportDealSeed(2, 57));
    const board::BoardModel b = solver::StartBoard(57, solver::ReportDealSeed(2, 57));
    EXPECT_EQ(solver::Search::StateHash(a), solver::Search::StateHash(b));
    std::array<int16_t, board::kModelMaxTiles> taps{};
    ASSERT_GT(solver::TapsOf(a, taps), 0);
    board::BoardModel c = a;
    ASSERT_TRUE(c.Take(taps[0]).ok());
    EXPECT_NE(solver::Search::StateHash(a), solver::Search::StateHash(c));
}

// The fair rule on a board laid out by hand: three free tiles side by side, one of them on top
// of two darkened ones.
TEST(FairRuleTest, CompletesATripleFirstThenUncoversTheMost) {
    // Tiles 1, 2: covered by tile 5 (on their shared edge); tiles 3, 4, 5, 6: free.
    const std::vector<board::Point> homes = {{0, 0},   {78, 0}, {300, 0},
                                             {400, 0}, {39, 0}, {500, 0}};
    std::vector<int> kinds = {1, 1, 2, 3, 3, 2};
    board::BoardModel m;
    m.SetupPlain(2, homes.data(), kinds.data(), 6);
    ASSERT_FALSE(m.isFree(1));
    ASSERT_FALSE(m.isFree(2));
    // Nothing in the rack: tile 5 uncovers two tiles.
    EXPECT_EQ(autoplay::FairOrder(m).front(), 5);
    // With kind 2 twice in the rack, a kind-2 tile completes the triple first.
    std::vector<int> kinds2 = {1, 1, 2, 3, 2, 2};
    board::BoardModel m2;
    m2.SetupPlain(2, homes.data(), kinds2.data(), 6);
    ASSERT_TRUE(m2.Take(6).ok());
    ASSERT_TRUE(m2.Take(3).ok());
    EXPECT_EQ(autoplay::FairOrder(m2).front(), 5);
    EXPECT_EQ(m2.kindOf(autoplay::FairOrder(m2).front()), 2);
}

TEST(FairRuleTest, AvoidsFillingTheRackWhileAnotherTapKeepsRoom) {
    // Six distinct kinds in the rack; a seventh kind would lose, a tile of a held kind not.
    std::vector<board::Point> homes;
    std::vector<int> kinds;
    for (int i = 0; i < 8; ++i) {
        homes.push_back({float(i * 100), 0.f});
        kinds.push_back(i < 6 ? i + 1 : (i == 6 ? 7 : 1));
    }
    board::BoardModel m;
    m.SetupPlain(2, homes.data(), kinds.data(), 8);
    for (int k = 1; k <= 6; ++k) ASSERT_TRUE(m.Take(k).ok());
    EXPECT_EQ(autoplay::FairOrder(m).front(), 8);
}

// A glued pair brings its partner's kind: with one tile of its kind in the rack it completes no
// triple, so a tile that does complete one goes first.
TEST(FairRuleTest, AGluedPairOfTwoKindsCompletesNoTripleOnItsOwn) {
    // Tiles 1, 2, 3 go into the rack (kinds 1, 3, 3); tile 4 (kind 3) completes a triple;
    // tiles 5 and 6 (kinds 1 and 2) are glued side by side.
    const std::vector<board::Point> homes = {{0, 0},   {100, 0}, {200, 0},
                                             {300, 0}, {400, 0}, {478, 0}};
    std::vector<int> kinds = {1, 3, 3, 3, 1, 2};
    board::BoardModel m;
    m.SetupPlain(2, homes.data(), kinds.data(), 6);
    m.SetUpGlue(5, 6, 1);
    for (int k = 1; k <= 3; ++k) ASSERT_TRUE(m.Take(k).ok());
    ASSERT_EQ(m.takeableGluePartner(5), 6);
    EXPECT_EQ(autoplay::FairOrder(m).front(), 4);
    // With the same kind on both glued tiles the pair does complete the triple.
    m.SetKind(6, 1);
    const std::vector<int> order = autoplay::FairOrder(m);
    EXPECT_TRUE(order.front() == 4 || order.front() == 5) << order.front();
}

// A frozen board, on a small fixture: three tiles that make a triple, and two grass tiles far
// from everything, which no move of a neighbour ever opens. Once the triple is gone no tap is
// possible: the fair game stops there, not won and frozen. Without the grass it clears.
TEST(FairRuleTest, StopsOnAFrozenBoardAndSaysSo) {
    const std::vector<board::Point> homes = {{0, 0}, {100, 0}, {200, 0}, {-400, 200}, {400, 200}};
    const std::vector<int> kinds = {1, 1, 1, 2, 2};
    for (const bool grass : {true, false}) {
        board::BoardModel m;
        m.SetupPlain(2, homes.data(), kinds.data(), 5);
        if (grass) {
            for (int k : {4, 5}) ASSERT_TRUE(m.SetUpSpecial(board::SpecialKind::Grass, k));
        }
        const autoplay::FairGame g = autoplay::PlayFair(m);
        EXPECT_EQ(g.won, !grass) << "grass " << grass;
        EXPECT_EQ(g.frozen, grass) << "grass " << grass;
        EXPECT_EQ(g.moves, grass ? 3 : 5) << "grass " << grass;
    }
}

// A deal the fair player wins needs no search: its taps are the winning sequence, and they win
// when made again.
TEST(SolverTest, TheFairPlayersWinIsTheDealsVerdict) {
    for (int level : {2, 5, 13}) {
        const board::BoardModel start = solver::StartBoard(level, solver::ReportDealSeed(1, level));
        solver::Search search({1000});
        autoplay::FairGame fair;
        const solver::Solution s = solver::SolveDeal(search, start, fair);
        if (!fair.won) continue;
        EXPECT_EQ(s.verdict, solver::Verdict::Won) << level;
        ASSERT_EQ(s.taps, fair.taps) << level;
        board::BoardModel m = start;
        for (int tap : s.taps) ASSERT_TRUE(m.Take(tap).ok()) << level;
        EXPECT_EQ(m.end(), board::EndState::Won) << level;
    }
}

solver::LevelRow Row(int level, int fairWon, int solvable = 20) {
    solver::LevelRow r;
    r.level = level;
    r.deals = 20;
    r.solvable = solvable;
    r.fairWon = fairWon;
    return r;
}

// A curve that holds everywhere, and each rule missed by one change.
TEST(CurveTest, EachRuleCatchesItsMiss) {
    auto good = [] {
        std::vector<solver::LevelRow> rows;
        for (int l = 1; l <= 300; ++l) rows.push_back(Row(l, l <= 20 ? 19 : l <= 100 ? 14 : 9));
        return rows;
    };
    auto missed = [](const std::vector<solver::LevelRow>& rows) {
        std::vector<std::string> out;
        for (const solver::CurveLine& c : solver::CheckCurve(rows))
            if (!c.holds) out.push_back(c.rule);
        return out;
    };
    EXPECT_TRUE(missed(good()).empty());
    struct Case {
        const char* what;
        void (*spoil)(std::vector<solver::LevelRow>&);
        const char* rule;
    };
    const Case cases[] = {
        {"one level solvable in 18 of 20 deals", [](auto& r) { r[40].solvable = 18; },
         "every level solvable for at least 95 % of deals"},
        {"levels 1-20 at 85 %",
         [](auto& r) {
             for (int i = 0; i < 20; ++i) r[size_t(i)].fairWon = 17;
         },
         "fair player clears levels 1-20 at least 90 %"},
        {"levels 21-100 at 55 %",
         [](auto& r) {
             for (int i = 20; i < 100; ++i) r[size_t(i)].fairWon = 11;
         },
         "fair player clears levels 21-100 at least 60 %"},
        {"levels 101-300 at 30 %, the hard ones spread",
         [](auto& r) {
             for (int i = 100; i < 300; ++i) r[size_t(i)].fairWon = i % 10 < 3 ? 4 : 7;
         },
         "fair player clears levels 101-300 at least 35 %"},
        {"level 150 at 10 %", [](auto& r) { r[149].fairWon = 2; },
         "no level below 15 % for the fair player"},
        {"five hard levels in a row",
         [](auto& r) {
             for (int i = 50; i < 55; ++i) r[size_t(i)].fairWon = 5;
         },
         "hard levels spread: at most 4 in any 10 consecutive levels"},
    };
    for (const Case& c : cases) {
        std::vector<solver::LevelRow> rows = good();
        c.spoil(rows);
        EXPECT_EQ(missed(rows), std::vector<std::string>{c.rule}) << c.what;
    }
}

}  // namespace

namespace {

std::vector<solver::LevelRow> CheckedInReport() {
    std::vector<solver::LevelRow> rows;
    std::string error;
    EXPECT_TRUE(
        solver::ReadCsv(std::string(TILECOVE_SOURCE_DIR) + "/docs/level-curve.csv", rows, error))
        << error;
    return rows;
}

// The checked-in report covers every level with its twenty deals, its counts agree with its
// deal-by-deal columns, and a sample of thirty levels (every tenth) solves and plays to the same
// verdicts again: the report was made from the level data as it stands.
TEST(LevelReportTest, TheCheckedInReportMatchesTheLevelData) {
    const std::vector<solver::LevelRow> rows = CheckedInReport();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kLevelsWithData));
    for (size_t i = 0; i < rows.size(); ++i) {
        const solver::LevelRow& r = rows[i];
        ASSERT_EQ(r.level, static_cast<int>(i) + 1);
        EXPECT_EQ(r.deals, solver::kReportDeals) << r.level;
        EXPECT_EQ(r.tiles, LevelTileCount(r.level)) << r.level;
        EXPECT_EQ(r.group, LevelGroupSize(r.level)) << r.level;
        EXPECT_EQ(r.solvable, std::count(r.solverDeals.begin(), r.solverDeals.end(), 'W'));
        EXPECT_EQ(r.noWin, std::count(r.solverDeals.begin(), r.solverDeals.end(), 'N'));
        EXPECT_EQ(r.fairWon, std::count(r.fairDeals.begin(), r.fairDeals.end(), '1'));
    }
    const int step = Quick() ? 30 : 10;
    for (int level = 5; level <= kLevelsWithData; level += step) {
        const solver::LevelRow& r = rows[static_cast<size_t>(level - 1)];
        const board::BoardModel start = solver::StartBoard(level, solver::ReportDealSeed(1, level));
        solver::Search search({solver::kReportBudget});
        autoplay::FairGame fair;
        const solver::Solution s = solver::SolveDeal(search, start, fair);
        const char verdict = s.verdict == solver::Verdict::Won     ? 'W'
                             : s.verdict == solver::Verdict::NoWin ? 'N'
                                                                   : 'B';
        EXPECT_EQ(verdict, r.solverDeals[0]) << "level " << level << " deal 1";
        EXPECT_EQ(fair.won ? '1' : '0', r.fairDeals[0]) << "level " << level << " deal 1";
    }
}

// The designed levels meet the curve; `solver --check` prints where they stand.
TEST(LevelReportTest, TheCheckedInReportMeetsTheCurve) {
    for (const solver::CurveLine& c : solver::CheckCurve(CheckedInReport()))
        EXPECT_TRUE(c.holds) << c.rule << ": " << c.reached;
}

}  // namespace
