// The cost of one Director::step on a board-sized scene: 144 tiles of 22 children each
// (about 3,300 nodes), 144 running moves with back-out easing and 50 repeating timers.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/testing/Driver.h"

using namespace eng;

static void BM_EngineStepBusyBoard(benchmark::State& state) {
    eng::testing::Driver driver;
    Scene* scene = Scene::create();
    Layer* board = Layer::create();
    scene->addChild(board);
    driver.run(scene);
    std::vector<Node*> tiles;
    for (int t = 0; t < 144; ++t) {
        Node* tile = Node::create();
        tile->setContentSize({60, 66});
        for (int c = 0; c < 22; ++c) tile->addChild(Node::create(), c, c);
        board->addChild(tile, t + 1, t + 1);
        tiles.push_back(tile);
    }
    int fired = 0;
    for (int i = 0; i < 50; ++i)
        board->schedule([&](float) { ++fired; }, "timer" + std::to_string(i), 0.1f + 0.01f * i);
    // Back and forth for ever, so the moves keep running however many iterations are timed.
    for (size_t i = 0; i < tiles.size(); ++i) {
        Vec2 to{float(i * 7 % 1136), float(i * 13 % 640)};
        tiles[i]->runAction(RepeatForever::create(
            Sequence::create({EaseBackOut::create(MoveTo::create(1.f + 0.01f * float(i), to)),
                              EaseBackOut::create(MoveTo::create(1.f, {0, 0}))})));
    }
    driver.step();
    Director& d = Director::instance();
    for (auto _ : state) d.step(1.f / 60.f);
    state.counters["nodes"] = static_cast<double>(Node::liveCount());
    state.counters["actions"] = static_cast<double>(d.getActionManager().totalRunning());
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_EngineStepBusyBoard)->Unit(benchmark::kMicrosecond);

TILECOVE_BENCH_MAIN()
