// The popup over a lost level: play on for 50 diamonds or after a rewarded video (the level
// screen continues through AfterWatchVideo), or give up and go back to the area.
//
// Opened by the level screen as its child at z 1000.
#pragma once

#include "game/frame/VideoPopup.h"

#include <string>

namespace eng {
class Label;
class MenuItemImage;
class Sprite;
}  // namespace eng

class Level_Failed : public VideoPopup {
  public:
    TILECOVE_SCREEN(Level_Failed)
    Level_Failed();

    static constexpr int kPlayOnPrice = 50;  // diamonds

    // The close button: the level is left and the area rebuilt.
    void CloseAction();
    // The play-on button: play on for diamonds.
    void PurchaseMethod();
    // Says why the level was lost, in place of the line under the pictures (the board that
    // froze: no tile left could be tapped).
    void ShowReason(const std::string& text);
    eng::Label* reasonLabel() const { return reason_; }

    eng::MenuItemImage* closeButton() const { return closeButton_; }
    eng::MenuItemImage* videoButton() const { return videoButton_; }
    eng::MenuItemImage* playOnButton() const { return playOnButton_; }

  protected:
    bool build() override;

  private:
    void PlayOn();
    void ShowShortage();

    eng::MenuItemImage* closeButton_ = nullptr;
    eng::MenuItemImage* videoButton_ = nullptr;
    eng::MenuItemImage* playOnButton_ = nullptr;
    eng::Sprite* bottomText_ = nullptr;
    eng::Label* reason_ = nullptr;
};
