#include "game/events/EventRoutes.h"

#include "game/events/Daily_Reward.h"
#include "game/events/Halloween_Popup.h"
#include "game/events/LevelScreen_Buttons.h"
#include "game/events/Sequence_Popup.h"
#include "game/events/Spin_Screen.h"
#include "game/frame/Router.h"

void RegisterEventRoutes() {
    // Always at its own depth, above every other popup of the area (the wheel that opens by
    // itself on the same opening included).
    Router::RegisterPopup(PopupRoute::DailyReward, [](eng::Node* opener, int) -> eng::Node* {
        return Screen::OpenPopup<Daily_Reward>(opener, Daily_Reward::kDepth);
    });
    Router::RegisterPopup(PopupRoute::Spin, [](eng::Node* opener, int z) -> eng::Node* {
        return Screen::OpenPopup<Spin_Screen>(opener, z);
    });
    Router::RegisterPopup(PopupRoute::BoxLadder, [](eng::Node* opener, int z) -> eng::Node* {
        return Screen::OpenPopup<Halloween_Popup>(opener, z);
    });
    Router::RegisterPopup(PopupRoute::ClaimLadder, [](eng::Node* opener, int z) -> eng::Node* {
        return Screen::OpenPopup<Sequence_Popup>(opener, z);
    });
    Router::RegisterPopup(PopupRoute::EventBar, [](eng::Node* opener, int z) -> eng::Node* {
        return Screen::OpenPopup<LevelScreen_Buttons>(opener, z);
    });
}
