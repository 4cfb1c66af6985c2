#include "engine/sdl/Window.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/services/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace eng::sdl {

namespace {

// The GL_RENDERER string of the OpenGL context the renderer just made current; empty when the
// renderer is not an OpenGL one.
std::string CurrentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* s = getString(kGlRenderer);
    return s ? reinterpret_cast<const char*>(s) : std::string();
}

}  // namespace

bool IsSoftwareRasterizer(const std::string& glRenderer) {
    std::string s;
    for (char c : glRenderer) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

namespace {

// Writes the bytes to the file and checks every step up to the close: a full disk shows at a
// write, at the sync or at the close. A regular file cut short is removed, not left as a
// picture that looks written.
bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logf(LogLevel::Error, "screenshot: can't write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const char* failed = nullptr;
    int err = 0;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = "write";
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (!failed && regular && ::fsync(fd) != 0) {
        failed = "sync";
        err = errno;
    }
    if (::close(fd) != 0 && !failed) {
        failed = "close";
        err = errno;
    }
    if (failed) {
        logf(LogLevel::Error, "screenshot: %s of %s failed after %zu of %zu bytes: %s", failed,
             path.c_str(), done, bytes.size(), std::strerror(err));
        if (regular) ::unlink(path.c_str());
        return false;
    }
    return true;
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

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
        if (!renderer_) {
            logf(LogLevel::Info, "no accelerated renderer (%s); drawing in software",
                 SDL_GetError());
        } else if (const std::string gl = CurrentGlRenderer(); IsSoftwareRasterizer(gl)) {
            // An "accelerated" renderer whose OpenGL runs on the CPU: an idle popup took two to
            // three cores through it, the software renderer a third of one.
            logf(LogLevel::Info, "OpenGL is a software rasterizer (%s); drawing in software",
                 gl.c_str());
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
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
    vsynced_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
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
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(appendBytes, &png, w, h, 4, px.data(), w * 4) || png.empty()) {
        logf(LogLevel::Error, "screenshot: can't encode the frame as a PNG");
        return false;
    }
    if (!writeWholeFile(path, png)) return false;
    logf(LogLevel::Info, "screenshot %dx%d written to %s", w, h, path.c_str());
    return true;
}

}  // namespace eng::sdl
