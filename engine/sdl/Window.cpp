#include "engine/sdl/Window.h"

#include <SDL.h>

#include <vector>

#include "engine/services/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace eng::sdl {

Window::~Window() {
    close();
}

bool Window::open(const WindowOptions& options) {
    close();
    headless_ = options.headless;
    if (headless_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logf(LogLevel::Error, "the window can't start: %s", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    width_ = options.width > 0 ? options.width : 1136;
    height_ = options.height > 0 ? options.height : 640;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width_, height_, flags);
    if (!window_) {
        logf(LogLevel::Error, "the window can't open: %s", SDL_GetError());
        close();
        return false;
    }
    if (!headless_ && !options.software) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
        if (!renderer_)
            logf(LogLevel::Info, "no accelerated renderer (%s); drawing in software",
                 SDL_GetError());
    }
    if (!renderer_) {
        // The software renderer draws into the window's own pixels: without this SDL may put
        // an OpenGL texture behind them, which on a machine without a GPU costs more than the
        // drawing itself.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        logf(LogLevel::Error, "no renderer: %s", SDL_GetError());
        close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    rendererName_ = info.name ? info.name : "?";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    logf(LogLevel::Info, "window %dx%d, renderer %s%s", width_, height_, rendererName_.c_str(),
         headless_ ? " (offscreen)" : "");
    return true;
}

void Window::setDrawingSize(int width, int height) {
    if (!renderer_ || width <= 0 || height <= 0) return;
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    logf(LogLevel::Info, "drawing at %dx%d", width_, height_);
}

Size Window::outputSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
}

bool Window::saveScreenshot(const std::string& path) const {
    if (!renderer_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    // The whole output, bars included: drop the fit to the drawing size while reading.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
    SDL_RenderSetLogicalSize(renderer_, lw, lh);
    if (rc != 0) {
        logf(LogLevel::Error, "screenshot: can't read the frame: %s", SDL_GetError());
        return false;
    }
    // The frame is opaque: drop whatever alpha the renderer kept.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        logf(LogLevel::Error, "screenshot: can't write %s", path.c_str());
        return false;
    }
    logf(LogLevel::Info, "screenshot %dx%d written to %s", w, h, path.c_str());
    return true;
}

}  // namespace eng::sdl
