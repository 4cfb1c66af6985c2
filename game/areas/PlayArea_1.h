// Area 1, the underwater bedroom: the game's first hub. The shared area screen (AreaScreen)
// with area 1's data, plus what only area 1 has: its own spin, Halloween and carnival buttons
// with the spin cooldown and first opens, the water of item 2 (dirt, fish, bubbles), the
// exceptions of its items 1 and 8 at purchase, and the first-run tutorial's hooks.
#pragma once

#include <array>

#include "game/areas/AreaScreen.h"
#include "game/frame/SpinCooldown.h"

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

    // The first-run tutorial: its nodes are built at every opening; the first openings teach
    // the first purchase (steps 0 to 4, one per touch), the first opening after the first
    // level shows the pinch-zoom hand in the design layout, and at level 3 with 600 coins an
    // arrow points at the design button.
    void FirstRunTutorial();
    void ZoomTutorialStep();
    void DesignArrowStep();

    // The tutorial's step (0 to 4) and whether it takes this visit's touches.
    int tutorialStep() const { return tutorialStep_; }
    bool tutorialRunning() const { return tutorialRunning_; }
    eng::Sprite* tutorialDim() const { return tutorialDim_; }
    eng::Sprite* roomDim() const { return roomDim_; }
    eng::Sprite* zoomHand() const { return zoomHand_; }
    eng::Sprite* itemArrow() const { return itemArrow_; }
    eng::Sprite* instruction() const { return instruction_; }
    eng::Sprite* continueSign() const { return continueSign_; }
    eng::Sprite* designArrow() const { return designArrow_; }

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
    bool TutorialTouchEnded(eng::Vec2 roomPoint) override;
    void HideTutorialPointers() override;
    void HideDesignArrow() override;

  private:
    void SpinCooldownAtOpening();
    SpinCooldown spinCooldown_;
    void FirstOpens();
    void EventVisibility();
    void StartEventAnimations();
    void SetSpinVisible(bool on);
    void SetHalloweenVisible(bool on);
    void SetCarnivalVisible(bool on);
    void MoveEventButtons(float dxSpinHalloween, float dxCarnival);
    void BuildTutorialNodes();
    // The instruction goes flat, takes `picture` and stands up again half a second later.
    void FlattenInstruction(const char* picture);
    // The tutorial's pointers and texts that a finished tutorial keeps out of sight.
    void HideTutorialNodes();
    // An arrow that hops in place without end.
    static void Hop(eng::Sprite* arrow);

    std::array<eng::Sprite*, 6> spin_{};
    eng::Label* spinLabel_ = nullptr;
    std::array<eng::Sprite*, 4> halloween_{};
    float eventDx_ = 0;  // how far the event bar is slid out, as its pieces rest
    eng::Label* halloweenLabel_ = nullptr;
    std::array<eng::Sprite*, 3> carnival_{};
    eng::Label* carnivalLabel_ = nullptr;
    std::array<eng::Sprite*, 7> dirt_{};
    std::array<eng::Sprite*, 7> fish_{};

    // The first-run tutorial.
    int tutorialStep_ = 0;
    bool tutorialRunning_ = false;
    eng::Sprite* tutorialDim_ = nullptr;
    eng::Sprite* roomDim_ = nullptr;
    eng::Sprite* zoomHand_ = nullptr;
    eng::Sprite* itemArrow_ = nullptr;
    eng::Sprite* instruction_ = nullptr;
    eng::Sprite* continueSign_ = nullptr;
    eng::Sprite* designArrow_ = nullptr;
};
