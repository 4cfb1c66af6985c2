// The key chest: the popup of a won level whose key jar holds 20 keys. The player picks one of
// three prizes (800 coins, 50 diamonds, 2 hint boosters), each under its own claim button. The
// prize is stored at the claim and flies into its counter panel; then the level won popup opens
// as this popup's child at z 1000 and goes on with the win (coins, bar, Next).
//
// Opened by the level screen's win step as its child at z 1000, instead of Level_Completed,
// while SelectedPlayArea still holds the level won. The win (level, coins, the chest owed) is
// stored when it is decided, so it is kept even if the game ends on the chest; a chest whose
// prize was never taken is offered again over the next area that opens (OpenOwed), and then it
// only closes after its claim. The back key does nothing here.
#pragma once

#include <array>

#include "game/frame/Screen.h"

namespace eng {
class Label;
class MenuItemImage;
class Sprite;
}  // namespace eng

class Key_Collect_Gift : public Screen {
  public:
    TILECOVE_SCREEN(Key_Collect_Gift)
    Key_Collect_Gift();

    static constexpr int kPrizeCount = 3;

    // The chest of a win whose prize is still owed ("KeyChestOwed"), over `area` at z 1000;
    // nothing when none is owed. Its claim takes the prize and closes it.
    static Key_Collect_Gift* OpenOwed(eng::Node* area);
    bool owed() const { return owed_; }

    // The claim buttons' actions: prize 1, 2 or 3. The first claim of the popup takes its prize
    // and holds input until the won popup opens; any later one does nothing.
    void ClickBtn1() { Claim(0); }
    void ClickBtn2() { Claim(1); }
    void ClickBtn3() { Claim(2); }

    // No back-key handling on the chest.
    void onKeyReleased(int keyCode) override {}

    eng::MenuItemImage* claimButton(int k) const { return claims_[static_cast<size_t>(k - 1)]; }
    eng::Sprite* prizePanel(int k) const { return panels_[static_cast<size_t>(k - 1)]; }
    eng::Label* prizeLabel(int k) const { return labels_[static_cast<size_t>(k - 1)]; }
    // 0 until a prize was claimed, then its number (1..3).
    int claimed() const { return claimed_; }

  protected:
    bool build() override;

  private:
    void Claim(int index);
    void FlyIcons(int index);
    void OpenWonPopup();

    std::array<eng::Sprite*, kPrizeCount> prizes_{};
    std::array<eng::Sprite*, kPrizeCount> panels_{};
    std::array<eng::Label*, kPrizeCount> labels_{};
    std::array<eng::MenuItemImage*, kPrizeCount> claims_{};
    int claimed_ = 0;
    bool owed_ = false;
};
