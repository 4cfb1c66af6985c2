// The gift box that every sixth purchase earns (the purchases of all three areas count
// together). The box flies from the gift bar to the middle, opens and shows its coins, diamonds
// and one booster; the claim grants them and returns to the area, a rewarded video grants them
// once more beforehand.
//
// The box stays owed until it is claimed: its contents are read from "RND_Coin_Box",
// "RND_Diamond_Box" and "RND_Booster_Type" at the opening, and only the claim stores the grant,
// starts the gift counter again and rolls the next box. A game ended while the box is open keeps
// it due ("PA1_UpgradeCNT" still at six), and it opens again with the same contents.
#pragma once

#include <array>

#include "game/frame/VideoPopup.h"

class Payout;

namespace eng {
class Label;
}

class PlayArea_GiftOpen : public VideoPopup {
  public:
    TILECOVE_SCREEN(PlayArea_GiftOpen)
    PlayArea_GiftOpen();

    // Booster types of a box: 1 hint, 2 undo, 3 three-undo, 4 shuffle.
    static constexpr int kBoosterTypes = 4;

    // The box has landed: it opens and the rewards jump out.
    void OpenGiftBox();
    // The claim button: the grant, the flying icons, and back to the area.
    void ClaimAction();
    // The video's reward: the grant once now, the labels doubled.
    void VideoReward();

    // The next box's contents, added to `payout` (the claim commits them with its grant): coins
    // and diamonds by a roll of 1..5, the booster by a roll of 1..4.
    static void RollNextBox(Payout& payout);

    int boxCoins() const { return coins_; }
    int boxDiamonds() const { return diamonds_; }
    int boxBooster() const { return booster_; }
    bool claimed() const { return claimed_; }
    eng::MenuItemImage* claimButton() const { return claim_; }
    eng::MenuItemImage* videoButton() const { return videoBtn_; }
    eng::Sprite* box() const { return box_; }
    eng::Label* coinRewardLabel() const { return coinReward_; }
    eng::Label* diamondRewardLabel() const { return diamondReward_; }
    eng::Label* boosterRewardLabel() const { return boosterReward_; }
    eng::Label* coinPanelLabel() const { return coinPanelLabel_; }
    eng::Label* diamondPanelLabel() const { return diamondPanelLabel_; }
    eng::Label* boosterPanelLabel() const { return boosterPanelLabel_; }

  protected:
    bool build() override;

  private:
    // Coins, diamonds and one booster of this box, added to `payout`.
    void Grant(Payout& payout);
    void RefreshPanels();
    // The video's grant is paid: the labels show the doubled box, the video button goes.
    void ShowDoubled();

    int coins_ = 0;
    int diamonds_ = 0;
    int booster_ = 1;
    bool claimed_ = false;
    bool doubled_ = false;
    eng::Node* body_ = nullptr;
    eng::Sprite* box_ = nullptr;
    eng::Sprite* coinIcon_ = nullptr;
    eng::Sprite* diamondIcon_ = nullptr;
    eng::Sprite* boosterIcon_ = nullptr;
    eng::Sprite* coinPanel_ = nullptr;
    eng::Sprite* diamondPanel_ = nullptr;
    eng::Sprite* boosterPanel_ = nullptr;
    eng::Label* coinReward_ = nullptr;
    eng::Label* diamondReward_ = nullptr;
    eng::Label* boosterReward_ = nullptr;
    eng::Label* coinPanelLabel_ = nullptr;
    eng::Label* diamondPanelLabel_ = nullptr;
    eng::Label* boosterPanelLabel_ = nullptr;
    eng::MenuItemImage* claim_ = nullptr;
    eng::MenuItemImage* videoBtn_ = nullptr;
};
