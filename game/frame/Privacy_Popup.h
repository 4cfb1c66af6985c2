// Privacy_Popup: the consent popup of the very first start. The title screen opens it once per
// installation over itself, when it routes for the first time:
//     Screen::OpenPopup<Privacy_Popup>(this, kPopupDepth);
// A link opens the privacy-policy page (WebPages) and leaves the popup open; the agree button
// replaces the title scene with the story (Story_View). There is no way to decline or close it.
// Input: touches off for its first 1.0 s, then on; its key input is never on (the back key does
// nothing).
#pragma once

#include "game/frame/Screen.h"

class Privacy_Popup : public Screen {
  public:
    TILECOVE_SCREEN(Privacy_Popup)
    Privacy_Popup();

    // The link button: wobble, and the privacy-policy page opens at once (no sound).
    void CallPrivacy();
    // The agree button: tap sound, wobble, then the story replaces the running scene (once).
    void CallContinue();

    // The agree button's own tap sound (not the skeleton's "tap button.mp3").
    static constexpr const char* kAgreeSound = "Button Tap.wav";

    // Touches on only; this popup's key input stays off.
    void Touch_Enable() override;

    eng::MenuItemImage* agreeButton() const { return agree_; }
    eng::MenuItemImage* linkButton() const { return link_; }
    eng::Sprite* panel() const { return panel_; }

  protected:
    bool build() override;

  private:
    eng::Sprite* panel_ = nullptr;
    eng::MenuItemImage* agree_ = nullptr;
    eng::MenuItemImage* link_ = nullptr;
    bool agreed_ = false;
};
