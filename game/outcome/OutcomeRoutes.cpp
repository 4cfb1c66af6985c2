/*
 * Hands the router a function that opens the popup on whichever opener and depth it is given.
 */
#include "game/outcome/OutcomeRoutes.h"

#include "game/frame/Router.h"
#include "game/frame/Screen.h"
#include "game/outcome/Refil_Life_Popup.h"

void RegisterOutcomeRoutes() {
    Router::RegisterPopup(PopupRoute::RefillLife, [](eng::Node* opener, int z) -> eng::Node* {
        return Screen::OpenPopup<Refil_Life_Popup>(opener, z);
    });
}
