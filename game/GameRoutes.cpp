/*
 * Registers the screens of the level, outcome, area, chooser, mini-game and event modules by
 * calling each module's own function in turn.
 */
#include "game/GameRoutes.h"

#include "game/areas/AreaRoutes.h"
#include "game/board/LevelRoutes.h"
#include "game/chooser/ChooserRoutes.h"
#include "game/events/EventRoutes.h"
#include "game/minigame/MiniGameRoutes.h"
#include "game/outcome/OutcomeRoutes.h"

void RegisterGameRoutes() {
    RegisterLevelRoutes();
    RegisterOutcomeRoutes();
    RegisterAreaRoutes();
    RegisterChooserRoutes();
    RegisterMiniGameRoutes();
    RegisterEventRoutes();
}
