// The idle window: the desktop game's own frame loop, in real time, with the software renderer at
// 1136 x 640 (SDL's offscreen driver), left alone on two of the busiest idle screens: the title
// with its privacy popup on a first run, and area 1's hub with every button out. Reported: the
// frames per second over the measured span (the loop keeps to 60: never above 62) and the share
// of one core the process used meanwhile (under 30 %, aiming at 15 %), with the frame's update
// and draw times as the statistics panel (F3) shows them.
// --once measures 2 s of each instead of 10 s.
#include <SDL.h>
#include <stdlib.h>
#include <time.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/bench_main.h"
#include "engine/core/Node.h"
#include "engine/run/Director.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/services/Clock.h"
#include "game/GameRoutes.h"
#include "game/areas/PlayArea_1.h"
#include "game/frame/GameApplication.h"
#include "game/frame/PersistedKeys.h"
#include "host/DesktopHost.h"

namespace {

namespace fs = std::filesystem;

double gMeasureSeconds = 10.0;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Span {
    double wall = 0, cpu = 0;
    uint64_t frames = 0;
};

// Runs the game from a fresh store until `settle` seconds of frames have passed (after `prepare`
// ran at launch), then measures for gMeasureSeconds.
void IdleWindow(benchmark::State& state, double settle, const std::function<void()>& prepare) {
    for (auto _ : state) {
        const fs::path dir =
            fs::temp_directory_path() / ("tilecove_idle_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto host = std::make_shared<host::DesktopHost>(host::DesktopHost::Videos::None);
        host::install(host);

        eng::sdl::AppOptions options;
        options.headless = true;
        options.software = true;
        options.realTime = true;
        options.mute = true;
        options.seed = 1;
        options.seedGiven = true;
        options.dataDir = dir.string();
        eng::sdl::DesktopApp app;
        Span start, end;
        double updateMs = 0, drawMs = 0, nodes = 0, drawCalls = 0;
        eng::sdl::DesktopApp::Hooks hooks;
        hooks.launch = [&] {
            RegisterGameRoutes();
            GameApplication::launch(app.window().drawingSize());
            if (prepare) prepare();
            // The clock of the measure: timers on a node that outlives every scene.
            eng::Node* watch = eng::Node::create();
            eng::Director::instance().setNotificationNode(watch);
            watch->scheduleOnce(
                [&](float) {
                    start = {WallSeconds(), CpuSeconds(), app.framesDrawn()};
                },
                static_cast<float>(settle), "IdleStart");
            watch->scheduleOnce(
                [&](float) {
                    end = {WallSeconds(), CpuSeconds(), app.framesDrawn()};
                    updateMs = app.stats().updateMs();
                    drawMs = app.stats().drawMs();
                    nodes = app.stats().nodes();
                    drawCalls = app.stats().drawCalls();
                    app.quit();
                },
                static_cast<float>(settle + gMeasureSeconds), "IdleEnd");
        };
        const uint64_t t0 = SDL_GetPerformanceCounter();
        app.run(options, hooks);
        const uint64_t t1 = SDL_GetPerformanceCounter();
        eng::Director::instance().setNotificationNode(nullptr);
        host::install(nullptr);
        host.reset();
        fs::remove_all(dir);

        const double wall = end.wall - start.wall;
        if (wall <= 0 || end.frames <= start.frames) {
            state.SkipWithError("the measured span did not run");
            return;
        }
        state.SetIterationTime(static_cast<double>(t1 - t0) /
                               static_cast<double>(SDL_GetPerformanceFrequency()));
        state.counters["fps"] = static_cast<double>(end.frames - start.frames) / wall;
        state.counters["core_pct"] = (end.cpu - start.cpu) / wall * 100.0;
        state.counters["measured_s"] = wall;
        state.counters["update_ms"] = updateMs;
        state.counters["draw_ms"] = drawMs;
        state.counters["nodes"] = nodes;
        state.counters["draw_calls"] = drawCalls;
    }
}

// A first run: splash 2 s, title 4 s, then the privacy popup pops in over 1 s.
void BM_IdleTitleWithPrivacy(benchmark::State& state) {
    IdleWindow(state, 7.5, nullptr);
}
BENCHMARK(BM_IdleTitleWithPrivacy)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Area 1 at level 20 (every hub and event button out, the day's reward taken, its tutorial done).
void BM_IdleAreaOneHub(benchmark::State& state) {
    IdleWindow(state, 3.0, [] {
        Persist::WriteBool(Keys::FirstTimeLSIndication, true);
        Persist::WriteInt(Keys::PAFirstTimeOpen, 3);
        Persist::WriteInt(Keys::Level_Open, 20);
        Persist::WriteBool(Keys::DailyRewardFirstTime, true);
        Persist::WriteInt(Keys::DailyRewardDate, eng::Clock::now().day);
        eng::Director::instance().replaceScene(PlayArea_1::createScene());
    });
}
BENCHMARK(BM_IdleAreaOneHub)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--once") == 0) gMeasureSeconds = 2.0;
    return tilecove_bench::run(argc, argv);
}
