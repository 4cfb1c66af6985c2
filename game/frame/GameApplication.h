// GameApplication: the application object the engine drives. One instance per process; the
// start hook makes it (a repeated start hook replaces the kept instance). At launch it writes the
// first-run defaults, loads the globals the first screens need, asks the host to hide its
// banner, fits the 1136 x 640 design area to the window, sets the frame interval and the audio
// volumes, and runs the splash screen.
//
// The desktop main, after opening the settings store, installing the host and setting the
// audio backend:
//     GameApplication::launch({float(width), float(height)});
//     ... each frame: eng::Director::instance().step(dt);
//     on minimise / restore: GameApplication::instance()->applicationDidEnterBackground() /
//                            applicationWillEnterForeground();
#pragma once

#include "engine/core/Geometry.h"

// Drawing-surface attributes asked for before the window's surface is made.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    bool multisampling = false;
};

// The fitting results for a window of W x H (pure: no engine state is touched).
struct ScreenFit {
    eng::Size screenSize;          // (640, 1136) when W < H, else (1136, 640)
    eng::Size ViewResolutionSize;  // visible design area
    bool fixedWidth = true;        // the engine policy: fixed width, else fixed height
};
ScreenFit ComputeScreenFit(eng::Size window);

class GameApplication {
  public:
    // The native start hook: makes the instance and keeps it (destroying an earlier one).
    static GameApplication* startHook();
    // The kept instance (null before the start hook).
    static GameApplication* instance();
    // The start hook followed by the launch: what the desktop main calls.
    static bool launch(eng::Size window);

    static GLContextAttrs contextAttributes();

    // The launch sequence; returns true.
    bool applicationDidFinishLaunching(eng::Size window);
    // Stops the frame loop (no frames, timers or actions); nothing is saved or paused.
    void applicationDidEnterBackground();
    // Restarts the frame loop.
    void applicationWillEnterForeground();

    // Steps of the launch, for tests and tools.
    // Loads SelectedTheme, SelectedPlayArea (from "Level_Open"), Total_Diamond, Total_Coin and
    // Total_Life from the store.
    static void LoadGlobals();
    // Screen fitting and the frame interval for a window of W x H.
    static void FitScreen(eng::Size window);
    // Effect and music volumes from the sound switches.
    static void SetUpAudio();

    // The window became W x H. The new fit is kept pending and applied before the next full
    // screen is built, so a screen and its popups always share one fit; an area screen without
    // an open popup is rebuilt for it at once (its state is all in the store).
    static void ScreenResized(eng::Size window);
    // Applies a pending fit (FitScreen with the new size); true when there was one.
    static bool ApplyPendingFit();
};
