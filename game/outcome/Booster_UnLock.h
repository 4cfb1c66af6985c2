// The notice a level shows the first time a booster becomes available (levels 6, 7, 9, 10):
// the booster's picture and text for the level in SelectedPlayArea. Either button closes it;
// it stores nothing, grants nothing and calls nothing on the level.
//
// Opened by the level screen as its child at z 10000.
#pragma once

#include "game/frame/Screen.h"

namespace eng {
class MenuItemImage;
class Sprite;
}  // namespace eng

class Booster_UnLock : public Screen {
  public:
    TILECOVE_SCREEN(Booster_UnLock)
    Booster_UnLock();

    // The two buttons; both close the notice alike.
    void CloseAction();
    void PlayAction();

    // The pictures shown for a level.
    static const char* BoosterPicture(int level);
    static const char* TextPicture(int level);

    eng::MenuItemImage* closeButton() const { return closeButton_; }
    eng::MenuItemImage* playButton() const { return playButton_; }
    eng::Sprite* boosterPicture() const { return booster_; }
    eng::Sprite* textPicture() const { return text_; }

    void onTouchesMoved(eng::Touch& touch) override;

  protected:
    bool build() override;

  private:
    void Close(eng::Node* pressed);

    eng::Sprite* booster_ = nullptr;
    eng::Sprite* text_ = nullptr;
    eng::Sprite* title_ = nullptr;
    eng::MenuItemImage* closeButton_ = nullptr;
    eng::MenuItemImage* playButton_ = nullptr;
};
