// The board model on the largest level (144 tiles): takes into the rack (the close-up, triples
// and reactions included) as a search makes them, and the copy a search branches with. The takes
// replay a greedy game from a copy of the start, with its undos, again and again; the rate counts
// the takes (the undos and copies between them included in the time).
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

board::BoardModel Start(bool specials = true) {
    board::BoardModel m;
    m.Setup({.level = LargestLevel(), .seed = 1, .specials = specials ? board::kAllSpecials : 0u});
    m.SettleEntrance();
    m.LevelStart();
    return m;
}

// A greedy game: a tile that completes a triple, else one that pairs, else the kind with the
// most free tiles; when the rack is nearly full without a triple in sight, three tiles go back
// (an undo, 0 in the list). Its commands, in order, until the level ends or nothing can be taken.
std::vector<int> GreedyGame(board::BoardModel m) {
    std::vector<int> commands;
    while (m.end() == board::EndState::None && commands.size() < 1000) {
        std::map<int, int> inRack, freeOfKind;
        for (int s = 1; s <= m.rackCapacity(); ++s) {
            if (m.rackKind(s) != 0) ++inRack[m.rackKind(s)];
        }
        auto takeable = [&m](int k) { return m.isTakeable(k) || m.takeableGluePartner(k) != 0; };
        for (int k = 1; k <= m.tileCount(); ++k) {
            if (takeable(k)) ++freeOfKind[m.kindOf(k)];
        }
        int best = 0, bestScore = -1;
        for (int k = m.tileCount(); k >= 1; --k) {
            if (!takeable(k)) continue;
            const int score = inRack[m.kindOf(k)] * 1000 + freeOfKind[m.kindOf(k)];
            if (score > bestScore) {
                best = k;
                bestScore = score;
            }
        }
        if (best == 0) break;
        if (m.rackCount() >= 5 && bestScore < 2000) {
            if (!m.Undo(3, false).ok()) break;
            commands.push_back(0);
            continue;
        }
        if (!m.Take(best).ok()) break;
        commands.push_back(best);
    }
    return commands;
}

// state.range(0): 1 with the level's specials (its bombs end a greedy game early), 0 without.
void BM_ModelTake144(benchmark::State& state) {
    const board::BoardModel start = Start(state.range(0) != 0);
    const std::vector<int> game = GreedyGame(start);
    int64_t gameTakes = 0;
    for (int c : game) gameTakes += c != 0 ? 1 : 0;
    if (gameTakes == 0) {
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
        const int c = game[next++];
        if (c == 0) {
            board::MoveResult r = m.Undo(3, false);
            benchmark::DoNotOptimize(r);
            continue;
        }
        board::MoveResult r = m.Take(c);
        benchmark::DoNotOptimize(r);
        ++takes;
    }
    state.counters["takes per second"] =
        benchmark::Counter(double(takes), benchmark::Counter::kIsRate);
    state.counters["takes per game"] = double(gameTakes);
    state.counters["undos per game"] = double(int64_t(game.size()) - gameTakes);
    state.counters["tiles"] = start.tileCount();
}
BENCHMARK(BM_ModelTake144)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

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

// A start of the largest level with `singles` tiles of different kinds in the rack.
board::BoardModel RackOfSingles(int singles) {
    board::BoardModel m = Start(false);
    for (int k = m.tileCount(); k >= 1 && m.rackCount() < singles; --k) {
        if (!m.isTakeable(k)) continue;
        bool inRack = false;
        for (int s = 1; s <= m.rackCapacity(); ++s) inRack = inRack || m.rackKind(s) == m.kindOf(k);
        if (!inRack) m.Take(k);
    }
    return m;
}

// The magnet's search on the largest level. Arg 0: six singles and one free slot, so every
// slot is searched over the whole board and nothing moves (the model is not touched, no copy);
// arg 1: two singles, the first completed from a copy of the position (the copy included).
// Target: under 50 us.
void BM_Magnet144(benchmark::State& state) {
    const bool pulls = state.range(0) != 0;
    const board::BoardModel start = RackOfSingles(pulls ? 2 : 6);
    if (start.rackCount() != (pulls ? 2 : 6)) {
        state.SkipWithError("no rack of singles");
        return;
    }
    board::BoardModel m = start;
    for (auto _ : state) {
        if (pulls) m = start;
        board::MoveResult r = m.Magnet();
        benchmark::DoNotOptimize(r);
        if (r.ok() != pulls) {
            state.SkipWithError("the magnet did not do what the rack asks");
            return;
        }
    }
    state.counters["tiles"] = start.tileCount();
}
BENCHMARK(BM_Magnet144)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The level whose record dresses the most tiles with specials.
int MostSpecialsLevel() {
    int best = 1;
    size_t most = 0;
    for (int level = 1; level <= kLevelsWithData; ++level) {
        const LevelSpecials& s = GetLevelSpecials(level);
        size_t n = 2 * s.glue.size() + s.ice.size() + s.gift.size() + s.grass.size() +
                   s.chain.size() + s.keys.size() + s.bombs.size() + s.fog.size() +
                   s.curtains.size() + s.mystery.size();
        for (const TileMakerStack& st : s.stacks) n += size_t(st.count);
        if (n > most) {
            most = n;
            best = level;
        }
    }
    return best;
}

// One placement with all its reactions (the specials' set-up order, the close-up, the win test
// and the after-flight jumps and boxes) on the level with the most specials, from a copy of its
// start. Target: under 100 us.
void BM_PlacementReactionsMostSpecials(benchmark::State& state) {
    board::BoardModel start;
    start.Setup({.level = MostSpecialsLevel(), .seed = 1});
    start.SettleEntrance();
    start.LevelStart();
    int tile = 0;
    for (int k = start.tileCount(); k >= 1 && tile == 0; --k) {
        if (start.isTakeable(k) && !start.tile(k).sp.key) tile = k;
    }
    if (tile == 0) {
        state.SkipWithError("no tile can be taken");
        return;
    }
    for (auto _ : state) {
        board::BoardModel m = start;
        board::MoveResult r = m.Take(tile);
        benchmark::DoNotOptimize(r);
    }
    state.counters["level"] = MostSpecialsLevel();
}
BENCHMARK(BM_PlacementReactionsMostSpecials)->Unit(benchmark::kMicrosecond);

}  // namespace

TILECOVE_BENCH_MAIN()
