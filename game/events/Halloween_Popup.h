// The box ladder: a Halloween panel with four boxes in a row joined by three progress bars.
// Each rewarded video opens the next box, and every box pays its own prize (25 diamonds, 2
// undos, 300 coins, 1 shuffle). The day's position is "SelectedHalloween" (1: no box open, 5:
// all four); the areas put it back to 1 on a new day.
//
// The reward stores the next step and pays the box's prize in one commit of the store; the
// opening, the flying icons and the header catching up only show what is already paid, so a
// close or a game ended during them loses nothing and pays nothing twice. The video button
// stays off from the reward until the box's sequence is over, so one box's prize never runs
// into the next. After the fourth box the popup closes itself; the close button works at any
// time. Both return to the area (3, 2, 1).
//
// Opened over area 1 and over the event bar of areas 2 and 3 at depth 1000, through
// PopupRoute::BoxLadder.
#pragma once

#include <array>

#include "game/events/EventCommon.h"
#include "game/frame/VideoPopup.h"

namespace eng {
class ParticleSystem;
class ProgressBar;
}  // namespace eng

class Halloween_Popup : public VideoPopup {
  public:
    TILECOVE_SCREEN(Halloween_Popup)
    Halloween_Popup();

    static constexpr int kBoxes = 4;
    // The step once every box of the day is open.
    static constexpr int kDone = kBoxes + 1;
    // The prize of box k (1..4).
    static const events::Prize& PrizeOf(int box);

    // The reward of a video: the box of the current step opens.
    void AfterWatchAd();
    // One step of the prize sequence: an icon flies (11 coin or diamond icons, one booster icon).
    void CallAnimation();
    // One pass of the title wave; it repeats every 2.8 s.
    void TitleAnimation();
    void CloseAction();

    // --- what tests read ----------------------------------------------------------------------
    int step() const { return step_; }
    // The box whose sequence is under way (0: none).
    int opening() const { return opening_; }
    eng::MenuItemImage* videoButton() const { return videoButton_; }
    eng::MenuItemImage* closeButton() const { return closeButton_; }
    eng::Sprite* box(int k) const { return boxes_[static_cast<size_t>(k - 1)]; }
    eng::Sprite* lid(int k) const { return lids_[static_cast<size_t>(k - 1)]; }
    eng::ProgressBar* bar(int k) const { return bars_[static_cast<size_t>(k - 1)]; }
    const events::RewardHeader& header() const { return header_; }

  protected:
    bool build() override;

  private:
    void BuildPanel();
    void ShowStored();
    void Payment();
    void CloseOut();

    events::RewardHeader header_;
    std::array<eng::Sprite*, kBoxes> boxes_{};
    std::array<eng::Sprite*, kBoxes> lids_{};
    std::array<eng::ProgressBar*, kBoxes - 1> bars_{};
    std::array<eng::Sprite*, 9> titles_{};
    eng::MenuItemImage* videoButton_ = nullptr;
    eng::MenuItemImage* closeButton_ = nullptr;
    eng::ParticleSystem* burst_ = nullptr;
    int step_ = 1;
    int opening_ = 0;
    int flyCount_ = 0;
    int countBefore_ = 0;  // the booster's count before the box paid, shown as the icon flies
    float titleDelay_ = 0.5f;
};
