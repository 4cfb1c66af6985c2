// The areas' pixel-exact hit test on an item of area 1 in a room zoomed to 1.2: one test at a
// point of the item's box, once its picture's pixels are read (the first test reads them; the
// counter first_us is that one's cost).
// Target: one test under 5 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/bench_main.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/services/Assets.h"
#include "engine/testing/Driver.h"
#include "game/areas/PixelCollision.h"
#include "game/areas/Scroll_Scale.h"
#include "game/frame/GameGlobals.h"

namespace {

void BM_PixelHitZoomed(benchmark::State& state) {
    eng::testing::Driver driver;
    GameGlobals::reset();
    // The room as an area builds it: pan layer, room holder, room picture, item.
    eng::Scene* scene = eng::Scene::create();
    Scroll_Scale* pan = Scroll_Scale::create();
    pan->SetPanBoundsRect({-568, -320, 1136, 640});
    pan->setScale(1.0f);
    scene->addChild(pan);
    eng::Node* holder = eng::Node::create();
    holder->setPosition(-568, -320);
    pan->addChild(holder, 2);
    eng::Sprite* room = eng::Sprite::create("PA1_BGUpPart.png");
    room->setPosition(568, 320);
    holder->addChild(room, 1);
    eng::Sprite* item = eng::Sprite::create("PA1_Item_5_1.png");
    item->setAnchorPoint({0.5f, 1.f});
    item->setPosition(568, 327 + item->getContentSize().height / 2);
    room->addChild(item, 2);
    driver.run(scene);
    pan->setScale(1.2f);
    GameGlobals::_scaleCommon = 1.2f;

    // A grid of points over the item's box, in the room's space.
    const eng::Rect box = item->getBoundingBox();
    std::vector<eng::Vec2> points;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            points.push_back({box.minX() + box.size.width * (float(i) + 0.5f) / 16.f,
                              box.minY() + box.size.height * (float(j) + 0.5f) / 16.f});
    PixelCollision* pixels = PixelCollision::getInstance();

    // The pictures' pixels are read afresh for the first test of each run.
    eng::AssetCatalog& catalog = eng::AssetCatalog::instance();
    catalog.setPackDir(catalog.packDir());
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(pixels->collidesWithPoint(item, points.front()));
    const auto first = std::chrono::steady_clock::now() - start;

    size_t k = 0;
    int hits = 0;
    for (auto _ : state) {
        const bool hit = pixels->collidesWithPoint(item, points[k]);
        benchmark::DoNotOptimize(hit);
        hits += hit ? 1 : 0;
        k = (k + 1) % points.size();
    }
    state.counters["first_us"] = std::chrono::duration<double, std::micro>(first).count();
    // 0 when the pack has no picture file (every test then misses at once).
    state.counters["pack_pixels"] = catalog.pixelAt("PA1_Item_5_1.png", {1, 1}).has_value() ? 1 : 0;
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PixelHitZoomed)->Unit(benchmark::kMicrosecond);

}  // namespace

TILECOVE_BENCH_MAIN()
