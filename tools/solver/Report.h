// The difficulty report: for each level and each of its report deals, whether the solver wins
// the deal (or proves it lost), and whether the fair player clears it; one row per level, kept
// as a CSV in the repo, and the curve the rows must meet.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "game/levels/LevelData.h"
#include "tools/autoplay/FairRule.h"
#include "tools/solver/Solver.h"

namespace solver {

// The report's budget per deal: a node count, so a report reads the same on any machine.
inline constexpr int64_t kReportBudget = 200000;
inline constexpr int kReportDeals = 20;

struct LevelRow {
    int level = 0;
    int tiles = 0;
    int group = 0;
    int deals = 0;
    int solvable = 0;         // deals the solver won
    int noWin = 0;            // deals proven lost
    int unknown = 0;          // deals where the budget ran out
    int fairWon = 0;          // deals the fair player cleared
    double solutionTaps = 0;  // mean taps of the solver's wins
    double fairMoves = 0;     // mean taps of the fair player's games
    double nodes = 0;         // mean nodes per deal
    // Deal by deal: the solver's verdict (W won, N no win, B budget) and the fair game (1 won).
    std::string solverDeals, fairDeals;

    double solvableShare() const { return deals ? double(solvable) / deals : 0; }
    double fairShare() const { return deals ? double(fairWon) / deals : 0; }
};

// The verdict on one deal: a game the fair player wins is a winning sequence found at once;
// only the deals it loses are searched. `fair` receives the fair player's game.
inline Solution SolveDeal(Search& search, const board::BoardModel& start,
                          autoplay::FairGame& fair) {
    fair = autoplay::PlayFair(start);
    if (fair.won) {
        Solution s;
        s.verdict = Verdict::Won;
        s.taps = fair.taps;
        s.nodes = fair.moves;
        s.deepest = fair.moves;
        return s;
    }
    return search.Solve(start);
}

inline LevelRow MeasureLevel(int level, int deals, int64_t budget) {
    LevelRow row;
    row.level = level;
    row.tiles = LevelTileCount(level);
    row.group = LevelGroupSize(level);
    row.deals = deals;
    Search search({budget});
    int64_t nodes = 0, taps = 0, fairMoves = 0;
    for (int s = 1; s <= deals; ++s) {
        const board::BoardModel start = StartBoard(level, ReportDealSeed(uint32_t(s), level));
        autoplay::FairGame g;
        const Solution sol = SolveDeal(search, start, g);
        nodes += sol.nodes;
        row.solverDeals += sol.verdict == Verdict::Won     ? 'W'
                           : sol.verdict == Verdict::NoWin ? 'N'
                                                           : 'B';
        if (sol.verdict == Verdict::Won) {
            ++row.solvable;
            taps += static_cast<int64_t>(sol.taps.size());
        } else if (sol.verdict == Verdict::NoWin) {
            ++row.noWin;
        } else {
            ++row.unknown;
        }
        row.fairWon += g.won ? 1 : 0;
        row.fairDeals += g.won ? '1' : '0';
        fairMoves += g.moves;
    }
    row.solutionTaps = row.solvable ? double(taps) / row.solvable : 0;
    row.fairMoves = deals ? double(fairMoves) / deals : 0;
    row.nodes = deals ? double(nodes) / deals : 0;
    return row;
}

// Levels first..last on `jobs` threads.
inline std::vector<LevelRow> MeasureLevels(int first, int last, int deals, int64_t budget,
                                           int jobs) {
    std::vector<LevelRow> rows(static_cast<size_t>(last - first + 1));
    // The biggest levels first, so no thread is left with a long one at the end.
    std::vector<int> order;
    for (int l = first; l <= last; ++l) order.push_back(l);
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return LevelTileCount(a) > LevelTileCount(b); });
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (int j = 0; j < std::max(1, jobs); ++j) {
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < order.size();) {
                const int l = order[i];
                rows[static_cast<size_t>(l - first)] = MeasureLevel(l, deals, budget);
            }
        });
    }
    for (std::thread& t : pool) t.join();
    return rows;
}

inline const char* kCsvHeader =
    "level,tiles,group,deals,solvable,no_win,unknown,fair_won,solution_taps,fair_moves,nodes,"
    "solver_deals,fair_deals";

inline std::string CsvLine(const LevelRow& r) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d,%d,%d,%d,%.1f,%.1f,%.0f,", r.level, r.tiles,
                  r.group, r.deals, r.solvable, r.noWin, r.unknown, r.fairWon, r.solutionTaps,
                  r.fairMoves, r.nodes);
    return buf + r.solverDeals + "," + r.fairDeals;
}

inline bool ReadCsv(const std::string& path, std::vector<LevelRow>& rows, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    if (!std::getline(in, line) || line != kCsvHeader) {
        error = path + ": the first line is not the report's header";
        return false;
    }
    int n = 1;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty()) continue;
        LevelRow r;
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
        bool good = f.size() == 13;
        auto num = [&](size_t i, auto& out) {
            if (!good) return;
            char* end = nullptr;
            const double v = std::strtod(f[i].c_str(), &end);
            good = !f[i].empty() && *end == '\0';
            out = static_cast<std::remove_reference_t<decltype(out)>>(v);
        };
        num(0, r.level), num(1, r.tiles), num(2, r.group), num(3, r.deals), num(4, r.solvable);
        num(5, r.noWin), num(6, r.unknown), num(7, r.fairWon), num(8, r.solutionTaps);
        num(9, r.fairMoves), num(10, r.nodes);
        if (good) {
            r.solverDeals = f[11];
            r.fairDeals = f[12];
            good = r.deals > 0 && r.solverDeals.size() == size_t(r.deals) &&
                   r.fairDeals.size() == size_t(r.deals) &&
                   r.solverDeals.find_first_not_of("WNB") == std::string::npos &&
                   r.fairDeals.find_first_not_of("01") == std::string::npos;
        }
        if (!good) {
            error = path + ": line " + std::to_string(n) + " is not a report row";
            return false;
        }
        rows.push_back(r);
    }
    return true;
}

// The curve a casual player can win, checked on a report's rows: each line says one rule, what
// the rows reach and whether that holds.
struct CurveLine {
    std::string rule;
    std::string reached;
    bool holds = false;
};

inline std::vector<CurveLine> CheckCurve(const std::vector<LevelRow>& rows) {
    std::vector<CurveLine> out;
    auto band = [&](int first, int last, double need) {
        int won = 0, deals = 0;
        for (const LevelRow& r : rows) {
            if (r.level < first || r.level > last) continue;
            won += r.fairWon;
            deals += r.deals;
        }
        const double share = deals ? double(won) / deals : 0;
        char rule[80], reached[80];
        std::snprintf(rule, sizeof rule, "fair player clears levels %d-%d at least %.0f %%", first,
                      last, need * 100);
        std::snprintf(reached, sizeof reached, "%.1f %%", share * 100);
        out.push_back({rule, reached, deals > 0 && share >= need});
    };
    int below95 = 0, below15 = 0, worst = -1;
    double worstShare = 2;
    for (const LevelRow& r : rows) {
        if (r.solvableShare() < 0.95) ++below95;
        if (r.fairShare() < 0.15) ++below15;
        if (r.fairShare() < worstShare) {
            worstShare = r.fairShare();
            worst = r.level;
        }
    }
    out.push_back({"every level solvable for at least 95 % of deals",
                   std::to_string(below95) + " levels below", below95 == 0});
    band(1, 20, 0.90);
    band(21, 100, 0.60);
    band(101, 300, 0.35);
    char reached[80];
    std::snprintf(reached, sizeof reached, "%d levels below, the lowest level %d at %.0f %%",
                  below15, worst, worstShare * 100);
    out.push_back({"no level below 15 % for the fair player", reached, below15 == 0});
    // Spread: the hard levels (the fair player below 35 %) may not bunch up: no run of ten
    // consecutive levels holds more than four of them.
    int most = 0, at = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        int hard = 0;
        for (size_t j = i; j < rows.size() && rows[j].level < rows[i].level + 10; ++j)
            hard += rows[j].fairShare() < 0.35 ? 1 : 0;
        if (hard > most) {
            most = hard;
            at = rows[i].level;
        }
    }
    out.push_back({"hard levels spread: at most 4 in any 10 consecutive levels",
                   std::to_string(most) + " from level " + std::to_string(at), most <= 4});
    return out;
}

}  // namespace solver
