/*
 * Runs the game in an SDL window, from command-line flags to exit code. parseOptions() fills the
 * options, and run() sets everything up, calls the launch hook and loops: events first, then one
 * director step, the drawing, the present and a wait for the next frame's start. Window events
 * lead to pause() and resume(), which hold the loop without leaving it. A new frame size goes to
 * the director first, and followFrameSize() passes it on to the window and renderer before
 * drawing. tearDown() takes things apart in an order that follows what depends on what, and also
 * runs after a failed set-up.
 */
#include "engine/sdl/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <stb/stb_easy_font.h>

#include "engine/run/Director.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/Textures.h"
#include "engine/services/Assets.h"
#include "engine/services/Audio.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"

namespace eng::sdl {

namespace {

// Set when run() starts and cleared by tearDown(), so it is null outside a run.
DesktopApp* gCurrent = nullptr;

constexpr double kMaxDt = 0.1;  // a long stall counts as a tenth of a second

// Accepts the text only if the whole of it is a decimal number within lo and hi: "12x" stops at
// the x and is refused. A number too big for long long is caught through errno, which strtoll sets
// but doesn't reset, hence the zero beforehand. out is written on success only.
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

const char* usageText() {
    return "usage: tilecove [flags]\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write the last frame as a PNG (runs headless)\n"
           "  --seed N            seed of the game's random numbers (default: a fresh one, "
           "logged)\n"
           "  --data-dir DIR      keep the settings store in DIR (default $TILECOVE_DATA_DIR,\n"
           "                      else $XDG_DATA_HOME/tilecove, else ~/.local/share/tilecove)\n"
           "  --videos MODE       rewarded videos: earn (default), fail or none\n"
           "  --size WxH          window size at start (default 1136x640)\n"
           "  --headless          no window on the screen (SDL's offscreen driver)\n"
           "  --software          draw with the software renderer\n"
           "  --stats             show the statistics overlay (F3 toggles it)\n"
           "  --mute              no sound\n"
           "  --demo              a demo scene of the window's drawing instead of the game\n"
           "  --help              this text\n";
}

// Flags are written to out as they are read, so after a false return it may be partly filled, and
// error says why. Help doesn't end the reading: a bad flag after --help still makes the call fail.
bool parseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error,
                  bool& help) {
    help = false;
    std::vector<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A flag given twice would leave one of its two values unused without a word.
        const std::string flag = a == "-h" ? "--help" : a;
        if (std::find(seen.begin(), seen.end(), flag) != seen.end()) {
            error = flag + " is given twice";
            return false;
        }
        seen.push_back(flag);
        // Takes the next argument as the flag's value and moves i past it, so the loop doesn't
        // read it as a flag of its own.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!parseInt(v, 1, 100000000, n)) {
                error = "--frames wants a count of at least 1, not \"" + v + "\"";
                return false;
            }
            out.frames = static_cast<int>(n);
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--screenshot wants a file name";
                return false;
            }
            // The frame is written as PNG: a name that says another format would mislabel it.
            const size_t slash = v.find_last_of('/');
            const size_t dot = v.find_last_of('.');
            // Only a dot after the last slash starts an extension. "out.v1/shot" therefore counts
            // as having none and is accepted, while "shot.jpg" is refused and "shot.PNG" passes
            // once lowered.
            if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
                std::string ext = v.substr(dot);
                for (char& c : ext)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (ext != ".png") {
                    error = "--screenshot writes PNG; \"" + v + "\" names another format";
                    return false;
                }
            }
            out.screenshot = v;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The upper bound is the largest 32-bit unsigned number, so the cast below loses
            // nothing.
            if (!parseInt(v, 0, 4294967295ll, n)) {
                error = "--seed wants a number from 0 to 4294967295, not \"" + v + "\"";
                return false;
            }
            out.seed = static_cast<uint32_t>(n);
            out.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--data-dir wants a folder";
                return false;
            }
            out.dataDir = v;
        } else if (a == "--videos") {
            if (!value(v)) return false;
            if (v != "earn" && v != "fail" && v != "none") {
                error = "--videos wants earn, fail or none, not \"" + v + "\"";
                return false;
            }
            out.videos = v;
        } else if (a == "--size") {
            if (!value(v)) return false;
            size_t x = v.find('x');
            long long w = 0, h = 0;
            // "1136x640" splits at index 4 into "1136" and "640". A missing side, as in "x640",
            // leaves an empty string, which parseInt() refuses.
            if (x == std::string::npos || !parseInt(v.substr(0, x), 64, 8192, w) ||
                !parseInt(v.substr(x + 1), 64, 8192, h)) {
                error = "--size wants WIDTHxHEIGHT (64 to 8192 each), not \"" + v + "\"";
                return false;
            }
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--software") {
            out.software = true;
        } else if (a == "--stats") {
            out.stats = true;
        } else if (a == "--mute") {
            out.mute = true;
        } else if (a == "--demo") {
            out.demo = true;
        } else {
            error = "unknown flag \"" + a + "\"";
            return false;
        }
    }
    // Done after the loop so that the order of the flags doesn't matter. Zero frames means no
    // limit, and a screenshot is taken on the last frame, so a run without --frames gets exactly
    // one.
    if (!out.screenshot.empty()) {
        out.headless = true;
        if (out.frames == 0) out.frames = 1;
    }
    return true;
}

DesktopApp* DesktopApp::current() {
    return gCurrent;
}

DesktopApp::DesktopApp() = default;

DesktopApp::~DesktopApp() {
    tearDown();
}

// Builds the parts in order of need: the window first, then the caches and the renderer that draw
// through it. It returns false only when the window can't open; a store that can't be saved or a
// sound device that can't open lets the game go on without it. After a false return run() calls
// tearDown(), which copes with the parts not yet made.
bool DesktopApp::setUp(const AppOptions& options) {
    if (options.seedGiven) {
        Random::seed(options.seed);
    } else {
        uint32_t s = Random::seedFromSystem();
        logf(LogLevel::Info, "random seed %u (replay with --seed %u)", s, s);
    }
    // Has to be set before defaultPath() is asked, as the store's folder comes from this variable.
    // The 1 makes the flag win over a value already in the environment.
    if (!options.dataDir.empty()) setenv("TILECOVE_DATA_DIR", options.dataDir.c_str(), 1);
    Clock::useSystem();
    SettingsStore& store = SettingsStore::instance();
    store.setRecording(false);  // the write log is for tests; a long game would only grow it
    std::string storePath = SettingsStore::defaultPath();
    if (store.open(storePath)) {
        logf(LogLevel::Info, "progress is kept in %s", store.path().c_str());
    } else {
        logf(LogLevel::Warning, "progress is kept in memory only, for this run: %s can't be saved",
             storePath.c_str());
    }
    AssetCatalog& assets = AssetCatalog::instance();
    assets.loadDefaults();

    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.headless = options.headless;
    wo.software = options.software;
    if (!window_.open(wo)) return false;
    // The director, the window's drawing and the viewport all get this one size; followFrameSize()
    // later compares the first two to notice a change.
    Size drawing = GameFrameFor(window_.drawingSize());
    window_.setDrawingSize(static_cast<int>(drawing.width), static_cast<int>(drawing.height));
    Director::instance().setFrameSize(drawing);

    textures_ = std::make_unique<TextureCache>(window_.renderer(), !window_.isSoftware());
    fonts_ = std::make_unique<FontCache>(assets.packDir());
    labels_ = std::make_unique<LabelTextures>(window_.renderer(), *fonts_);
    renderer_ = std::make_unique<SceneRenderer>(window_.renderer(), *textures_, *labels_);
    renderer_->setViewport(static_cast<int>(drawing.width), static_cast<int>(drawing.height));

    if (!options.mute && !options.headless) {
        auto backend = std::make_unique<SdlAudioBackend>(assets.packDir());
        if (backend->isOpen()) {
            // A new backend takes over the volumes that Audio already holds.
            backend->setEffectsVolume(Audio::instance().effectsVolume());
            backend->setMusicVolume(Audio::instance().backgroundMusicVolume());
            // audio_ only borrows the backend, which Audio owns from the next line on. It is kept
            // for pauseAll() and resumeAll(), and stays null when there is no sound.
            audio_ = backend.get();
            Audio::instance().setBackend(std::move(backend));
        }
    }

    Platform::setSpawnEnabled(!options.headless);
    if (!options.headless) {
        SDL_Window* w = window_.sdlWindow();
        // The handler keeps the raw window pointer, so tearDown() removes it before the window
        // closes.
        Platform::setMessageBoxHandler([w](const std::string& title, const std::string& text) {
            logf(LogLevel::Info, "message box \"%s\": %s", title.c_str(), text.c_str());
            if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                         w) != 0) {
                logf(LogLevel::Warning, "the message box can't show: %s", SDL_GetError());
            }
        });
    }
    stats_.setVisible(options.stats);
    return true;
}

// Runs at the end of run() and again from the destructor; by then audio_ is null and the owned
// pointers are empty, so those steps do nothing. The director is reset while the renderer and
// caches still exist. These then go in reverse order of their making, since the renderer refers to
// both caches and the labels refer to the fonts, and the window whose SDL renderer they use closes
// after them. The settings are flushed last, so a value stored during the steps before is
// included.
void DesktopApp::tearDown() {
    if (gCurrent == this) gCurrent = nullptr;
    if (audio_) {
        Audio::instance().stopAllEffects();
        Audio::instance().setBackend(nullptr);
        audio_ = nullptr;
    }
    Platform::setMessageBoxHandler(nullptr);
    Director::instance().reset();
    renderer_.reset();
    labels_.reset();
    fonts_.reset();
    textures_.reset();
    window_.close();
    SettingsStore::instance().flush();
}

// One trip away can bring several window events, such as a lost focus and a minimise, so repeats
// return early and the hook runs once. Touches are cancelled first, because run() drops input
// while paused and a finger lifted then would go unnoticed.
void DesktopApp::pause(const Hooks& hooks) {
    if (paused_) return;
    paused_ = true;
    input_.cancelAll();
    Director::instance().pause();
    if (audio_) audio_->pauseAll();
    if (hooks.toBackground) hooks.toBackground();
    logf(LogLevel::Info, "paused");
}

void DesktopApp::resume(const Hooks& hooks) {
    if (!paused_) return;
    paused_ = false;
    Director::instance().resume();
    if (audio_) audio_->resumeAll();
    if (hooks.toForeground) hooks.toForeground();
    lastCounter_ = SDL_GetPerformanceCounter();  // the time away doesn't count
    logf(LogLevel::Info, "resumed");
}

void DesktopApp::handleWindowEvent(const SDL_Event& e, const Hooks& hooks) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Remembered apart from paused_, so that a focus event arriving while the window is
            // still minimised or hidden doesn't resume the game.
            minimised_ = true;
            pause(hooks);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pause(hooks);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            resume(hooks);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!minimised_) resume(hooks);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            Size size = window_.outputSize();
            if (size.width <= 0 || size.height <= 0) break;
            size = GameFrameFor(size);
            logf(LogLevel::Info, "window resized to %.0fx%.0f", size.width, size.height);
            input_.cancelAll();  // a finger down keeps no meaning across a new fit
            // With a resized hook, the hook decides the director's frame size; without one the
            // fitted size goes there directly. The renderer isn't touched here: followFrameSize()
            // does that after the next step.
            if (hooks.resized)
                hooks.resized(size);
            else
                Director::instance().setFrameSize(size);
            break;
        }
        default:
            break;
    }
}

// Gives the part of the window the game draws in. A window at least as wide in shape as the design
// (1136 / 640 = 1.775) is used whole. A narrower one keeps its width and loses height: 1024x768
// gives 1024 / 1.775 = 576.9, so 1024x576. The height is at least 1, and a size that isn't
// positive comes back unchanged.
Size GameFrameFor(Size window) {
    constexpr float kDesignAspect = 1136.f / 640.f;
    if (window.width <= 0 || window.height <= 0) return window;
    if (window.width / window.height >= kDesignAspect) return window;
    const float h = std::max(1.f, std::floor(window.width / kDesignAspect));
    return {window.width, h};
}

// Called between the step and the drawing, so a frame size changed by a resize or by the game
// itself already holds for the frame about to be drawn.
void DesktopApp::followFrameSize() {
    Size frame = Director::instance().getFrameSize();
    Size drawing = window_.drawingSize();
    if (frame.width == drawing.width && frame.height == drawing.height) return;
    int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    if (w <= 0 || h <= 0) return;
    window_.setDrawingSize(w, h);
    renderer_->setViewport(w, h);
}

void DesktopApp::keepToInterval(double interval) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // An interval below a millisecond counts as one, so the step stays above zero and the loop
    // still rests between frames.
    const auto step = static_cast<uint64_t>(std::max(interval, 0.001) * freq);
    const uint64_t now = SDL_GetPerformanceCounter();
    // Frames start on a grid of the interval, so a wait that oversleeps a little is made up by
    // the next one and the rate stays at the interval's. A frame that came more than an interval
    // late starts the grid afresh (no burst of frames to catch up).
    if (nextFrameAt_ == 0 || now > nextFrameAt_ + step) nextFrameAt_ = now;
    nextFrameAt_ += step;
    if (now >= nextFrameAt_) return;
    const double wait = static_cast<double>(nextFrameAt_ - now) / freq;
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// Covers the frame with a nearly opaque dark fill and sets the text in its middle. It is drawn
// after the scene, so it hides it. Text beyond 511 characters is cut off by the line buffer.
void DesktopApp::drawOverlayText(const std::string& text) {
    SDL_Renderer* r = window_.renderer();
    Size s = window_.drawingSize();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 10, 10, 20, 235);
    SDL_RenderFillRect(r, nullptr);
    static char vbuf[64 * 1024];
    static SDL_FRect rects[4096];
    char line[512];
    std::snprintf(line, sizeof line, "%s", text.c_str());
    const float scale = 4.f;
    int quads = stb_easy_font_print(0, 0, line, nullptr, vbuf, sizeof vbuf);
    quads = std::min(quads, 4096);
    float tw = static_cast<float>(stb_easy_font_width(line)) * scale;
    float th = static_cast<float>(stb_easy_font_height(line)) * scale;
    // Centres the scaled text: 200 wide in a drawing of 1136 leaves (1136 - 200) / 2 = 468 on the
    // left.
    float ox = (s.width - tw) * 0.5f, oy = (s.height - th) * 0.5f;
    const float* v = reinterpret_cast<const float*>(vbuf);
    for (int q = 0; q < quads; ++q) {
        // Each vertex takes 16 bytes, the size of four floats, so a quad spans 16 floats. Vertices
        // 0 and 2 are opposite corners, found at k[0], k[1] and k[8], k[9], and they are enough
        // for an upright rectangle. The colour bytes aren't read, as the fill colour is set below.
        const float* k = v + q * 16;  // four vertices of x, y, z, colour
        float x0 = std::min(k[0], k[8]), x1 = std::max(k[0], k[8]);
        float y0 = std::min(k[1], k[9]), y1 = std::max(k[1], k[9]);
        rects[q] = {ox + x0 * scale, oy + y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale};
    }
    SDL_SetRenderDrawColor(r, 255, 235, 150, 255);
    SDL_RenderFillRectsF(r, rects, quads);
}

// Returns 0 after a normal end, and 1 if the set-up failed or a requested screenshot wasn't
// written. A launch that starts no scene is only logged, and the loop runs all the same.
int DesktopApp::run(const AppOptions& options, const Hooks& hooks) {
    gCurrent = this;
    quit_ = false;
    paused_ = false;
    minimised_ = false;
    frame_ = 0;
    if (!setUp(options)) {
        tearDown();
        return 1;
    }
    if (hooks.launch) hooks.launch();
    if (!Director::instance().getRunningScene()) {
        logf(LogLevel::Error, "the game started no scene");
    }

    Director& director = Director::instance();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // Headless runs are reproducible frame by frame (unless asked to run in real time).
    const bool fixedStep = options.headless && !options.realTime;
    nextFrameAt_ = 0;
    // Read after the launch hook, so the time spent loading isn't counted in the first frame.
    lastCounter_ = SDL_GetPerformanceCounter();
    // True from the start when no screenshot is wanted. Otherwise it turns true only by saving
    // one, so quitting before the last frame gives exit code 1.
    bool screenshotOk = options.screenshot.empty();
    std::string overlay;

    while (!quit_) {
        SDL_Event e;
        // Asked once per round, so the text that blocks input below is the same one drawn over
        // this frame.
        overlay = hooks.overlayText ? hooks.overlayText() : std::string();
        while (SDL_PollEvent(&e)) {
            // Window events come before the input check, since a paused game has to see the event
            // that resumes it.
            if (e.type == SDL_WINDOWEVENT) {
                handleWindowEvent(e, hooks);
                continue;
            }
            if (e.type == SDL_QUIT) {
                quit_ = true;
                continue;
            }
            bool isInput = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                           e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL ||
                           e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
            // Handled ahead of the check below, so the overlay can be toggled while a video covers
            // the game. Repeats from a held key don't count, or the panel would flicker.
            if (isInput && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
                stats_.toggle();
                continue;
            }
            // While the window is away, or a video covers the game, input doesn't reach it.
            if (isInput && (paused_ || !overlay.empty())) continue;
            InputMapper::Result r = input_.handle(e);
            if (r.quit) quit_ = true;
            if (r.toggleStats) stats_.toggle();
        }
        if (quit_) break;
        if (paused_) {
            // With a null event SDL leaves what arrives in the queue for the poll above. The wait
            // ends early on an event, and after 100 ms at the latest the loop asks for the overlay
            // text again.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }

        uint64_t now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - lastCounter_) / freq;
        lastCounter_ = now;
        // A frame that took 0.5 seconds moves the game on by only 0.1, so the game slows down in a
        // stall and doesn't jump.
        dt = std::clamp(dt, 0.0, kMaxDt);
        if (fixedStep) dt = director.getAnimationInterval();
        input_.update(SDL_GetTicks());

        uint64_t t0 = SDL_GetPerformanceCounter();
        director.step(static_cast<float>(dt));
        uint64_t t1 = SDL_GetPerformanceCounter();
        ++frame_;
        followFrameSize();
        renderer_->drawFrame(frame_);
        if (!overlay.empty()) drawOverlayText(overlay);
        // The panel shows the figures of the frame before.
        stats_.draw(window_.renderer());
        SDL_RenderFlush(window_.renderer());  // the queued drawing is done here, not at the present
        uint64_t t2 = SDL_GetPerformanceCounter();
        if (frame_ % 60 == 0) labels_->evict(frame_);

        bool last = options.frames > 0 && frame_ >= static_cast<uint64_t>(options.frames);
        // Saved before the present, because SDL doesn't keep the back buffer's contents valid
        // after it.
        if (last && !options.screenshot.empty())
            screenshotOk = window_.saveScreenshot(options.screenshot);
        SDL_RenderPresent(window_.renderer());
        const SceneRenderer::Stats& rs = renderer_->stats();
        // In milliseconds: the frame's dt, the director's step (t0 to t1), and the drawing up to
        // the flush (t1 to t2). The screenshot and the present fall outside these spans.
        stats_.record(dt * 1000.0, static_cast<double>(t1 - t0) / freq * 1000.0,
                      static_cast<double>(t2 - t1) / freq * 1000.0, rs.nodes, rs.drawCalls);
        if (last) break;

        // Fixed-step runs go as fast as they can, since their dt doesn't depend on the clock.
        if (!fixedStep) keepToInterval(director.getAnimationInterval());
    }
    tearDown();
    return screenshotOk ? 0 : 1;
}

}  // namespace eng::sdl
