// The window's choices: the renderer (an OpenGL driver that rasterizes on the CPU is passed over
// for SDL's own software renderer) and the frame the game fits to inside the window.
#include <gtest/gtest.h>

#include "engine/sdl/DesktopApp.h"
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

// Any window shows the whole screen: one narrower than the landscape design gets the widest
// 1136:640 frame it holds (bars above and below); a wider one is the frame itself (the game
// spreads its layout over the extra width).
TEST(WindowFrameTest, NarrowWindowsAreLetterboxed) {
    struct Case {
        eng::Size window, frame;
    };
    const Case cases[] = {
        {{1136, 640}, {1136, 640}}, {{2272, 1280}, {2272, 1280}},
        {{1600, 640}, {1600, 640}}, {{640, 1136}, {640, 360}},
        {{1024, 768}, {1024, 576}}, {{800, 800}, {800, 450}},
        {{1, 1000}, {1, 1}},        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const eng::Size f = eng::sdl::GameFrameFor(c.window);
        EXPECT_FLOAT_EQ(f.width, c.frame.width) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(f.height, c.frame.height) << c.window.width << "x" << c.window.height;
    }
}

}  // namespace
