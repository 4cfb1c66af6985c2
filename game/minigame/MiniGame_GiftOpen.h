// The stage reward popup: a gift box flies in from the progress bar and opens; 400 coins and 25
// diamonds jump out; the claim flies them to the panels and leads back to the area.
//
// The reward is granted with the stage's advance (the board calls GrantReward when it stores the
// finished stage), so that a player who leaves before the claim keeps it; the popup shows the
// totals from before the reward until its claim's icons arrive.
//
// Opened by the board as its child at z 1000 after the second level of a stage.
#pragma once

#include "game/frame/Screen.h"

class Payout;

namespace eng {
class Label;
class MenuItemImage;
class Sprite;
}  // namespace eng

class MiniGame_GiftOpen : public Screen {
  public:
    TILECOVE_SCREEN(MiniGame_GiftOpen)
    MiniGame_GiftOpen();

    static constexpr int kRewardCoins = 400;
    static constexpr int kRewardDiamonds = 25;
    static constexpr int kFlyingIcons = 10;

    // Adds the stage reward to `payout` (committed with the stage's advance); gives the totals
    // before it.
    static void GrantReward(Payout& payout, int& coinsBefore, int& diamondsBefore);

    // The panels read these until the claim's icons have arrived.
    void ShowTotalsBefore(int coins, int diamonds);

    // Opens the box and lets the rewards jump out.
    void OpenGiftBox();
    // The claim: the icons fly to the panels, then the area.
    void ClaimAction();

    eng::Sprite* giftBox() const { return giftBox_; }
    eng::Sprite* coinReward() const { return coinReward_; }
    eng::Sprite* diamondReward() const { return diamondReward_; }
    eng::MenuItemImage* claimButton() const { return claimButton_; }
    eng::Label* coinLabel() const { return coinLabel_; }
    eng::Label* diamondLabel() const { return diamondLabel_; }

  protected:
    bool build() override;

  private:
    eng::Sprite* giftBox_ = nullptr;
    eng::Sprite* coinReward_ = nullptr;
    eng::Sprite* diamondReward_ = nullptr;
    eng::MenuItemImage* claimButton_ = nullptr;
    eng::Sprite* coinPanel_ = nullptr;
    eng::Sprite* diamondPanel_ = nullptr;
    eng::Label* coinLabel_ = nullptr;
    eng::Label* diamondLabel_ = nullptr;
};
