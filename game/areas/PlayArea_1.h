// Area 1, the underwater bedroom: the game's first hub. The shared area screen (AreaScreen)
// with area 1's data, plus what only area 1 has: its own spin, Halloween and carnival buttons
// with the spin cooldown and first opens, the water of item 2 (dirt, fish, bubbles), the
// exceptions of its items 1 and 8 at purchase, and the first-run tutorial's hooks.
#pragma once

#include <array>

#include "game/areas/AreaScreen.h"

class PlayArea_1 : public AreaScreen {
  public:
    TILECOVE_SCREEN(PlayArea_1)
    PlayArea_1();

    void PurchaseItemMethod(int item) override;
    // One tick of the spin cooldown on the spin button (level 13 and up).
    void ScheduleSpinTimeMethod();
    // The spin cooldown catches up too.
    void AfterResume() override;

    eng::Sprite* spinSprite(int k) const { return spin_[static_cast<size_t>(k - 1)]; }
    eng::Sprite* halloweenSprite(int k) const { return halloween_[static_cast<size_t>(k - 1)]; }
    eng::Sprite* carnivalSprite(int k) const { return carnival_[static_cast<size_t>(k - 1)]; }
    eng::Label* spinLabel() const { return spinLabel_; }
    eng::Sprite* fish(int k) const { return fish_[static_cast<size_t>(k - 1)]; }
    eng::Sprite* dirt(int k) const { return dirt_[static_cast<size_t>(k - 1)]; }

    // The first-run tutorial (its nodes and steps are the tutorial's own work): the opening's
    // tutorial step, the zoom step after the first level and the design arrow at level 3.
    void FirstRunTutorial();
    void ZoomTutorialStep();
    void DesignArrowStep();

  protected:
    void BuildEventButtons() override;
    void BuildDecorations() override;
    void OpeningTutorial() override;
    void DailyBonusPointer() override;
    void EventButtonsIn() override;
    void EventButtonsOut() override;
    bool HasOwnEventButtons() const override { return true; }
    bool EventButtonsTouch(eng::Vec2 screenPoint) override;
    void ChangeTextureExtras(int item) override;
    bool TutorialTouchBegan() override;
    bool HintTouchEnded() override;

  private:
    void SpinCooldownAtOpening();
    // One tick of the spin cooldown; false when it ended on this tick (its expiry has run).
    bool SpinTick();
    void FirstOpens();
    void EventVisibility();
    void StartEventAnimations();
    void SetSpinVisible(bool on);
    void SetHalloweenVisible(bool on);
    void SetCarnivalVisible(bool on);
    void MoveEventButtons(float dxSpinHalloween, float dxCarnival);

    std::array<eng::Sprite*, 6> spin_{};
    eng::Label* spinLabel_ = nullptr;
    std::array<eng::Sprite*, 4> halloween_{};
    eng::Label* halloweenLabel_ = nullptr;
    std::array<eng::Sprite*, 3> carnival_{};
    eng::Label* carnivalLabel_ = nullptr;
    std::array<eng::Sprite*, 7> dirt_{};
    std::array<eng::Sprite*, 7> fish_{};
};
