// The area-done popup: over an area whose last flat was just finished (the next area has
// already been opened), stars and a trophy grow in, and the one claim button leads to the area
// chooser. It pays nothing and writes nothing. The dim backdrop takes every other touch; the
// claim button can be pressed only once it has grown in (2.0 s to 2.5 s after the opening).
#pragma once

#include <array>

#include "game/frame/Screen.h"

class PlayArea_Done_Popup : public Screen {
  public:
    TILECOVE_SCREEN(PlayArea_Done_Popup)
    PlayArea_Done_Popup();

    // The claim button's action: to the area chooser through a 0.5 s fade.
    void ClaimAction();

    eng::MenuItemImage* claimButton() const { return claim_; }
    eng::Sprite* star(int k) const { return stars_[static_cast<size_t>(k - 1)]; }
    eng::Sprite* trophy(int k) const { return trophies_[static_cast<size_t>(k - 1)]; }

  protected:
    bool build() override;

  private:
    std::array<eng::Sprite*, 4> stars_{};
    std::array<eng::Sprite*, 3> trophies_{};
    eng::MenuItemImage* claim_ = nullptr;
};
