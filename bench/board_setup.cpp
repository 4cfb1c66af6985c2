// The level screen's costs on the largest level (144 tiles): the whole set-up, one run of the
// free-tile rule, and one engine frame while all 144 tiles fly in.
// Targets: set-up under 2 ms, the free rule under 20 us, a fly-in frame under 167 us.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "engine/core/Ref.h"
#include "engine/run/Director.h"
#include "engine/testing/Driver.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/levels/LevelData.h"

namespace {

int LargestLevel() {
    int largest = 1;
    for (int level = 1; level <= kLevelsWithData; ++level) {
        if (LevelTileCount(level) > LevelTileCount(largest)) largest = level;
    }
    return largest;
}

// An installed game with the first-time aids done, on the largest level.
void Prepare(eng::testing::Driver&) {
    GameGlobals::reset();
    FirstRun::RunBlocks();
    Persist::WriteBool(Keys::Tile_PlayAreaFirstIndication, true);
    GameGlobals::SelectedPlayArea = LargestLevel();
}

void BM_BoardSetup144(benchmark::State& state) {
    eng::testing::Driver driver;
    Prepare(driver);
    for (auto _ : state) {
        eng::Scene* scene = Tile_PlayArea::createScene();
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        eng::AutoreleasePool::instance().drain();  // nothing kept it: the scene goes
        state.ResumeTiming();
    }
    state.counters["tiles"] = LevelTileCount(LargestLevel());
}
BENCHMARK(BM_BoardSetup144)->Unit(benchmark::kMillisecond);

void BM_HideBlackImages144(benchmark::State& state) {
    eng::testing::Driver driver;
    Prepare(driver);
    driver.run(Tile_PlayArea::createScene());
    Tile_PlayArea* board = driver.findOf<Tile_PlayArea>();
    driver.advance(board->entranceDelay() + 1.5);
    for (auto _ : state) board->HideBlackImages();
    int free = 0;
    for (int k = 1; k <= board->tileCount(); ++k) free += board->isFree(k) ? 1 : 0;
    state.counters["free_tiles"] = free;
}
BENCHMARK(BM_HideBlackImages144)->Unit(benchmark::kMicrosecond);

void BM_EngineStepFlyIn144(benchmark::State& state) {
    eng::testing::Driver driver;
    Prepare(driver);
    driver.run(Tile_PlayArea::createScene());
    Tile_PlayArea* board = driver.findOf<Tile_PlayArea>();
    const int flyFrames = static_cast<int>((board->entranceDelay() + 1.0) * 60.0);
    int frame = 0;
    eng::Director& director = eng::Director::instance();
    for (auto _ : state) {
        if (frame == flyFrames) {
            // The tiles have landed: open the level again for a fresh fly-in.
            state.PauseTiming();
            driver.run(Tile_PlayArea::createScene());
            frame = 0;
            state.ResumeTiming();
        }
        director.step(1.f / 60.f);
        ++frame;
    }
    state.counters["nodes"] = static_cast<double>(eng::Node::liveCount());
}
BENCHMARK(BM_EngineStepFlyIn144)->Unit(benchmark::kMicrosecond);

}  // namespace

TILECOVE_BENCH_MAIN()
