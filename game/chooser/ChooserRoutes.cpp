#include "game/chooser/ChooserRoutes.h"

#include "game/chooser/Main_LevelScreen.h"
#include "game/frame/Router.h"

void RegisterChooserRoutes() {
    Router::Register(Destination::Chooser, [](int) { return Main_LevelScreen::createScene(); });
}
