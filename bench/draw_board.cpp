// The frame cost of drawing the busiest board: 144 tiles of 23 nodes each (face, icon, blocked
// shade, probes and parked pieces, as the level screen builds them) plus the rack and a HUD,
// about 3,300 nodes, in a 1136 x 640 window with the software renderer (SDL's offscreen
// driver). Reported per frame: draw time (frame_ms), nodes visited, draw calls.
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_main.h"
#include "engine/core/Label.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Textures.h"
#include "engine/sdl/Window.h"
#include "engine/services/Assets.h"
#include "engine/testing/Driver.h"

namespace {

using namespace eng;

constexpr int kTiles = 144;
constexpr int kParkedPerTile = 18;

Scene* buildBoard() {
    Scene* scene = Scene::create();
    Node* board = Node::create();
    board->setPosition(620, 330);
    scene->addChild(board);
    // Five layers of tiles, each layer offset by half a tile, as the level layouts stack them.
    for (int k = 0; k < kTiles; ++k) {
        int layer = k / 36, i = k % 36;
        Sprite* tile = Sprite::create("Bench_Tile.png");
        tile->setPosition(-330.f + (i % 9) * 78.f + layer * 39.f,
                          -170.f + (i / 9) * 72.f + layer * 36.f);
        board->addChild(tile, k);
        Sprite* icon = Sprite::create("Bench_Icon_" + std::to_string(1 + k % 6) + ".png");
        icon->setPosition(39, 40);
        tile->addChild(icon, 0);
        Sprite* shade = Sprite::create("Bench_Shade.png");
        shade->setAnchorPoint({0, 0});
        shade->setOpacity(150);
        shade->setVisible(layer < 3);  // covered tiles show their shade
        tile->addChild(shade, 3);
        for (int p = 0; p < 2; ++p) {
            Sprite* probe = Sprite::create("Bench_Shade.png");
            probe->setVisible(false);
            tile->addChild(probe, 100);
        }
        for (int p = 0; p < kParkedPerTile; ++p) {
            Sprite* parked = Sprite::create("Bench_Icon_1.png");
            parked->setPosition(9000.f + (k * 37 + p * 11) % 1000,
                                9000.f + (k * 13 + p * 7) % 1000);
            board->addChild(parked, 500);
        }
    }
    // The rack and the HUD.
    for (int s = 0; s < 7; ++s) {
        Sprite* slot = Sprite::create("Bench_Tile.png");
        slot->setPosition(60, 80.f + s * 74.f);
        scene->addChild(slot, 10);
    }
    for (int h = 0; h < 6; ++h) {
        Label* l = Label::createWithTTF("Level " + std::to_string(100 + h), "", 24);
        l->setPosition(200.f + h * 150.f, 610);
        scene->addChild(l, 20);
    }
    return scene;
}

// headless: the offscreen driver and the software renderer; otherwise a window on the display
// with the accelerated renderer when there is one.
void drawBoard(benchmark::State& state, bool headless) {
    testing::Options o;
    o.window = {1136, 640};
    testing::Driver driver(o);
    Director::instance().setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedWidth);
    sdl::Window window;
    sdl::WindowOptions wo;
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
        renderer.setViewport(1136, 640);
        driver.run(buildBoard());
        driver.step();
        uint64_t frame = 0;
        renderer.drawFrame(++frame);  // loads the textures and renders the labels once
        SDL_RenderPresent(window.renderer());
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
