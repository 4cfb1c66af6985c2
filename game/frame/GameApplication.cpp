/*
 * Starts the game and keeps the design area fitted to the window. The launch order matters:
 * first-run defaults come before the stored values are read, and globals, fit and volumes are in
 * place before the first scene is created. A later size change is parked in one pending value,
 * which is applied at once over a rebuildable area or else waits for ApplyPendingFit. Going to the
 * background pauses the director; coming back resumes it and lets the screens of the running scene
 * catch up.
 */
#include "game/frame/GameApplication.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Log.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/ReturnToArea.h"
#include "game/frame/Screen.h"
#include "game/frame/Splace_Screen.h"
#include "host/ObjClass.h"

namespace {

// Sole owner of the application object. Assigning a new one destroys the old, so a pointer from
// startHook or instance must not be held across another start hook.
std::unique_ptr<GameApplication>& kept() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

constexpr float kDesignWidth = kDesignSize.width;
constexpr float kDesignHeight = kDesignSize.height;

}  // namespace

ScreenFit ComputeScreenFit(eng::Size window) {
    ScreenFit fit;
    // A zero or negative side is replaced by the design's own, which keeps the divisions below
    // away from zero.
    const float w = window.width > 0 ? window.width : kDesignWidth;
    const float h = window.height > 0 ? window.height : kDesignHeight;
    const float designScale = kDesignWidth / kDesignHeight;
    const float deviceScale = w / h;
    // Example: 1024 x 768 has aspect 1.33, below the design's 1.775, so the width stays 1136 and
    // the height becomes 1136 * 768 / 1024 = 852.
    if (designScale >= deviceScale) {
        // At most as wide as the design: the width is kept and the height follows the window.
        fit.fixedWidth = true;
        fit.ViewResolutionSize = {kDesignWidth, kDesignWidth * h / w};
    } else {
        // Example: 2000 x 1000 has aspect 2, so the height stays 640 and the width becomes 640 *
        // 2000 / 1000 = 1280.
        fit.fixedWidth = false;
        fit.ViewResolutionSize = {kDesignHeight * w / h, kDesignHeight};
    }
    // A square window counts as landscape, since only w < h swaps the sides.
    fit.screenSize = w < h ? eng::Size{kDesignHeight, kDesignWidth} : kDesignSize;
    return fit;
}

GameApplication* GameApplication::startHook() {
    kept() = std::make_unique<GameApplication>();
    return kept().get();
}

GameApplication* GameApplication::instance() {
    return kept().get();
}

bool GameApplication::launch(eng::Size window) {
    return startHook()->applicationDidFinishLaunching(window);
}

GLContextAttrs GameApplication::contextAttributes() {
    return GLContextAttrs{};
}

void GameApplication::LoadGlobals() {
    // An out-of-range theme or level is corrected in the global only. The store is not rewritten
    // here, so the warning returns at each launch while the bad value stays there.
    int theme = Persist::ReadInt(Keys::SelectedTheme);
    if (theme < 1 || theme > 3) {
        eng::logf(eng::LogLevel::Warning, "stored \"SelectedTheme\" is %d; using theme 1", theme);
        theme = 1;
    }
    GameGlobals::SelectedTheme = theme;
    int level = Persist::ReadInt(Keys::Level_Open);
    if (level < 1) {
        eng::logf(eng::LogLevel::Warning, "stored \"Level_Open\" is %d; playing level 1", level);
        level = 1;
    }
    GameGlobals::SelectedPlayArea = level;
    Inventory::reload(Inventory::Total_Diamond);
    Inventory::reload(Inventory::Total_Coin);
    Inventory::reload(Inventory::Total_Life);
}

void GameApplication::FitScreen(eng::Size window) {
    const float w = window.width > 0 ? window.width : kDesignWidth;
    const float h = window.height > 0 ? window.height : kDesignHeight;
    // ScreenResized compares new sizes with this one to tell whether anything has to be refitted.
    GameGlobals::CurscreenSize = {w, h};
    GameGlobals::deviceResolutionSize = {w, h};
    GameGlobals::designResolutionScale = kDesignWidth / kDesignHeight;
    GameGlobals::deviceResolutionScale = w / h;
    const ScreenFit fit = ComputeScreenFit({w, h});
    GameGlobals::ViewResolutionSize = fit.ViewResolutionSize;

    eng::Director& director = eng::Director::instance();
    director.setFrameSize({w, h});
    director.setAnimationInterval(1.0 / 60.0);
    GameGlobals::screenSize = fit.screenSize;
    // The policy has to match the branch ComputeScreenFit took; otherwise FitPos would place
    // points for a different visible area than the one the engine shows.
    director.setDesignResolutionSize(
        kDesignWidth, kDesignHeight,
        fit.fixedWidth ? eng::ResolutionPolicy::FixedWidth : eng::ResolutionPolicy::FixedHeight);
}

namespace {

// The size waiting to be applied; 0 x 0 means none is waiting.
eng::Size& pendingFit() {
    static eng::Size size{0, 0};
    return size;
}

// An area screen whose rebuild loses nothing: no popup (a screen over a dim backdrop) open on
// it, no scene change under way, no purchase or design panel under way (its gift step and design
// choice run to their end; the new size applies with the next screen built).
bool RebuildableArea(eng::Scene* scene) {
    eng::Director& director = eng::Director::instance();
    // rfind with position 0 can match only at the start of the name, so this is a prefix test.
    if (!scene || director.isFading() || scene->getName().rfind("PlayArea_", 0) != 0) return false;
    if (GameGlobals::isPanelOpen) return false;
    for (eng::Node* layer : scene->getChildren()) {
        for (eng::Node* child : layer->getChildren()) {
            auto* screen = dynamic_cast<Screen*>(child);
            if (screen && screen->backdrop()) return false;
        }
    }
    return true;
}

}  // namespace

void GameApplication::ScreenResized(eng::Size window) {
    if (window.width <= 0 || window.height <= 0) return;
    // Back at the size already in use: an earlier change still waiting is dropped, so going from A
    // to B and back to A under an open popup rebuilds nothing.
    if (window.width == GameGlobals::CurscreenSize.width &&
        window.height == GameGlobals::CurscreenSize.height) {
        pendingFit() = {0, 0};
        return;
    }
    pendingFit() = window;
    eng::logf(eng::LogLevel::Info, "screen resized to %.0fx%.0f", window.width, window.height);
    if (RebuildableArea(eng::Director::instance().getRunningScene())) {
        // The fit comes before Home so that the area it opens is laid out with the new size.
        ApplyPendingFit();
        AreaReturn::Home();
    }
}

bool GameApplication::ApplyPendingFit() {
    eng::Size size = pendingFit();
    if (size.width <= 0 || size.height <= 0) return false;
    pendingFit() = {0, 0};
    FitScreen(size);
    return true;
}

void GameApplication::SetUpAudio() {
    eng::Audio& audio = eng::Audio::instance();
    audio.setBackgroundMusicVolume(0.8f);
    GameGlobals::SoudONOFF = Persist::ReadInt(Keys::SoudONOFF);
    audio.setEffectsVolume(GameGlobals::SoudONOFF != 0 ? 1.0f : 0.0000001f);
    // Music is on only for exactly 1, while effects are on for any non-zero value: a stored 2
    // gives full effects but almost silent music.
    GameGlobals::MusicONOFF = Persist::ReadInt(Keys::MusicONOFF);
    audio.setBackgroundMusicVolume(GameGlobals::MusicONOFF == 1 ? 0.8f : 0.000001f);
}

bool GameApplication::applicationDidFinishLaunching(eng::Size window) {
    FirstRun::RunBlocks();
    // A store that can't save (read-only, held by another copy, a full disk) is read as it
    // is; the player is told over the first screens that this run's progress won't be kept.
    Persist::TellIfNotSaved();
    LoadGlobals();
    ObjClass::ShowBannerAds();
    FitScreen(window);
    eng::Director::instance().setContentScaleFactor(1.0f);
    SetUpAudio();
    eng::Director::instance().runWithScene(Splace_Screen::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    eng::Director::instance().pause();
}

void GameApplication::applicationWillEnterForeground() {
    eng::Director& director = eng::Director::instance();
    director.resume();
    // The frames stood still while the clock went on: the countdowns catch up with their stamps.
    std::vector<Screen*> screens;
    // Screens are gathered before any is called, so an AfterResume that adds or removes children
    // can't upset the walk. The list holds plain pointers, so no AfterResume may destroy a screen
    // that comes later in it.
    std::function<void(eng::Node*)> collect = [&](eng::Node* n) {
        if (auto* s = dynamic_cast<Screen*>(n)) screens.push_back(s);
        for (eng::Node* c : n->getChildren()) collect(c);
    };
    if (eng::Scene* scene = director.getRunningScene()) collect(scene);
    for (Screen* s : screens) s->AfterResume();
}
