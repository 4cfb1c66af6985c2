// Banner_Hide: an invisible child that makes sure the host's banner strip is hidden. Its opener
// builds it like a popup and adds it to itself at the depth its own code gives (10000, 1000 or
// 100):
//     Screen::OpenPopup<Banner_Hide>(this, kNoticeDepth);
// On its first frame in the running scene it asks the host once to hide the banner
// (ObjClass::hideAd, "hideBanner"); then it stays, inert, until its parent goes. It leaves the
// touch switch as it is, takes no touch away from other listeners and switches its own key input
// on after 2.0 s (the back key only switches it off again).
//
// Banner_Show: what the mini game adds at depth 100. It shows nothing and asks the host for
// nothing; it only follows the usual input gating (touches off at creation, on after 1.0 s, its
// key input on after 2.0 s).
#pragma once

#include "game/frame/Screen.h"

class Banner_Hide : public Screen {
  public:
    TILECOVE_SCREEN(Banner_Hide)
    Banner_Hide();

    // The banner request: the host's "hideBanner" once, then it unschedules itself.
    void HideBanner();

  protected:
    bool build() override;
};

class Banner_Show : public Screen {
  public:
    TILECOVE_SCREEN(Banner_Show)
    Banner_Show();
};
