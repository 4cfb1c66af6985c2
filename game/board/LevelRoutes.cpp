/*
 * Hooks the level screen's factory to its route, ignoring the int argument.
 */
#include "game/board/LevelRoutes.h"

#include "game/board/Tile_PlayArea.h"
#include "game/frame/Router.h"

void RegisterLevelRoutes() {
    Router::Register(Destination::Level, [](int) { return Tile_PlayArea::createScene(); });
}
