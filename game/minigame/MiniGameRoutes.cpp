/*
 * Registers a factory that creates the mini-game scene and ignores its integer argument.
 */
#include "game/minigame/MiniGameRoutes.h"

#include "game/frame/Router.h"
#include "game/minigame/MiniGame_PlayArea.h"

void RegisterMiniGameRoutes() {
    Router::Register(Destination::MiniGame, [](int) { return MiniGame_PlayArea::createScene(); });
}
