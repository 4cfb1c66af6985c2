// Area 3, the fairground: the shared area screen with area 3's data (its sky room, the dust
// that its first purchase sweeps away, the fixed upper part, two items that loop their design)
// and the event bar of areas 2 and 3.
#pragma once

#include "game/areas/AreaScreen.h"

class PlayArea_3 : public AreaScreen {
  public:
    TILECOVE_SCREEN(PlayArea_3)
    PlayArea_3() : AreaScreen(Area3Descriptor()) {}
};
