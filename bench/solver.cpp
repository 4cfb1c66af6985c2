// The level solver: nodes (taps tried) per second on the largest level, the time to settle the
// hardest level of the checked-in report (all its report deals, each to a win, a proof or the
// budget), and the report's own pace (a sample of levels, scaled to 300 levels x 20 deals on
// 8 threads).
// Targets: the whole report under 5 minutes on 8 cores.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_main.h"
#include "game/levels/LevelData.h"
#include "tools/solver/Report.h"
#include "tools/solver/Solver.h"

namespace {

int LargestLevel() {
    int largest = 1;
    for (int level = 1; level <= kLevelsWithData; ++level) {
        if (LevelTileCount(level) > LevelTileCount(largest)) largest = level;
    }
    return largest;
}

// The level the checked-in report spent the most nodes on (the largest level without a report).
int HardestLevel() {
    std::vector<solver::LevelRow> rows;
    std::string error;
    if (!solver::ReadCsv(std::string(TILECOVE_SOURCE_DIR) + "/docs/level-curve.csv", rows, error)) {
        return LargestLevel();
    }
    int best = LargestLevel();
    double most = -1;
    for (const solver::LevelRow& r : rows) {
        if (r.nodes > most) {
            most = r.nodes;
            best = r.level;
        }
    }
    return best;
}

void BM_SolverNodes(benchmark::State& state) {
    const int level = LargestLevel();
    int64_t nodes = 0;
    for (auto _ : state) {
        solver::Search search({100000});
        const solver::Solution s =
            search.Solve(solver::StartBoard(level, solver::ReportDealSeed(1, level)));
        nodes += s.nodes;
        benchmark::DoNotOptimize(s);
    }
    state.counters["nodes per second"] =
        benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
    state.counters["level"] = level;
}
BENCHMARK(BM_SolverNodes)->Unit(benchmark::kMillisecond);

void BM_SolverHardestLevel(benchmark::State& state) {
    const int level = HardestLevel();
    for (auto _ : state) {
        const solver::LevelRow row = solver::MeasureLevel(level, 20, 200000);
        benchmark::DoNotOptimize(row);
        state.counters["solvable"] = row.solvable;
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_SolverHardestLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every tenth level on 8 threads, all 20 deals; the estimate is the time times ten.
void BM_SolverReportEstimate(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<solver::LevelRow> rows;
        std::vector<int> sample;
        for (int l = 5; l <= kLevelsWithData; l += 10) sample.push_back(l);
        std::atomic<size_t> next{0};
        std::vector<std::thread> pool;
        for (int j = 0; j < 8; ++j) {
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < sample.size();) {
                    benchmark::DoNotOptimize(solver::MeasureLevel(sample[i], 20, 200000));
                }
            });
        }
        for (std::thread& t : pool) t.join();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["whole report estimate_s"] = s * 10;
    }
}
BENCHMARK(BM_SolverReportEstimate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

TILECOVE_BENCH_MAIN()
