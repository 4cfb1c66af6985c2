// GameGlobals: the process-wide state every screen shares. Nothing here is persisted by
// itself; what must survive the process goes to the settings store (PersistedKeys.h) at once.
// Screens take no arguments: what one screen hands to the next travels in these members.
//
// Use the members directly: GameGlobals::SelectedPlayArea, GameGlobals::Total_Coin, ...
// Tests call GameGlobals::reset() to get the values a fresh process starts with.
//
// The tile positions of the current level (TilePOS) live with the level data
// (game/levels/LevelData.h).
#pragma once

#include <atomic>
#include <string>

#include "engine/core/Geometry.h"
#include "host/ObjClass.h"

namespace eng {
class Node;
}

struct GameGlobals {
    // --- screen fitting (written once at launch, GameApplication) -------------------------
    // Orientation class of the window: (640, 1136) when taller than wide, else (1136, 640).
    static inline eng::Size screenSize{0, 0};
    // The visible design area after fitting: (1136, 1136 H / W) or (640 W / H, 640).
    static inline eng::Size ViewResolutionSize{1136, 640};
    // Intermediate values of the fitting.
    static inline eng::Size CurscreenSize{0, 0};         // the window size last fitted to
    static inline eng::Size deviceResolutionSize{0, 0};  // the same, as the fitting reads it
    static inline float designResolutionScale = 0;       // 1136 / 640, the design's aspect
    static inline float deviceResolutionScale = 0;       // the window's width / height

    // The class path of the host activity (a setting of the host bridge).
    static inline std::string& AppActivityClassName = ObjClass::AppActivityClassName();

    // --- sound ------------------------------------------------------------------------------
    static inline int MusicONOFF = 0;  // mirror of "MusicONOFF": 1 music on, 0 off
    static inline int SoudONOFF = 0;   // mirror of "SoudONOFF": effects on (non-zero) or off
    // Audio id of the looping music effect (0: none started). Stop it with
    // eng::Audio::instance().stopEffect(GameGlobals::BGMusicNO).
    static inline unsigned BGMusicNO = 0;

    // --- the rewarded video (set by the host's callback, possibly on another thread) --------
    // true: a rewarded video was earned and not yet paid. Take it with
    // GameGlobals::isVideoRunning.exchange(false) (VideoExchange does).
    static inline std::atomic<bool>& isVideoRunning = ObjClass::VideoFlag();

    // --- Inventory mirrors (Inventory.h: the key is the truth) -------------------------------
    static inline int Total_Coin = 0;      // coins
    static inline int Total_Diamond = 0;   // diamonds
    static inline int Total_Life = 0;      // lives, 0 to 5
    static inline int TotalHint = 0;       // magnet boosters (the "hint")
    static inline int TotalShuffle = 0;    // shuffle boosters
    static inline int TotalUndo = 0;       // undo boosters
    static inline int TotalThreeUndo = 0;  // three-undo boosters

    // --- hand-over values between screens ---------------------------------------------------
    static inline int SelectedPlayArea = 1;     // the level to play next (mirror of "Level_Open")
    static inline int SelectedTheme = 0;        // tile theme 1 to 3 (mirror of "SelectedTheme")
    static inline int SelectedLevelScreen = 0;  // area screen opened last, 1..3; 0 before any
    static inline int WatchAdsSelected = 0;     // booster offer code (1, 2, 3, 6, 7)
    static inline int PopupShowCNT = 0;         // booster-offer checks during levels
    static inline int AdsCNT = 0;               // levels won in this process (ad-break pacing)
    static inline bool isLifeLose = false;      // a life was lost; the area has not shown it yet
    static inline bool isPlayAreaOpen = false;  // a level or the daily cards stand over the area
    static inline bool isPanelOpen = false;     // a panel of the area screen is open
    static inline bool isPlayAreaPnlOpen = false;  // the area's design layout is shown

    // --- countdowns (minutes and seconds left; Stamps.h counts them down) -------------------
    static inline int MGTimeMinutes = 0;    // life refill ("Game" stamp), not the mini game
    static inline int MGTimeSeconds = 0;    // its seconds
    static inline int CoinTimeMinutes = 0;  // the daily challenge's coin cooldown ("Coin")
    static inline int CoinTimeSeconds = 0;  // its seconds
    static inline int SpinTimeMinutes = 0;  // the wheel's cooldown ("SpinGame")
    static inline int SpinTimeSeconds = 0;  // its seconds

    // --- the areas' pan and zoom layers and event bars (non-owning; an area holds them from
    // its opening until it leaves: Screen::HoldGlobal) ---------------------------------------
    static inline float _scaleCommon = 0.6f;        // the pan layer's zoom as an area opens
    static inline eng::Node* pzLayer2 = nullptr;    // area 1's pan and zoom layer
    static inline eng::Node* pzLayerPA2 = nullptr;  // area 2's
    static inline eng::Node* pzLayerPA3 = nullptr;  // area 3's
    static inline eng::Node* LB2 = nullptr;         // area 2's event bar (LevelScreen_Buttons)
    static inline eng::Node* LB3 = nullptr;         // area 3's

    // Every member back to its process-start value (the video flag false).
    static void reset();
};

// --- design-unit placement (valid after launch) ---------------------------------------------
// The fixed design area.
inline constexpr eng::Size kDesignSize{1136, 640};

// Where a design point (x, y) goes on the visible area:
// (x * ViewResolutionSize.width / screenSize.width, y * ViewResolutionSize.height /
// screenSize.height). (568, 320) is always the centre. Before launch (screenSize 0) the point is
// returned as it is.
eng::Vec2 FitPos(float x, float y);
inline eng::Vec2 FitPos(eng::Vec2 p) {
    return FitPos(p.x, p.y);
}
// The full-screen fit factors (1 and 1 after launch); give scales as multiples of them.
float FitScaleX();
float FitScaleY();
