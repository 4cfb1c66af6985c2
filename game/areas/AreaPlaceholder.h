// Stand-in area screens, only what the start-up screens need of them: each opens as a scene,
// stores its number in SelectedLevelScreen, switches host multitouch on and does the life
// refill at opening. The real renovation areas replace these files.
#pragma once

#include "game/frame/Screen.h"

class AreaPlaceholder : public Screen {
  public:
    explicit AreaPlaceholder(int area);
    int areaNumber() const { return area_; }

    // The life refill at opening: when the life refill stamp ("LifeGame") is absent, of another
    // day or 1800 s old or more, the lives are set to 5 (stored, flushed) and the stamp renewed.
    static void AreaLifeRefill();

  protected:
    bool build() override;

  private:
    int area_;
};
