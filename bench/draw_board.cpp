// The frame cost of drawing the busiest board (bench/board_scene.h), about 3,300 nodes, in a
// 1136 x 640 window with the software renderer (SDL's offscreen driver). Reported per steady
// frame: draw time (frame_ms), nodes visited, draw calls.
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_main.h"
#include "bench/board_scene.h"
#include "engine/core/Node.h"
#include "engine/run/Director.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Textures.h"
#include "engine/sdl/Window.h"
#include "engine/services/Assets.h"
#include "engine/testing/Driver.h"

namespace {

using namespace eng;

// headless: the offscreen driver and the software renderer; otherwise a window on the display
// with the accelerated renderer when there is one. The design area fits a window of w x h.
void drawBoard(benchmark::State& state, bool headless, int w = 1136, int h = 640) {
    testing::Options o;
    o.window = {static_cast<float>(w), static_cast<float>(h)};
    testing::Driver driver(o);
    Director::instance().setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedWidth);
    sdl::Window window;
    sdl::WindowOptions wo;
    wo.width = w;
    wo.height = h;
    wo.headless = headless;
    wo.software = headless;
    wo.vsync = false;
    if (!window.open(wo)) {
        state.SkipWithError("no window");
        return;
    }
    state.SetLabel(window.rendererName());
    {
        sdl::TextureCache textures(window.renderer(), false);
        sdl::FontCache fonts(AssetCatalog::instance().packDir());
        sdl::LabelTextures labels(window.renderer(), fonts);
        sdl::SceneRenderer renderer(window.renderer(), textures, labels);
        renderer.setViewport(w, h);
        driver.run(tilecove_bench::BuildBoardScene());
        driver.step();
        uint64_t frame = 0;
        // Two frames before timing: the first loads the textures and renders the labels, the
        // second makes the copies a steady tint draws from. What is timed is the steady frame.
        for (int i = 0; i < 2; ++i) {
            renderer.drawFrame(++frame);
            SDL_RenderPresent(window.renderer());
        }
        double totalMs = 0;
        for (auto _ : state) {
            uint64_t t0 = SDL_GetPerformanceCounter();
            renderer.drawFrame(++frame);
            SDL_RenderPresent(window.renderer());
            uint64_t t1 = SDL_GetPerformanceCounter();
            double ms = static_cast<double>(t1 - t0) * 1000.0 /
                        static_cast<double>(SDL_GetPerformanceFrequency());
            totalMs += ms;
            state.SetIterationTime(ms / 1000.0);
        }
        const sdl::SceneRenderer::Stats& s = renderer.stats();
        state.counters["frame_ms"] =
            state.iterations() ? totalMs / static_cast<double>(state.iterations()) : 0;
        state.counters["nodes"] = s.nodes;
        state.counters["tree_nodes"] = static_cast<double>(Node::liveCount());
        state.counters["draw_calls"] = s.drawCalls;
        state.counters["culled"] = s.culled;
    }
    window.close();
}
void BM_DrawBoard(benchmark::State& state) {
    drawBoard(state, true);
}
BENCHMARK(BM_DrawBoard)->UseManualTime()->Unit(benchmark::kMillisecond);
// The same board in a window half as large again (a maximised window): every picture scaled.
void BM_DrawBoardLarge(benchmark::State& state) {
    drawBoard(state, true, 1704, 960);
}
BENCHMARK(BM_DrawBoardLarge)->UseManualTime()->Unit(benchmark::kMillisecond);

// The accelerated path, only where there is a display to open a window on.
const bool kAcceleratedRegistered = [] {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland)) {
        benchmark::RegisterBenchmark("BM_DrawBoardWindow",
                                     [](benchmark::State& s) { drawBoard(s, false); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

TILECOVE_BENCH_MAIN()
