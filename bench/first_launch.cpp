// First launch on an empty store: the four first-run blocks (every write committed to a real
// store file in a temporary folder), the globals, the fitting and the splash.
// Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_main.h"
#include "engine/core/Ref.h"
#include "engine/run/Director.h"
#include "engine/services/Assets.h"
#include "engine/services/Settings.h"
#include "engine/testing/TempDir.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"

namespace {

void BM_FirstLaunch(benchmark::State& state) {
    eng::SettingsStore& store = eng::SettingsStore::instance();
    store.setRecording(true);
    auto& catalog = eng::AssetCatalog::instance();
    if (catalog.entries().empty()) catalog.loadDefaults();
    double totalMs = 0;
    int rounds = 0;
    size_t writes = 0;
    for (auto _ : state) {
        eng::testing::TempDir dir;  // a fresh store file each round
        if (dir.path().empty()) {
            state.SkipWithError("no temporary folder");
            break;
        }
        if (!store.open(dir.store())) {
            state.SkipWithError("the store did not open");
            break;
        }
        store.clearLog();
        eng::Director::instance().reset();
        GameGlobals::reset();

        auto start = std::chrono::steady_clock::now();
        GameApplication::launch({1136, 640});
        auto end = std::chrono::steady_clock::now();

        writes = store.writes().size();
        eng::Director::instance().reset();
        eng::AutoreleasePool::instance().drain();
        store.close();

        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        totalMs += seconds * 1e3;
        ++rounds;
    }
    if (rounds > 0) state.counters["total_ms"] = totalMs / rounds;
    state.counters["writes"] = static_cast<double>(writes);
}

}  // namespace

BENCHMARK(BM_FirstLaunch)->Name("first_launch")->UseManualTime()->Unit(benchmark::kMillisecond);

TILECOVE_BENCH_MAIN()
