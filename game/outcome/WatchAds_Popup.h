// The booster offer of a level: reads WatchAdsSelected when it opens and offers that booster for
// 30 diamonds or a rewarded video (then a reward panel to claim it); code 7, the extra rack
// slot, for a video only. Grants go back to the level screen through AfterAdEffect /
// AfterWatchAdTile. One purchase or one claim per popup.
//
// Opened by the level screen as its child at z 10000 (z 1000 from the extra-slot button).
#pragma once

#include "game/frame/VideoPopup.h"

class Payout;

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
    void ClaimAction();
    // The reward panel after a paid video (codes 1, 2, 3, 6).
    void OpenAfterReward(int code);

    eng::MenuItemImage* closeButton() const { return closeButton_; }
    eng::MenuItemImage* videoButton() const { return videoButton_; }
    eng::MenuItemImage* buyButton() const { return buyButton_; }  // null for code 7
    eng::Node* rewardPanel() const { return rewardPanel_; }       // null until a paid video
    eng::MenuItemImage* claimButton() const { return claimButton_; }

  protected:
    bool build() override;

  private:
    void VideoReward();
    // One more of the code's booster, counted from its stored value.
    static bool Grant(int code);
    // The same grant added to a payout that commits it with something else (the price).
    static bool AddGrant(Payout& payout, int code);
    void Finish();

    eng::MenuItemImage* closeButton_ = nullptr;
    eng::MenuItemImage* videoButton_ = nullptr;
    eng::MenuItemImage* buyButton_ = nullptr;
    eng::Node* rewardPanel_ = nullptr;
    eng::MenuItemImage* claimButton_ = nullptr;
    bool paid_ = false;  // the video paid: the reward panel stands, the offer is gone
};
