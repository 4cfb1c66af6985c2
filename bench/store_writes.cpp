// First-launch settings writes: 420 keys, each set and flushed at once, into a fresh store.
// Target: under 50 ms for all 420.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "engine/services/Settings.h"
#include "engine/testing/TempDir.h"

namespace {

constexpr int kWrites = 420;

// Fills the list in rounds of five, one key per pattern for each i, so 84 rounds give exactly 420.
// Pattern and i together differ from key to key, so no key repeats.
std::vector<std::string> firstLaunchKeys() {
    std::vector<std::string> keys;
    for (int i = 1; keys.size() < kWrites; ++i) {
        for (const char* pattern : {"Item_%d_done", "Selected_Item_%d", "PA1_Item_UnLocked_%d_1",
                                    "PA2_Item_UnLocked_%d_2", "PA3_Item_UnLocked_%d_3"}) {
            char key[64];
            std::snprintf(key, sizeof key, pattern, i);
            // The outer condition is tested once per round; this check keeps the list at kWrites
            // should that count stop being a multiple of five.
            if (keys.size() < kWrites) keys.emplace_back(key);
        }
    }
    return keys;
}

void BM_StoreWrites420(benchmark::State& state) {
    // Built ahead of the timed span, so formatting the names adds nothing to the result.
    const std::vector<std::string> keys = firstLaunchKeys();
    eng::SettingsStore& store = eng::SettingsStore::instance();
    store.setRecording(false);
    double totalMs = 0;
    int rounds = 0;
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
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kWrites; ++i) {
            store.setInteger(keys[static_cast<size_t>(i)], i);
            store.flush();
        }
        auto end = std::chrono::steady_clock::now();
        // Closed while dir is still in scope, since the store was opened at a path it gave, and
        // after end so that closing is not timed.
        store.close();

        double seconds = std::chrono::duration<double>(end - start).count();
        // With UseManualTime the library reports this figure, which covers the sets and flushes
        // but not making the folder or open().
        state.SetIterationTime(seconds);
        totalMs += seconds * 1e3;
        ++rounds;
    }
    // If the first round is skipped, rounds stays 0 and there is no mean to take.
    if (rounds > 0) state.counters["total_ms"] = totalMs / rounds;
    state.counters["writes"] = kWrites;
}

}  // namespace

BENCHMARK(BM_StoreWrites420)
    ->Name("store_writes_420")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

TILECOVE_BENCH_MAIN()
