// solver: searches the board model for a winning sequence of taps, and reports the levels'
// difficulty.
//
//   solver --level L --seed S [--budget N]
//       solves the level's deal of report seed S (or, with --deal D, the deal seed D itself) and
//       prints "level L deal D won|no-win|budget TAPS NODES", then the taps in order.
//       --without KIND[,KIND...] leaves those specials off (glue, key, curtain, cover, grass,
//       chain, maker, bomb, fog, redbug, sheep, mystery): which of them keeps a deal from a win.
//   solver --report [--levels A-B] [--deals 20] [--budget N] [--jobs 8] [--csv FILE]
//       solves and plays (by the fair rule) every deal of every level, prints a table and the
//       curve, and writes the rows to FILE (docs/level-curve.csv of the source tree by default;
//       --csv - writes none).
//   solver --check [--csv FILE]
//       prints the curve the rows of FILE reach; exit status 3 when a rule does not hold.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tools/solver/Report.h"

namespace {

bool ParseRange(const char* text, int& first, int& last) {
    char* end = nullptr;
    const long a = std::strtol(text, &end, 10);
    long b = a;
    if (*end == '-') b = std::strtol(end + 1, &end, 10);
    if (*end != '\0' || a < 1 || b < a || b > kLevelsWithData) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

bool ParseSpecials(const char* text, uint32_t& specials) {
    static const char* const kNames[] = {"glue",  "key",  "curtain", "cover",  "grass", "chain",
                                         "maker", "bomb", "fog",     "redbug", "sheep", "mystery"};
    static_assert(std::size(kNames) == board::kSpecialKinds);
    std::string all = text;
    size_t at = 0;
    while (at <= all.size()) {
        const size_t comma = std::min(all.find(',', at), all.size());
        const std::string name = all.substr(at, comma - at);
        bool found = false;
        for (int k = 0; k < board::kSpecialKinds; ++k) {
            if (name == kNames[k]) {
                specials &= ~board::Bit(static_cast<board::SpecialKind>(k));
                found = true;
            }
        }
        if (!found) return false;
        at = comma + 1;
    }
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: solver --level L (--seed S | --deal D) [--budget N] [--without KINDS]\n"
                 "       solver --report [--levels A-B] [--deals N] [--budget N] [--jobs N] "
                 "[--csv FILE|-]\n"
                 "       solver --check [--csv FILE]\n");
    return 1;
}

int PrintCurve(const std::vector<solver::LevelRow>& rows) {
    bool all = true;
    for (const solver::CurveLine& c : solver::CheckCurve(rows)) {
        std::printf("%-62s %-40s %s\n", c.rule.c_str(), c.reached.c_str(),
                    c.holds ? "holds" : "MISSED");
        all = all && c.holds;
    }
    return all ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    enum class Mode { None, One, Report, Check } mode = Mode::None;
    int level = 0, first = 1, last = kLevelsWithData, deals = solver::kReportDeals;
    int jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    long long budget = solver::kReportBudget;
    uint32_t seed = 1, deal = 0;
    bool haveDeal = false;
    uint32_t specials = board::kAllSpecials;
    std::string csv = std::string(TILECOVE_SOURCE_DIR) + "/docs/level-curve.csv";
    for (int i = 1; i < argc; ++i) {
        const bool v = i + 1 < argc;
        if (std::strcmp(argv[i], "--level") == 0 && v) {
            mode = Mode::One;
            level = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && v) {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--deal") == 0 && v) {
            deal = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
            haveDeal = true;
        } else if (std::strcmp(argv[i], "--without") == 0 && v) {
            if (!ParseSpecials(argv[++i], specials)) return Usage();
        } else if (std::strcmp(argv[i], "--budget") == 0 && v) {
            budget = std::atoll(argv[++i]);
        } else if (std::strcmp(argv[i], "--report") == 0) {
            mode = Mode::Report;
        } else if (std::strcmp(argv[i], "--check") == 0) {
            mode = Mode::Check;
        } else if (std::strcmp(argv[i], "--levels") == 0 && v) {
            if (!ParseRange(argv[++i], first, last)) return Usage();
        } else if (std::strcmp(argv[i], "--deals") == 0 && v) {
            deals = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--jobs") == 0 && v) {
            jobs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--csv") == 0 && v) {
            csv = argv[++i];
        } else {
            return Usage();
        }
    }
    if (budget < 1 || deals < 1 || deals > 1000 || jobs < 1 || jobs > 64) return Usage();

    if (mode == Mode::One) {
        if (level < 1 || level > kLevelsWithData) return Usage();
        const uint32_t d = haveDeal ? deal : solver::ReportDealSeed(seed, level);
        solver::Search search({budget});
        const solver::Solution s = search.Solve(solver::StartBoard(level, d, specials));
        std::printf("level %d deal %u %s %zu taps, %lld nodes, %lld states, deepest %d\n", level, d,
                    solver::VerdictName(s.verdict), s.taps.size(), static_cast<long long>(s.nodes),
                    static_cast<long long>(s.states), s.deepest);
        for (size_t i = 0; i < s.taps.size(); ++i)
            std::printf("%d%c", s.taps[i], i + 1 == s.taps.size() ? '\n' : ' ');
        return 0;
    }
    if (mode == Mode::Check) {
        std::vector<solver::LevelRow> rows;
        std::string error;
        if (!solver::ReadCsv(csv, rows, error)) {
            std::fprintf(stderr, "solver: %s\n", error.c_str());
            return 1;
        }
        return PrintCurve(rows);
    }
    if (mode != Mode::Report) return Usage();

    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<solver::LevelRow> rows =
        solver::MeasureLevels(first, last, deals, budget, jobs);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%5s %5s %5s %8s %6s %7s %8s %7s %7s %9s\n", "level", "tiles", "group", "solvable",
                "no-win", "unknown", "fair won", "taps", "moves", "nodes");
    for (const solver::LevelRow& r : rows) {
        std::printf("%5d %5d %5d %5d/%-2d %6d %7d %5d/%-2d %7.1f %7.1f %9.0f\n", r.level, r.tiles,
                    r.group, r.solvable, r.deals, r.noWin, r.unknown, r.fairWon, r.deals,
                    r.solutionTaps, r.fairMoves, r.nodes);
    }
    std::printf("%d levels x %d deals in %.1f s on %d threads\n", last - first + 1, deals, seconds,
                jobs);
    const int status = PrintCurve(rows);
    if (csv != "-") {
        std::ofstream out(csv, std::ios::binary | std::ios::trunc);
        out << solver::kCsvHeader << "\n";
        for (const solver::LevelRow& r : rows) out << solver::CsvLine(r) << "\n";
        out.close();
        if (!out) {
            std::fprintf(stderr, "solver: cannot write %s\n", csv.c_str());
            return 1;
        }
        std::printf("rows written to %s\n", csv.c_str());
    }
    return status;
}
