// The lucky wheel: one spin of an eight-segment prize wheel per opening, paid by a rewarded
// video. The result (1..8) is drawn at random; the wheel turns through a fixed schedule and
// comes to rest with that prize's segment under the pointer; half a second later the prize
// panel opens and pays the prize, and the 30-minute spin cooldown starts in the same moment.
// The claim flies the prize icons to their counters and rebuilds the area. The close button
// leaves before the panel opens: it stops the wheel and cancels the prize, so nothing is paid
// and no cooldown starts.
//
// Opened over area 1 and over the event bar of areas 2 and 3 at depth 1000 (their wheel buttons
// refuse taps while the cooldown runs; the wheel itself never looks at it).
#pragma once

#include <array>

#include "game/events/EventCommon.h"
#include "game/frame/VideoPopup.h"

class Spin_Screen : public VideoPopup {
  public:
    TILECOVE_SCREEN(Spin_Screen)
    Spin_Screen();

    static constexpr int kPrizes = 8;
    // The wheel's start angle, which is also prize 1's rest angle.
    static constexpr float kStartAngle = 26.f;
    // The prize of spin result r (1..8).
    static const events::Prize& PrizeOf(int result);
    // The angle (degrees, clockwise) at which the wheel rests for result r: the segment the art
    // draws for r then sits under the pointer.
    static float RestAngle(int result);
    // How long the spin of result r lasts.
    static float SpinSeconds(int result);

    // The reward: the wheel spins once (later rewards spin nothing).
    void Spin();
    // The wheel has stopped: the prize panel opens 0.5 s later.
    void GiftOpen();
    void OpenPopup();
    void OpenBlackScreen();
    void ClaimAction();
    void CallAnimation();
    void CloseAction();

    // --- what tests read ----------------------------------------------------------------------
    eng::Sprite* wheel() const { return wheel_; }
    eng::MenuItemImage* spinButton() const { return spinButton_; }
    eng::MenuItemImage* closeButton() const { return closeButton_; }
    eng::MenuItemImage* claimButton() const { return claim_; }
    eng::Sprite* prizePicture() const { return prizePicture_; }
    const events::RewardHeader& header() const { return header_; }
    bool spun() const { return spun_; }
    int result() const { return result_; }
    int prize() const { return prize_; }
    bool paid() const { return paid_; }

  protected:
    bool build() override;

  private:
    void OpeningAnimation();

    events::RewardHeader header_;
    eng::Sprite* stand_ = nullptr;
    eng::Sprite* starLeft_ = nullptr;
    eng::Sprite* starRight_ = nullptr;
    eng::Sprite* balloon_ = nullptr;
    eng::Sprite* backPlate_ = nullptr;
    eng::Sprite* topPlate_ = nullptr;
    eng::Sprite* wheel_ = nullptr;
    eng::Sprite* hub_ = nullptr;
    eng::Sprite* lights_ = nullptr;
    eng::Sprite* pointer_ = nullptr;
    eng::Sprite* character_ = nullptr;
    eng::MenuItemImage* spinButton_ = nullptr;
    eng::MenuItemImage* closeButton_ = nullptr;
    eng::Sprite* prizePicture_ = nullptr;
    eng::MenuItemImage* claim_ = nullptr;
    eng::Vec2 panelPoint_;
    bool spun_ = false;
    int result_ = 0;
    int prize_ = 0;
    bool paid_ = false;
    bool claimed_ = false;
};
