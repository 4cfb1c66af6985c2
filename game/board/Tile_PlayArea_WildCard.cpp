// The wild card: its entrance, its button state after every rack change and its use. The set-up
// places the button and schedules the entrance on the levels that offer it; the bodies come with
// the wild-card work.
#include "game/board/Tile_PlayArea.h"

void Tile_PlayArea::WildCardAnimation() {}
void Tile_PlayArea::CheckWildCardEnable() {}
void Tile_PlayArea::ClickOnWildCard() {}
void Tile_PlayArea::CallWildHintMethod(int, int, int) {}
