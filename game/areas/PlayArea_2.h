// Area 2, the seaside spa: the shared area screen with area 2's data (its room is an empty
// container at the screen centre, the curtain's valance comes in with its floor) and the event
// bar of areas 2 and 3 instead of area 1's own event buttons.
#pragma once

#include "game/areas/AreaScreen.h"

class PlayArea_2 : public AreaScreen {
  public:
    TILECOVE_SCREEN(PlayArea_2)
    PlayArea_2() : AreaScreen(Area2Descriptor()) {}
};
