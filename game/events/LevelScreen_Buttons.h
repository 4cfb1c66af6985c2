// The event button bar of areas 2 and 3: the wheel button (the lucky wheel), the box-ladder
// button and the claim-ladder button, each a stack of pictures with a label. The bar shows its
// buttons by the level to play and the three first-open keys, opens each event once by itself
// at its level (13, 14, 18), hides the box-ladder button once the day's boxes are used up, and
// keeps the spin cooldown: after a claimed spin the wheel button shows the time left of the
// 30 minutes and ignores taps until it ends.
//
// An area builds it while it opens and adds it to itself at depth 1000 (Router::OpenPopup(
// PopupRoute::EventBar, area)), keeps it in GameGlobals::LB2 / LB3 until the area leaves, and
// forwards its own PanelIn and PanelOut to it (EventBarPanel). The popups it opens are its
// children. While a level or the daily reward is open over the area (isPlayAreaOpen) its buttons do
// nothing, as the area's own don't.
#pragma once

#include <array>

#include "game/frame/Openers.h"
#include "game/frame/Screen.h"
#include "game/frame/Stamps.h"

namespace eng {
class Label;
}

class LevelScreen_Buttons : public Screen, public EventBarPanel {
  public:
    TILECOVE_SCREEN(LevelScreen_Buttons)
    LevelScreen_Buttons();

    // One tick of the spin cooldown (every 1.0 s while it runs).
    void ScheduleSpinTimeMethod();
    void PanelIn() override;
    void PanelOut() override;
    void onTouchesEnded(eng::Touch& touch) override;
    // Back from the background: the cooldown catches up with its stamp.
    void AfterResume() override;

    // --- what tests read ----------------------------------------------------------------------
    // Wheel: 1 base, 2 back plate, 3 mini wheel, 4 lights, 5 cover, 6 plate.
    eng::Sprite* wheelPicture(int k) const { return wheel_[static_cast<size_t>(k - 1)]; }
    // Box ladder: 1 base, 2 and 3 the moving pieces, 4 plate.
    eng::Sprite* boxPicture(int k) const { return box_[static_cast<size_t>(k - 1)]; }
    // Claim ladder: 1 base, 2 the moving piece, 3 plate.
    eng::Sprite* claimPicture(int k) const { return claim_[static_cast<size_t>(k - 1)]; }
    eng::Label* wheelLabel() const { return wheelLabel_; }
    eng::Label* boxLabel() const { return boxLabel_; }
    eng::Label* claimLabel() const { return claimLabel_; }

  protected:
    bool build() override;

  private:
    void BuildButtons();
    void StartIdleAnimations();
    void SpinCooldownCheck();
    void SpinReady();
    // The cooldown anew from its stamp, then a tick (after the background, or when the clock
    // ran on while no frame did).
    void SpinCatchUp();
    void FirstOpens();
    void Visibility();
    void SetWheelVisible(bool on);
    void SetBoxVisible(bool on);
    void SetClaimVisible(bool on);
    void Slide(float dxRight, float dxLeft);

    std::array<eng::Sprite*, 6> wheel_{};
    std::array<eng::Sprite*, 4> box_{};
    float restDx_ = 0;  // how far the bar is slid out, as its pieces rest
    std::array<eng::Sprite*, 3> claim_{};
    eng::Label* wheelLabel_ = nullptr;
    eng::Label* boxLabel_ = nullptr;
    eng::Label* claimLabel_ = nullptr;
    ClockWatch spinWatch_;
};
