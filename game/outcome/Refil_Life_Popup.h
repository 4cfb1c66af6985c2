// The out-of-lives popup: shows the time left until the lives come back (the life countdown of
// the screen below counts it; this popup only shows GameGlobals::MGTimeMinutes / MGTimeSeconds)
// and offers five lives for 50 diamonds or three for a rewarded video. A refill clears the
// out-of-lives stamp, calls the opener's LifeAnimation when the opener is an area, and closes
// the popup. It also closes by its close button, and by itself once the countdown is over.
//
// Opened at depth 1000 by an area (play button or life panel with no lives) and by the area
// chooser's life panel, through PopupRoute::RefillLife.
//
// Every way out runs the close step (input on, host multitouch on, removed), only once: the
// first of them wins, and a video reward that arrives once a close has begun pays nothing.
#pragma once

#include "game/frame/VideoPopup.h"

namespace eng {
class Label;
class MenuItemImage;
}  // namespace eng

class Refil_Life_Popup : public VideoPopup {
  public:
    TILECOVE_SCREEN(Refil_Life_Popup)
    Refil_Life_Popup();

    static constexpr int kDiamondPrice = 50;
    static constexpr int kVideoLives = 3;
    // Timer key of the display tick.
    static constexpr const char* kTickKey = "ScheduleMGTimeMethod";

    // The display tick (at opening, then every 1.0 s): the time left, or the close at 0:00.
    void ScheduleMGTimeMethod();
    // The close, buy and video buttons' actions (the video's is VideoPopup::Replace_Video).
    void CloseAction();
    void BuyAction();

    // A moved touch that reaches the popup's own listener drags the buy button along (the dim
    // backdrop takes every touch it covers before that).
    void onTouchesMoved(eng::Touch& touch) override;

    eng::Label* countdownLabel() const { return countdown_; }
    eng::MenuItemImage* closeButton() const { return closeButton_; }
    eng::MenuItemImage* buyButton() const { return buyButton_; }
    eng::MenuItemImage* videoButton() const { return videoButton_; }

  protected:
    bool build() override;

  private:
    // The first way out: marks the popup closing and ends a pending video. False when a close
    // has begun already.
    bool BeginExit();
    void VideoReward();
    // After a refill: the area replays its life animation, then the close step.
    void Refilled();

    eng::Label* countdown_ = nullptr;
    eng::MenuItemImage* closeButton_ = nullptr;
    eng::MenuItemImage* buyButton_ = nullptr;
    eng::MenuItemImage* videoButton_ = nullptr;
};
