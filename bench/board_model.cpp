// The board model on the largest level (144 tiles): takes into the rack (the close-up, triples
// and reactions included) as a search makes them, and the copy a search branches with.
// Target: at least 1,000,000 takes per second.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "bench/bench_main.h"
#include "game/board/BoardModel.h"
#include "game/levels/LevelData.h"

namespace {

int LargestLevel() {
    int largest = 1;
    for (int level = 1; level <= kLevelsWithData; ++level) {
        if (LevelTileCount(level) > LevelTileCount(largest)) largest = level;
    }
    return largest;
}

board::BoardModel Start() {
    board::BoardModel m;
    m.Setup({.level = LargestLevel(), .seed = 1});
    m.SettleEntrance();
    m.LevelStart();
    return m;
}

// A greedy game: a tile that completes a triple, else one that pairs, else the kind with the
// most free tiles. Its takes, in order, until the level ends or nothing can be taken.
std::vector<int> GreedyGame(board::BoardModel m) {
    std::vector<int> takes;
    while (m.end() == board::EndState::None) {
        std::map<int, int> inRack, freeOfKind;
        for (int s = 1; s <= m.rackCapacity(); ++s) {
            if (m.rackKind(s) != 0) ++inRack[m.rackKind(s)];
        }
        for (int k = 1; k <= m.tileCount(); ++k) {
            if (m.isTakeable(k)) ++freeOfKind[m.kindOf(k)];
        }
        int best = 0, bestScore = -1;
        for (int k = m.tileCount(); k >= 1; --k) {
            if (!m.isTakeable(k)) continue;
            const int score = inRack[m.kindOf(k)] * 1000 + freeOfKind[m.kindOf(k)];
            if (score > bestScore) {
                best = k;
                bestScore = score;
            }
        }
        if (best == 0 || !m.Take(best).ok()) break;
        takes.push_back(best);
    }
    return takes;
}

void BM_ModelTake144(benchmark::State& state) {
    const board::BoardModel start = Start();
    const std::vector<int> game = GreedyGame(start);
    if (game.empty()) {
        state.SkipWithError("no tile can be taken");
        return;
    }
    board::BoardModel m = start;
    size_t next = 0;
    int64_t takes = 0;
    for (auto _ : state) {
        if (next == game.size()) {
            m = start;  // a new branch from the start
            next = 0;
        }
        board::MoveResult r = m.Take(game[next++]);
        benchmark::DoNotOptimize(r);
        ++takes;
    }
    state.counters["takes per second"] =
        benchmark::Counter(double(takes), benchmark::Counter::kIsRate);
    state.counters["takes per game"] = double(game.size());
    state.counters["tiles"] = start.tileCount();
}
BENCHMARK(BM_ModelTake144)->Unit(benchmark::kNanosecond);

void BM_ModelCopy144(benchmark::State& state) {
    const board::BoardModel start = Start();
    for (auto _ : state) {
        board::BoardModel copy = start;
        benchmark::DoNotOptimize(copy);
    }
    state.counters["model size"] = double(sizeof(board::BoardModel));
}
BENCHMARK(BM_ModelCopy144)->Unit(benchmark::kNanosecond);

void BM_ModelSetup144(benchmark::State& state) {
    for (auto _ : state) {
        board::BoardModel m;
        m.Setup({.level = LargestLevel(), .seed = 1});
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_ModelSetup144)->Unit(benchmark::kMicrosecond);

}  // namespace

TILECOVE_BENCH_MAIN()
