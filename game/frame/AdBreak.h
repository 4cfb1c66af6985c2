// The ad break: a short animated pause between a won level and the area. Level_Completed
// replaces the running scene with AdBreak::createScene() (no transition) on every second win
// of a run once the next level is 6 or more; 2.5 s later the ad break returns to the area
// (AreaReturn::Home: SelectedLevelScreen 2, 1, 3, else the area chooser), without a transition.
// No interstitial advertisement is requested; the host's banner strip is hidden.
#pragma once

#include "game/frame/Screen.h"

class AdBreak : public Screen {
  public:
    TILECOVE_SCREEN(AdBreak)
    AdBreak();

    // The ad break's return to the area; runs once, 2.5 s after creation.
    void ReplaceScreen();

    // The ad-break pacing of a won level, for Level_Completed's go-on step (after it raised
    // SelectedPlayArea to the next level): AdsCNT += 1; when the new count is even and the next
    // level is 6 or more the ad break replaces the running scene, otherwise AreaReturn::Home()
    // returns to the area; both without a transition. Returns true when the ad break was chosen.
    static bool LeaveWonLevel();
    // The rule alone: is the ad break due for this (already raised) AdsCNT and next level?
    static bool IsDue(int adsCount, int nextLevel) { return adsCount % 2 == 0 && nextLevel >= 6; }

    static constexpr float kSeconds = 2.5f;
    static constexpr float kFrameSeconds = 0.3f;  // each of the four animation frames

  protected:
    bool build() override;
};
