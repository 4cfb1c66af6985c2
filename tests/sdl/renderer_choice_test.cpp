// The renderer choice: an OpenGL driver that rasterizes on the CPU is drawn around with SDL's own
// software renderer.
#include <gtest/gtest.h>

#include "engine/sdl/Window.h"

namespace {

TEST(RendererChoiceTest, SoftwareRasterizersAreKnownByTheirRendererString) {
    struct Case {
        const char* gl;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Mesa OffScreen / softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa DRI swrast", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1650/PCIe/SSE2", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::sdl::IsSoftwareRasterizer(c.gl), c.software) << c.gl;
}

}  // namespace
