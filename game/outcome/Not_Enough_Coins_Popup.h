// The popup an area shows when an item costs more coins than the player owns: Play starts the
// current level, Close goes back to the rebuilt area.
//
// Opened by an area screen as its child at z 1000.
#pragma once

#include "game/frame/Screen.h"

namespace eng {
class MenuItemImage;
}  // namespace eng

class Not_Enough_Coins_Popup : public Screen {
  public:
    TILECOVE_SCREEN(Not_Enough_Coins_Popup)
    Not_Enough_Coins_Popup();

    // The Play button: the level in SelectedPlayArea starts (0.5 s fade).
    void PlayAction();
    // The close button: the opening area tidies up and is rebuilt.
    void CloseAction();

    eng::MenuItemImage* closeButton() const { return closeButton_; }
    eng::MenuItemImage* playButton() const { return playButton_; }

  protected:
    bool build() override;

  private:
    eng::MenuItemImage* closeButton_ = nullptr;
    eng::MenuItemImage* playButton_ = nullptr;
};
