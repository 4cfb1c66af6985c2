/*
 * Gives the router a function that builds an area's scene from its number when called, not at
 * registration.
 */
#include "game/areas/AreaRoutes.h"

#include "game/areas/PlayArea_1.h"
#include "game/areas/PlayArea_2.h"
#include "game/areas/PlayArea_3.h"
#include "game/frame/Router.h"

void RegisterAreaRoutes() {
    Router::Register(Destination::Area, [](int area) -> eng::Scene* {
        switch (area) {
            case 1:
                return PlayArea_1::createScene();
            case 2:
                return PlayArea_2::createScene();
            case 3:
                return PlayArea_3::createScene();
            // Numbers outside 1 to 3, such as 0 or 4, give null.
            default:
                return nullptr;
        }
    });
}
