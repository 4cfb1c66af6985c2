#include "game/areas/AreaLinks.h"

#include "game/areas/PlayArea_GiftOpen.h"

#include "game/frame/Router.h"
#include "game/frame/Screen.h"
#include "game/frame/Setting_Popup.h"
#include "game/outcome/Not_Enough_Coins_Popup.h"

namespace AreaLinks {

bool StartLevel() {
    return Router::Go(Destination::Level);
}

bool OpenChooser() {
    return Router::Go(Destination::Chooser);
}

bool RebuildArea(int number) {
    // An unknown number rebuilds area 1 rather than leaving the player on a dead screen.
    return Router::Go(Destination::Area, number >= 1 && number <= 3 ? number : 1);
}

bool OpenMiniGame() {
    return Router::Has(Destination::MiniGame) && Router::Go(Destination::MiniGame);
}

bool OpenSettings(eng::Node* area) {
    return Screen::OpenPopup<Setting_Popup>(area, kPopupDepth) != nullptr;
}

bool OpenNotEnoughCoins(eng::Node* area) {
    return Screen::OpenPopup<Not_Enough_Coins_Popup>(area, kPopupDepth) != nullptr;
}

namespace {
bool Open(PopupRoute popup, eng::Node* area) {
    return Router::Has(popup) && Router::OpenPopup(popup, area, kPopupDepth) != nullptr;
}
}  // namespace

bool OpenRefillLife(eng::Node* area) {
    return Open(PopupRoute::RefillLife, area);
}
bool OpenTheme(eng::Node* area) {
    return Open(PopupRoute::Theme, area);
}
bool OpenSpin(eng::Node* area) {
    return Open(PopupRoute::Spin, area);
}
bool OpenHalloween(eng::Node* area) {
    return Open(PopupRoute::BoxLadder, area);
}
bool OpenSequence(eng::Node* area) {
    return Open(PopupRoute::ClaimLadder, area);
}
bool OpenDailyReward(eng::Node* area) {
    return Open(PopupRoute::DailyReward, area);
}
bool OpenGiftBox(eng::Node* area) {
    return Screen::OpenPopup<PlayArea_GiftOpen>(area, kPopupDepth) != nullptr;
}

}  // namespace AreaLinks
