// The random tapper's pace: games per second over levels 1 to 300 with one seed, each game
// played headless through the level screen with the checks after every frame.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "tools/autoplay/Monkey.h"

namespace {

void BM_MonkeyGames(benchmark::State& state) {
    autoplay::MonkeyOptions options;
    options.seed = 1;
    autoplay::Monkey monkey(options);
    int64_t games = 0, faults = 0;
    for (auto _ : state) {
        for (int level = 1; level <= 300; ++level) {
            const autoplay::MonkeyResult r = monkey.Play(level);
            faults += (r.dead ? 1 : 0) + r.rackFaults + r.disagreements;
            ++games;
        }
    }
    state.counters["games per second"] =
        benchmark::Counter(double(games), benchmark::Counter::kIsRate);
    state.counters["faults"] = double(faults);
}
BENCHMARK(BM_MonkeyGames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

TILECOVE_BENCH_MAIN()
