// A popup that pays for a rewarded video: its video button calls Replace_Video, which starts
// nothing once the popup is closing, and the exchange's time-out calls Video_NotAvailable. The
// popup binds the exchange to its own reward in build():
//
//   class Level_Failed : public VideoPopup {
//       bool build() override {
//           video_.Attach(this, content(), [this] { PlayOn(); });
//           AddItem(content(), "LevelFailed_WatchAds.png", {108, -125},
//                   [this](eng::MenuItem*) { Replace_Video(); });
//       }
//   };
#pragma once

#include "game/frame/Screen.h"
#include "game/frame/VideoExchange.h"

class VideoPopup : public Screen {
  public:
    using Screen::Screen;

    void Replace_Video() {
        if (!isClosing()) video_.Replace_Video();
    }
    void Video_NotAvailable() { video_.Video_NotAvailable(); }
    const VideoExchange& video() const { return video_; }

  protected:
    VideoExchange video_;
};
