// The title scene: starts the music, plays the animated title with its loading bar, and 4.0 s
// after it opened routes the player: the first pass to the privacy popup, later passes to the
// area stored in "MS_LevelOpen" (1 to 3) or to the area chooser (4).
#pragma once

#include "game/frame/Screen.h"

namespace eng {
class ProgressBar;
}

class MainScreen : public Screen {
  public:
    TILECOVE_SCREEN(MainScreen)
    MainScreen() : Screen(ScreenStyle::Full()) {}

    // The routing step, 4.0 s after creation.
    void ReplaceScreen();
    // The title has no back-key action (not even switching key input off).
    void onKeyReleased(int keyCode) override {}

    static constexpr const char* kMusic = "Tile_Tavolune_BG_Music.mp3";
    eng::ProgressBar* loadingBar() const { return loadingBar_; }

  protected:
    bool build() override;

  private:
    eng::ProgressBar* loadingBar_ = nullptr;
};
