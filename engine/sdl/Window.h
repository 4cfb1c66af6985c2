// The desktop window and its renderer. Headless runs use SDL's offscreen video driver and the
// software renderer, so they need no display.
#pragma once

#include <string>

#include "engine/core/Geometry.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng::sdl {

struct WindowOptions {
    int width = 1136;
    int height = 640;
    std::string title = "Tilecove";
    bool headless = false;  // offscreen driver, no window on the screen
    bool software = false;  // the software renderer even when an accelerated one exists
    bool vsync = true;
};

// Whether an OpenGL renderer string names a rasterizer that runs on the CPU (llvmpipe, softpipe,
// swrast, SwiftShader...). On such a driver SDL's own software renderer is several times cheaper.
bool IsSoftwareRasterizer(const std::string& glRenderer);

class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL video and opens the window with a renderer; false (logged) on failure.
    // The drawing size starts as the size at opening. While the window's size differs from it
    // (a resize the game hasn't fitted yet) the drawing is scaled to fit, with bars where the
    // shapes differ, and input is mapped back through the same fit.
    bool open(const WindowOptions& options);
    void close();
    bool isOpen() const { return renderer_ != nullptr; }

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The drawing size in pixels.
    Size drawingSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Draws at this size from now on (the game has fitted its screen to it).
    void setDrawingSize(int width, int height);
    // The window's size in pixels now.
    Size outputSize() const;
    bool isSoftware() const { return software_; }
    // The renderer waits for the display's refresh at each present.
    bool isVsynced() const { return vsynced_; }
    bool isHeadless() const { return headless_; }
    const std::string& rendererName() const { return rendererName_; }

    // Writes what the renderer holds now (call before presenting) as a PNG.
    bool saveScreenshot(const std::string& path) const;

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
    bool software_ = false;
    bool vsynced_ = false;
    bool headless_ = false;
    bool videoStarted_ = false;
    std::string rendererName_;
};

}  // namespace eng::sdl
