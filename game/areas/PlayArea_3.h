// Area 3 (a stand-in until the renovation area is built).
#pragma once

#include "game/areas/AreaPlaceholder.h"

class PlayArea_3 : public AreaPlaceholder {
  public:
    TILECOVE_SCREEN(PlayArea_3)
    PlayArea_3() : AreaPlaceholder(3) {}
};
