// Drawing a picture by its runs (clear stretches skipped, opaque ones copied, the rest blended)
// gives the very pixels of blending every pixel, for both arithmetics and any part of the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/sdl/PixelBlend.h"

namespace {

using eng::sdl::BlendMath;
using eng::sdl::BlendPixels;
using eng::sdl::PixelRuns;

// A picture of `w` x `h` whose rows mix long clear and opaque stretches with soft edges and
// single odd pixels.
std::vector<uint32_t> Picture(int w, int h, std::mt19937& rng) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            const int len = 1 + static_cast<int>(rng() % 20);
            const uint32_t kind = rng() % 3;
            for (int k = 0; k < len && x < w; ++k, ++x) {
                const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
                px[static_cast<size_t>(y) * w + x] = (alpha << 24) | (rng() & 0xffffff);
            }
        }
    }
    return px;
}

TEST(PixelRunsTest, DrawingByRunsMatchesBlendingEveryPixel) {
    std::mt19937 rng(7);
    const int w = 97, h = 13;
    const std::vector<uint32_t> picture = Picture(w, h, rng);
    const PixelRuns runs = PixelRuns::Of(picture.data(), w, h);
    ASSERT_FALSE(runs.empty());
    struct Part {
        int x, y, w, h;
    };
    const Part parts[] = {
        {0, 0, w, h}, {5, 2, 40, 7}, {60, 0, 37, 13}, {1, 12, 95, 1}, {33, 4, 1, 3}};
    for (BlendMath math : {BlendMath::Shift, BlendMath::Divide}) {
        for (const Part& p : parts) {
            const int stride = 128;
            std::vector<uint32_t> surface(static_cast<size_t>(stride) * 16);
            for (uint32_t& v : surface) v = rng();
            std::vector<uint32_t> byRuns = surface, byPixel = surface;
            const uint32_t* src = picture.data() + static_cast<size_t>(p.y) * w + p.x;
            BlendPixels(src, w, byPixel.data() + 3 * stride + 2, stride, p.w, p.h, math);
            BlendPixels(src, w, byRuns.data() + 3 * stride + 2, stride, p.w, p.h, math, runs, p.x,
                        p.y);
            EXPECT_EQ(byRuns, byPixel)
                << "part at " << p.x << "," << p.y << " math " << static_cast<int>(math);
        }
    }
}

}  // namespace
