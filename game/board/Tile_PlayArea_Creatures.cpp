// Tile makers, red bugs and sheep: the specials that move during play. Their set-up comes from the
// level's special tiles and the level start step; the placement calls the release and, after the
// flight, the creatures' jumps.
#include "game/board/Tile_PlayArea.h"

void Tile_PlayArea::TileMakerStackTile(int, int, int, int) {}
void Tile_PlayArea::MoveNewTile(int) {}
void Tile_PlayArea::GenerateJumpingElement(int) {}
void Tile_PlayArea::SpiderGenerate(int) {}
bool Tile_PlayArea::isSpaceAvailble(int) {
    return false;
}
