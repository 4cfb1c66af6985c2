/*
 * Hands the router two factories, one for the area chooser's scene and one for the theme popup;
 * neither is built until the router calls.
 */
#include "game/chooser/ChooserRoutes.h"

#include "game/chooser/Main_LevelScreen.h"
#include "game/chooser/Theme_Selection.h"
#include "game/frame/Router.h"
#include "game/frame/Screen.h"

void RegisterChooserRoutes() {
    Router::Register(Destination::Chooser, [](int) { return Main_LevelScreen::createScene(); });
    Router::RegisterPopup(PopupRoute::Theme, [](eng::Node* opener, int z) -> eng::Node* {
        return Screen::OpenPopup<Theme_Selection>(opener, z);
    });
}
