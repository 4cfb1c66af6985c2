// The booster offer of a level, minimal for now (a later change adds the reward panel after a
// video): reads WatchAdsSelected when it opens and offers that booster for 30 diamonds or a
// rewarded video; code 7, the extra rack slot, for a video only. Grants go back to the level
// screen through AfterAdEffect / AfterWatchAdTile, closes through BannerScalling.
//
// Opened by the level screen as its child at z 10000 (z 1000 from the extra-slot button).
#pragma once

#include "game/frame/VideoPopup.h"

namespace eng {
class MenuItemImage;
}  // namespace eng

class WatchAds_Popup : public VideoPopup {
  public:
    TILECOVE_SCREEN(WatchAds_Popup)
    WatchAds_Popup();

    static constexpr int kPrice = 30;  // diamonds

    void CloseAction();
    void BuyAction();

    eng::MenuItemImage* closeButton() const { return closeButton_; }
    eng::MenuItemImage* videoButton() const { return videoButton_; }
    eng::MenuItemImage* buyButton() const { return buyButton_; }  // null for code 7

  protected:
    bool build() override;

  private:
    void VideoReward();
    void Grant(int code);
    void Finish();

    eng::MenuItemImage* closeButton_ = nullptr;
    eng::MenuItemImage* videoButton_ = nullptr;
    eng::MenuItemImage* buyButton_ = nullptr;
};
