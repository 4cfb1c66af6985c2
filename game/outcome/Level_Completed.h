// The popup that closes a won level: stores the next level and the 300-coin reward when it
// opens, offers a video for 300 more, shows the milestone bar of the level's group (and the
// group's gift picture on its last level), fires fireworks and, on Next, leaves the level (to
// the ad break on every second win of a run from level 6 on, otherwise back to the area).
//
// Opened by the level screen (or the key chest popup) as its child at z 1000, while
// SelectedPlayArea still holds the level just won. It calls nothing on its opener.
#pragma once

#include "game/frame/VideoPopup.h"

namespace eng {
class Label;
class MenuItemImage;
class Node;
class ProgressBar;
class Sprite;
}  // namespace eng

class Level_Completed : public VideoPopup {
  public:
    TILECOVE_SCREEN(Level_Completed)
    Level_Completed();

    static constexpr int kCoinReward = 300;  // at opening, and again for the video
    static constexpr int kFireworkSpots = 10;

    // The win of the level just won (still in SelectedPlayArea), stored in one commit when the
    // win is decided: "Level_Open" becomes the next level, the 300 coins are paid and, with a
    // full key jar, the chest is marked as owed until its prize is taken. Stored once however
    // often it is called for the same win: the level screen calls it at the win, the key chest
    // and this popup when they open (for a win that didn't come through the level screen).
    // SelectedPlayArea is left as it is.
    static void StoreWin(bool chestOwed);

    // The Next button: coins fly to the panel, then the level is left 2.9 s after the press.
    void NextAction();

    // What tests and the milestone bar read.
    eng::MenuItemImage* watchButton() const { return watchButton_; }
    eng::MenuItemImage* nextButton() const { return nextButton_; }
    eng::Label* rewardLabel() const { return rewardLabel_; }
    eng::Label* coinPanelLabel() const { return coinPanelLabel_; }
    // Fireworks still on screen.
    int fireworksAlive() const;

    // The milestone reveal of gift picture `picture` (the bar opens it on a group's last level):
    // the popup's pieces vanish, a gift drops, opens and shows the picture, and a Next of its own
    // runs NextAction.
    void OpenGiftScreen(int picture);

    // The milestone bar and the reveal, for tests.
    eng::Sprite* barBackground() const { return barBg_; }
    eng::Sprite* itemTag() const { return itemTag_; }
    eng::ProgressBar* barFill() const { return barFill_; }
    eng::Label* barLabel() const { return barLabel_; }
    eng::Node* revealContent() const { return revealContent_; }
    eng::Sprite* revealGift() const { return revealGift_; }
    eng::Sprite* revealPicture() const { return revealPicture_; }
    eng::MenuItemImage* revealNextButton() const { return revealNext_; }

    // A moved touch that reaches the popup's own listener drags the bar's item tag along (the
    // dim backdrop takes every touch it covers before that).
    void onTouchesMoved(eng::Touch& touch) override;

  protected:
    bool build() override;

  private:
    // Whether the win of `won` was stored by StoreWin in this run; the ticket is used up.
    static bool TakeWinTicket(int won);
    void BuildBar();
    void StartBar(int wonLevel);
    void BuildCoin();
    void BuildButtons();
    void VideoReward();
    void CoinAnimation();
    void CallParticles();
    void FlyCoins();
    void Leave();

    int fireworkCounter_ = 0;
    int rewardCounter_ = kCoinReward;
    eng::Sprite* coin_ = nullptr;
    eng::Sprite* rays_ = nullptr;
    eng::Sprite* glint_ = nullptr;
    eng::Sprite* coinPanel_ = nullptr;
    eng::Label* rewardLabel_ = nullptr;
    eng::Label* coinPanelLabel_ = nullptr;
    eng::MenuItemImage* watchButton_ = nullptr;
    eng::MenuItemImage* nextButton_ = nullptr;
    eng::Vec2 fireworkSpots_[kFireworkSpots + 1];  // 1-based
    // The milestone bar.
    eng::Sprite* barBg_ = nullptr;
    eng::Sprite* itemTag_ = nullptr;
    eng::ProgressBar* barFill_ = nullptr;
    eng::Label* barLabel_ = nullptr;
    eng::Sprite* giftIcon_ = nullptr;
    // The milestone reveal (made by OpenGiftScreen).
    eng::Node* revealContent_ = nullptr;
    eng::Sprite* revealGift_ = nullptr;
    eng::Sprite* revealPicture_ = nullptr;
    eng::MenuItemImage* revealNext_ = nullptr;
};
