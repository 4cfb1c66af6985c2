// Area 2 (a stand-in until the renovation area is built).
#pragma once

#include "game/areas/AreaPlaceholder.h"

class PlayArea_2 : public AreaPlaceholder {
  public:
    TILECOVE_SCREEN(PlayArea_2)
    PlayArea_2() : AreaPlaceholder(2) {}
};
