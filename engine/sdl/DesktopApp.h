// The desktop game's frame loop: the window, the SDL services (audio, fonts, message box),
// input, drawing, pause on minimise or focus loss, headless frames with a screenshot, and the
// statistics overlay.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/InputMapper.h"
#include "engine/sdl/StatsOverlay.h"
#include "engine/sdl/Window.h"

namespace eng::sdl {

class SdlAudioBackend;
class TextureCache;
class FontCache;
class LabelTextures;
class SceneRenderer;

struct AppOptions {
    int frames = 0;          // > 0: stop after this many frames
    std::string screenshot;  // PNG of the last frame (headless unless --window)
    bool seedGiven = false;
    uint32_t seed = 0;
    std::string dataDir;          // where the settings store lives (else the default)
    std::string videos = "earn";  // what the desktop host's rewarded videos do: earn|fail|none
    int width = 1136;
    int height = 640;
    bool headless = false;
    bool software = false;
    bool stats = false;  // the overlay shown from the start
    bool mute = false;
    bool demo = false;  // the window's own demo scene instead of the game
    // Headless, yet timed and paced as a window is (the idle-window benchmark); headless runs
    // otherwise step a fixed frame each, as fast as they can.
    bool realTime = false;
};

// Parses the game's command line. False with a message for a bad or unknown flag; `help` is
// set for --help.
bool parseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error,
                  bool& help);
const char* usageText();

// The frame the game fits to inside a window: the window itself when it is at least as wide as
// the game's landscape design (1136 x 640), else the widest such frame the window holds (a
// portrait or narrow window shows the whole screen with bars above and below, not a cut-off
// part of it).
Size GameFrameFor(Size window);

class DesktopApp {
  public:
    struct Hooks {
        // The game's start-up: runs once the window, store and services are ready; it must
        // make a scene run.
        std::function<void()> launch;
        // The window was minimised or lost focus / came back (the frame loop is stopped
        // in between).
        std::function<void()> toBackground;
        std::function<void()> toForeground;
        // Text of a full-window overlay that covers the game and takes its input (the host's
        // rewarded video); empty for none. Asked once a frame.
        std::function<std::string()> overlayText;
        // The window's size changed (pixels). The game fits its screen to it when it can, by
        // setting the director's frame size; the window draws at the director's frame size
        // from the next frame on, and scales the old drawing to fit until then. Without this
        // hook the director's frame size follows the window at once.
        std::function<void(Size)> resized;
    };

    DesktopApp();
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens everything, launches the game and runs frames until the window closes or the frame
    // count is reached. Returns the process exit code.
    int run(const AppOptions& options, const Hooks& hooks);
    // Asks the loop to end after the current frame.
    void quit() { quit_ = true; }

    InputMapper& input() { return input_; }
    StatsOverlay& stats() { return stats_; }
    Window& window() { return window_; }
    SdlAudioBackend* audio() const { return audio_; }
    uint64_t framesDrawn() const { return frame_; }
    bool isPaused() const { return paused_; }

    // The app running now (nullptr outside run): for the host's multitouch switch.
    static DesktopApp* current();

  private:
    bool setUp(const AppOptions& options);
    void tearDown();
    void handleWindowEvent(const SDL_Event& e, const Hooks& hooks);
    void pause(const Hooks& hooks);
    void resume(const Hooks& hooks);
    void drawOverlayText(const std::string& text);
    // Draws at the director's frame size when the game has fitted to a new one.
    void followFrameSize();
    // Waits out the rest of the frame interval: presents may come faster than it, whatever the
    // renderer says of waiting for the display, so the loop measures and keeps to it.
    void keepToInterval(double interval);

    Window window_;
    InputMapper input_;
    StatsOverlay stats_;
    SdlAudioBackend* audio_ = nullptr;  // owned by eng::Audio while set
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<LabelTextures> labels_;
    std::unique_ptr<SceneRenderer> renderer_;
    bool quit_ = false;
    bool paused_ = false;
    bool minimised_ = false;
    uint64_t frame_ = 0;
    uint64_t lastCounter_ = 0;
    uint64_t nextFrameAt_ = 0;  // performance counter of the next frame's start (0: none yet)
};

}  // namespace eng::sdl
