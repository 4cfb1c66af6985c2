/*
 * Restores the shared state to its starting values and converts design coordinates to the fitted
 * window. The reset also restarts the deal and payout counts, and it clears the layer pointers
 * without touching the nodes, which it doesn't own. The placement functions read what the fitting
 * stored and return unscaled results while screenSize is still zero.
 */
#include "game/frame/GameGlobals.h"

#include "game/frame/GameRandom.h"

void GameGlobals::reset() {
    GameRandom::Reset();
    screenSize = {0, 0};
    ViewResolutionSize = {1136, 640};
    CurscreenSize = {0, 0};
    deviceResolutionSize = {0, 0};
    designResolutionScale = 0;
    deviceResolutionScale = 0;

    MusicONOFF = 0;
    SoudONOFF = 0;
    BGMusicNO = 0;
    // This is the host's own flag, reached by reference, so an earned reward not yet paid is
    // dropped here.
    isVideoRunning.store(false);

    Total_Coin = 0;
    Total_Diamond = 0;
    Total_Life = 0;
    TotalHint = 0;
    TotalShuffle = 0;
    TotalUndo = 0;
    TotalThreeUndo = 0;

    SelectedPlayArea = 1;
    SelectedTheme = 0;
    SelectedLevelScreen = 0;
    WatchAdsSelected = 0;
    PopupShowCNT = 0;
    AdsCNT = 0;
    isLifeLose = false;
    isPlayAreaOpen = false;
    isPanelOpen = false;
    isPlayAreaPnlOpen = false;

    MGTimeMinutes = 0;
    MGTimeSeconds = 0;
    CoinTimeMinutes = 0;
    CoinTimeSeconds = 0;
    SpinTimeMinutes = 0;
    SpinTimeSeconds = 0;

    _scaleCommon = 0.6f;
    pzLayer2 = nullptr;
    pzLayerPA2 = nullptr;
    pzLayerPA3 = nullptr;
    LB2 = nullptr;
    LB3 = nullptr;
}

eng::Vec2 FitPos(float x, float y) {
    const eng::Size& s = GameGlobals::screenSize;
    const eng::Size& v = GameGlobals::ViewResolutionSize;
    if (s.width <= 0 || s.height <= 0) return {x, y};
    // Example: with screenSize 1136 x 640 and a visible area of 1136 x 852, (568, 320) goes to
    // (568, 426).
    return {x * v.width / s.width, y * v.height / s.height};
}

namespace {
bool portrait() {
    return GameGlobals::screenSize.width < GameGlobals::screenSize.height;
}
}  // namespace

float FitScaleX() {
    if (GameGlobals::screenSize.width <= 0) return 1.f;
    return GameGlobals::screenSize.width / (portrait() ? 640.f : 1136.f);
}

float FitScaleY() {
    if (GameGlobals::screenSize.height <= 0) return 1.f;
    return GameGlobals::screenSize.height / (portrait() ? 1136.f : 640.f);
}
