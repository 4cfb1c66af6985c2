// The mini game's time-out popup: another 60 seconds for 100 coins or a rewarded video (the board
// plays on through MiniGameOpener::AfterWatchAd), or give up and go back to the area with the
// stage as it was.
//
// Opened by the board as its child at z 1000, one second after its clock reached 00:00.
#pragma once

#include "game/frame/VideoPopup.h"

namespace eng {
class MenuItemImage;
}  // namespace eng

class MiniGame_LevelFailed : public VideoPopup {
  public:
    TILECOVE_SCREEN(MiniGame_LevelFailed)
    MiniGame_LevelFailed();

    static constexpr int kContinuePrice = 100;  // coins

    // Give up: back to the area.
    void CloseAction();
    // Another minute for coins.
    void CallContinueMethod();

    eng::MenuItemImage* closeButton() const { return closeButton_; }
    eng::MenuItemImage* videoButton() const { return videoButton_; }
    eng::MenuItemImage* continueButton() const { return continueButton_; }

  protected:
    bool build() override;

  private:
    // The popup shrinks away and the board plays on.
    void PlayOn(bool closeSound);
    void ShowShortage();

    eng::MenuItemImage* closeButton_ = nullptr;
    eng::MenuItemImage* videoButton_ = nullptr;
    eng::MenuItemImage* continueButton_ = nullptr;
};
