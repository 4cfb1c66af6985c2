// The desktop game: `tilecove [flags]` (see --help).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/DemoScene.h"
#include "engine/run/Director.h"
#include "engine/sdl/DesktopApp.h"
#include "game/GameRoutes.h"
#include "game/frame/GameApplication.h"
#include "host/DesktopHost.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    eng::sdl::AppOptions options;
    std::string error;
    bool help = false;
    // Bad options print the error and the usage to stderr and exit with 2; a request for help goes
    // to stdout and exits with 0. Both leave before any host or window exists.
    if (!eng::sdl::parseOptions(args, options, error, help)) {
        std::fprintf(stderr, "tilecove: %s\n%s", error.c_str(), eng::sdl::usageText());
        return 2;
    }
    if (help) {
        std::fputs(eng::sdl::usageText(), stdout);
        return 0;
    }

    host::DesktopHost::Videos videos = host::DesktopHost::Videos::Earn;
    host::DesktopHost::parseVideos(options.videos, videos);
    auto desktopHost = std::make_shared<host::DesktopHost>(videos);
    // The host goes in before app.run(), because the launch hook starts the game, which expects it
    // in place.
    host::install(desktopHost);

    eng::sdl::DesktopApp app;
    desktopHost->onMultitouch = [&app](bool on) { app.input().setMultitouchEnabled(on); };

    eng::sdl::DesktopApp::Hooks hooks;
    // The game's start-up: the application object's launch, once the window, the settings
    // store, the audio backend and the host are in place.
    hooks.launch = [&app, &options] {
        if (options.demo) {
            // The demo skips GameApplication::launch, so it has to set the design resolution
            // itself before the scene's init() reads the visible size.
            eng::Director::instance().setDesignResolutionSize(1136, 640,
                                                              eng::ResolutionPolicy::FixedWidth);
            eng::Director::instance().runWithScene(tilecove_app::createDemoScene());
            return;
        }
        RegisterGameRoutes();
        GameApplication::launch(app.window().drawingSize());
    };
    hooks.toBackground = [] {
        // No application object exists in a demo run, hence the null test here and in the
        // foreground hook.
        if (GameApplication* game = GameApplication::instance())
            game->applicationDidEnterBackground();
    };
    hooks.toForeground = [] {
        if (GameApplication* game = GameApplication::instance())
            game->applicationWillEnterForeground();
    };
    // The hook holds a raw pointer, not a share of the host, so the reset() after the run can
    // still release it while hooks is alive.
    hooks.overlayText = [h = desktopHost.get()] { return h->overlayText(); };
    hooks.resized = [&options](eng::Size size) {
        if (options.demo)
            eng::Director::instance().setFrameSize(size);
        else
            GameApplication::ScreenResized(size);
    };

    int rc = app.run(options, hooks);
    // Uninstalling comes first, then the local share goes. Both happen while app still exists,
    // which onMultitouch refers to.
    host::install(nullptr);
    desktopHost.reset();  // stops a video that is still playing
    return rc;
}
