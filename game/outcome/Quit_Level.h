// The popup that asks whether to leave a running level: close lets the level go on, leave
// costs a life and goes back to the area.
//
// Opened by the level screen's pause button as its child at z 1000.
#pragma once

#include "game/frame/Screen.h"

namespace eng {
class MenuItemImage;
}  // namespace eng

class Quit_Level : public Screen {
  public:
    TILECOVE_SCREEN(Quit_Level)
    Quit_Level();

    // The close button: the popup goes and the level goes on.
    void ContinueAction();
    // The leave button: one life less, then back to the area.
    void ExitAction();

    eng::MenuItemImage* closeButton() const { return closeButton_; }
    eng::MenuItemImage* leaveButton() const { return leaveButton_; }

  protected:
    bool build() override;

  private:
    eng::MenuItemImage* closeButton_ = nullptr;
    eng::MenuItemImage* leaveButton_ = nullptr;
};
