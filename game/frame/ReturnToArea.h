// Return to the area: the one rule by which every screen that leaves a level, the mini game or
// an event popup rebuilds the area screen the player came from. The area screens store their
// number in GameGlobals::SelectedLevelScreen when they open; a return site tests that value in
// its own order and falls back in its own way when none of its values matches.
//
//   AreaReturn::Home();                       // 2, 1, 3, else the chooser; no transition
//   AreaReturn::Leave(AreaTransition::Fade);  // 3, 2, 1, else stay; 0.5 s fade
//   AreaReturn::Claim(AreaTransition::Fade);  // 2, 3, else area 1; 0.5 s fade
//
// or, for an order of its own, ReturnToArea({3, 2, 1}, AreaFallback::NoChange, ...).
#pragma once

#include <initializer_list>

// What a return site does when SelectedLevelScreen is none of the values it tests.
enum class AreaFallback {
    AreaChooser,  // the area chooser (Main_LevelScreen)
    NoChange,     // nothing: the running scene stays (logged)
    Area1,        // area 1 (PlayArea_1)
};

// How the new area scene comes in.
enum class AreaTransition {
    None,  // at once (applied at the start of the next frame)
    Fade,  // through a kAreaFadeSeconds fade
};

inline constexpr float kAreaFadeSeconds = 0.5f;

// Tests GameGlobals::SelectedLevelScreen against the area numbers of `order`, in that order
// (1 PlayArea_1, 2 PlayArea_2, 3 PlayArea_3), takes the fallback when none matches, and
// replaces the running scene with the chosen scene. A value outside 1..3 is logged. Returns
// true when a replacement was asked for (false for NoChange without a match).
bool ReturnToArea(std::initializer_list<int> order, AreaFallback fallback,
                  AreaTransition transition = AreaTransition::None);

// The three return rules of the game, so that callers don't spell the orders out.
namespace AreaReturn {
// 2, 1, 3, then the area chooser: the ad break (its own return), Level_Completed when it shows
// no ad break, the closing animations of the daily card reward and the wheel.
inline bool Home(AreaTransition t = AreaTransition::None) {
    return ReturnToArea({2, 1, 3}, AreaFallback::AreaChooser, t);
}
// 3, 2, 1, then no change: Level_Failed's close, leaving a level (fade), the not-enough-coins
// popup's close, the box ladder's close, the mini game's failure popup's close.
inline bool Leave(AreaTransition t = AreaTransition::None) {
    return ReturnToArea({3, 2, 1}, AreaFallback::NoChange, t);
}
// 2, 3, then area 1: the claims of the daily card reward and the wheel, the mini game's reward
// claim and back button (fade), the area gift box's claim (fade).
inline bool Claim(AreaTransition t = AreaTransition::None) {
    return ReturnToArea({2, 3}, AreaFallback::Area1, t);
}
}  // namespace AreaReturn
