// The splash scene: one full-screen picture for 2 s, then the title. Nothing to tap: touches stay
// off until the title switches them on.
#pragma once

#include "game/frame/Screen.h"

class Splace_Screen : public Screen {
  public:
    TILECOVE_SCREEN(Splace_Screen)
    Splace_Screen();

    // Replaces the running scene with the title, without a transition (2.0 s after creation).
    void Goto_MainScreen();

    static constexpr const char* kPicture = "SpaceScreenLandscape.png";

  protected:
    bool build() override;
};
