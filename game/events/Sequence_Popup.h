// The claim ladder: eight reward steps of the day on a winding path of boxes joined by arrows,
// taken strictly in order. Only the current step's button is enabled: a claim step pays on the
// press, a video step after a rewarded video. Which of three step tables applies (the layout,
// "SelectedSequenceType") moves on every day, when the areas also put the step
// ("SelectedSequenceNo") back to 1.
//
// A step's prize and the next step are stored together, in one commit, as the prize panel
// opens; the panel's claim then flies the icons, ticks the step and makes the next one current.
// A game ended while the panel is open keeps the prize and offers the next step, so no step
// pays twice. The close button removes only the popup.
//
// Opened over area 1 and over the event bar of areas 2 and 3 at depth 1000, through
// PopupRoute::ClaimLadder.
#pragma once

#include <array>

#include "game/events/EventCommon.h"
#include "game/frame/VideoPopup.h"

namespace eng {
class Label;
}

class Sequence_Popup : public VideoPopup {
  public:
    TILECOVE_SCREEN(Sequence_Popup)
    Sequence_Popup();

    static constexpr int kSteps = 8;
    static constexpr int kLayouts = 3;
    // The step once all eight are taken.
    static constexpr int kDone = kSteps + 1;

    enum class Kind { Claim, Video };
    enum class PrizeType { Coins, Diamonds, Hint, Undo, ThreeUndo, Shuffle };
    struct Step {
        Kind kind;
        PrizeType type;
        int amount;
        int flights;  // flying icons of the claim
    };
    // Step s (1..8) of layout l (1..3); null outside them.
    static const Step* StepOf(int layout, int step);
    // What a step pays, as the reward popups' prize.
    static events::Prize PrizeOf(const Step& step);
    // The picture inside a step's box.
    static const char* InsidePicture(PrizeType type);

    // Lays the steps out for the layout and the current step.
    void LevelInitilization();
    // The arrow into the current step pulses.
    void ArrowMoving();
    void TitleAnimtion();
    // A step button released: step k.
    void onButtonClick(int k);
    // Pays the current step and opens the prize panel.
    void AfterWatchAd();
    void CallClaim();
    void CallAnimation();
    void CloseAction();

    // --- what tests read ----------------------------------------------------------------------
    int layout() const { return layout_; }
    int step() const { return step_; }
    eng::Sprite* stepBox(int k) const { return boxes_[Index(k)]; }
    eng::MenuItemImage* stepButton(int k) const { return buttons_[Index(k)]; }
    eng::Sprite* inside(int k) const { return insides_[Index(k)]; }
    eng::Label* stepLabel(int k) const { return labels_[Index(k)]; }
    eng::Sprite* tick(int k) const { return ticks_[Index(k)]; }
    eng::Sprite* arrow(int k) const { return arrows_[Index(k)]; }
    eng::MenuItemImage* closeButton() const { return closeButton_; }
    // The prize panel (null while none is open).
    eng::MenuItemImage* claimButton() const { return claim_; }
    eng::Sprite* prizeIcon() const { return prizeIcon_; }
    eng::Label* amountLabel() const { return amountLabel_; }
    const events::RewardHeader& header() const { return header_; }

  protected:
    bool build() override;

  private:
    static size_t Index(int k) { return static_cast<size_t>(k - 1); }
    void BuildLadder();
    void OpeningAnimation();
    void LabelUpdate();
    void StepCompletion();

    events::RewardHeader header_;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* character_ = nullptr;
    eng::Sprite* light_ = nullptr;
    eng::Sprite* right_ = nullptr;
    std::array<eng::Sprite*, kSteps> boxes_{};
    std::array<eng::Sprite*, kSteps> insides_{};
    std::array<eng::Label*, kSteps> labels_{};
    std::array<eng::MenuItemImage*, kSteps> buttons_{};
    std::array<eng::Sprite*, kSteps> ticks_{};
    std::array<eng::Sprite*, kSteps - 1> arrows_{};
    std::array<eng::Sprite*, 8> letters_{};
    eng::MenuItemImage* closeButton_ = nullptr;

    // The prize panel.
    eng::Node* prizeDim_ = nullptr;
    eng::Node* prizeNode_ = nullptr;
    eng::Sprite* prizeIcon_ = nullptr;
    eng::Label* amountLabel_ = nullptr;
    eng::MenuItemImage* claim_ = nullptr;
    events::Prize prize_{};
    int paidStep_ = 0;  // the step the open panel paid
    int flights_ = 0;
    int flyCount_ = 0;
    bool claimed_ = false;

    int layout_ = 1;
    int step_ = 1;
    float titleDelay_ = 0.5f;
};
