// The daily card reward: once a day an area shows eight face-down cards over itself. They slide
// in and are shuffled out of sight; the player taps one; it turns over, then all the others;
// a prize panel shows the picked card's prize with a claim button and a video button. Card k
// always carries prize k (four boosters, two coin and two diamond amounts); only where the
// cards lie is random.
//
// The prize is paid when the cards are revealed, in the same moment the day is spent
// ("DailyRewardDate"), so a game ended before the claim keeps it; a rewarded video watched
// before the claim pays it once more. The claim flies the icons to the header and rebuilds the
// area. There is no close button and the back key does nothing: the claim is the only way out.
//
// Opened only by an area while it is built (a new day, or the first reward from level 10), as
// its child at depth 1000000. isPlayAreaOpen is set for the popup's whole life, so the area
// below ignores touches.
#pragma once

#include <array>

#include "engine/services/Random.h"
#include "game/events/EventCommon.h"
#include "game/frame/VideoPopup.h"

class Daily_Reward : public VideoPopup {
  public:
    TILECOVE_SCREEN(Daily_Reward)
    Daily_Reward();

    static constexpr int kCards = 8;
    static constexpr int kDepth = 1000000;
    // The prize of card k (1..8).
    static const events::Prize& PrizeOf(int card);
    // Where slot s (1..8) lies in the centre node: the upper row 1-4, the lower row 5-8.
    static eng::Vec2 SlotPosition(int slot);

    // The skeleton's set-up; then the popup's touch listener swallows: it covers the whole
    // screen, so no touch reaches what lies under it (the wheel that opens by itself on the
    // same area opening, the area's buttons).
    bool init() override;
    // Touches only: the popup's key input stays off (the back key does nothing).
    void Touch_Enable() override;
    void Touch_Disable() override;
    void onTouchesEnded(eng::Touch& touch) override;

    // The slot assignment into a permutation: the first equal pair's later card is redrawn
    // (system random source, 1..8) and the scan starts again.
    void Check_Arry_DUP();
    // The shuffle, 1.4 s after the opening: every card to its drawn slot.
    void CallChangePosition();
    // 1.7 s after the pick: the day is spent, the prize paid, the other cards turn.
    void OpenAllCards();
    // 3.2 s after the pick: the prize panel.
    void OpenBlackScreen();
    void ClaimAction();
    void CallAnimation();

    // --- what tests read ----------------------------------------------------------------------
    eng::Node* centre() const { return centre_; }
    eng::Sprite* back(int card) const { return backs_[static_cast<size_t>(card - 1)]; }
    eng::Sprite* face(int card) const { return faces_[static_cast<size_t>(card - 1)]; }
    int slotOf(int card) const { return slot_[static_cast<size_t>(card - 1)]; }
    int picked() const { return picked_; }
    bool paid() const { return paid_; }
    bool doubled() const { return doubled_; }
    eng::Sprite* caption() const { return caption_; }
    eng::Sprite* prizePicture() const { return prizePicture_; }
    eng::MenuItemImage* claimButton() const { return claim_; }
    eng::MenuItemImage* videoButton() const { return videoButton_; }
    const events::RewardHeader& header() const { return header_; }

  protected:
    bool build() override;

  private:
    void DrawSlots();
    void Entrance();
    void Pick(int card);
    void VideoBonus();

    eng::Node* centre_ = nullptr;
    eng::Sprite* caption_ = nullptr;
    events::RewardHeader header_;
    std::array<int, kCards> slot_{};
    eng::RandomStream layoutDraw_;  // the payout stream the layout is drawn from
    std::array<eng::Sprite*, kCards> backs_{};
    std::array<eng::Sprite*, kCards> faces_{};
    int picked_ = 0;
    bool paid_ = false;
    bool doubled_ = false;
    int countBefore_ = 0;  // the booster's count before the prize, shown when the panel opens
    eng::Sprite* prizeCard_ = nullptr;
    eng::Sprite* prizePicture_ = nullptr;
    eng::MenuItemImage* claim_ = nullptr;
    eng::MenuItemImage* videoButton_ = nullptr;
};
