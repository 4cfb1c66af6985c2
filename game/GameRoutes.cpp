#include "game/GameRoutes.h"

#include "game/areas/AreaRoutes.h"
#include "game/board/LevelRoutes.h"
#include "game/chooser/ChooserRoutes.h"

void RegisterGameRoutes() {
    RegisterLevelRoutes();
    RegisterAreaRoutes();
    RegisterChooserRoutes();
}
