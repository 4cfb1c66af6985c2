// The key-jar reward popup of a won level with 20 keys, minimal for now (a later change adds
// the chest and its prizes): it goes straight on to the level won popup, which it adds as its
// own child at z 1000.
//
// Opened by the level screen instead of Level_Completed as its child at z 1000.
#pragma once

#include "game/frame/Screen.h"

class Key_Collect_Gift : public Screen {
  public:
    TILECOVE_SCREEN(Key_Collect_Gift)
    Key_Collect_Gift();

  protected:
    bool build() override;
};
