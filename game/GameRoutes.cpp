#include "game/GameRoutes.h"

#include "game/areas/AreaRoutes.h"
#include "game/board/LevelRoutes.h"
#include "game/chooser/ChooserRoutes.h"
#include "game/minigame/MiniGameRoutes.h"
#include "game/events/EventRoutes.h"

void RegisterGameRoutes() {
    RegisterLevelRoutes();
    RegisterAreaRoutes();
    RegisterChooserRoutes();
    RegisterMiniGameRoutes();
    RegisterEventRoutes();
}
