/*
 * Turns each request from an area into a call on the router or the popup opener. Whole screens go
 * through Router::Go and take no node, while popups are attached to the area node passed in. Three
 * popups are opened by their class and the others by a route value, all at the same depth.
 */
#include "game/areas/AreaLinks.h"

#include "game/areas/PlayArea_GiftOpen.h"

#include "game/frame/Router.h"
#include "game/frame/Screen.h"
#include "game/frame/Setting_Popup.h"
#include "game/outcome/Not_Enough_Coins_Popup.h"

namespace AreaLinks {

void StartLevel() {
    Router::Go(Destination::Level);
}

void OpenChooser() {
    Router::Go(Destination::Chooser);
}

void RebuildArea(int number) {
    // An unknown number rebuilds area 1 rather than leaving the player on a dead screen.
    Router::Go(Destination::Area, number >= 1 && number <= 3 ? number : 1);
}

void OpenMiniGame() {
    Router::Go(Destination::MiniGame);
}

void OpenSettings(eng::Node* area) {
    Screen::OpenPopup<Setting_Popup>(area, kPopupDepth);
}

void OpenNotEnoughCoins(eng::Node* area) {
    Screen::OpenPopup<Not_Enough_Coins_Popup>(area, kPopupDepth);
}

namespace {
// Keeps the shared depth in one place for the popups opened by route.
void Open(PopupRoute popup, eng::Node* area) {
    Router::OpenPopup(popup, area, kPopupDepth);
}
}  // namespace

void OpenRefillLife(eng::Node* area) {
    Open(PopupRoute::RefillLife, area);
}
void OpenTheme(eng::Node* area) {
    Open(PopupRoute::Theme, area);
}
void OpenSpin(eng::Node* area) {
    Open(PopupRoute::Spin, area);
}
// Named differently from its route: this one is BoxLadder, and OpenSequence uses ClaimLadder.
void OpenHalloween(eng::Node* area) {
    Open(PopupRoute::BoxLadder, area);
}
void OpenSequence(eng::Node* area) {
    Open(PopupRoute::ClaimLadder, area);
}
void OpenDailyReward(eng::Node* area) {
    Open(PopupRoute::DailyReward, area);
}
void OpenGiftBox(eng::Node* area) {
    Screen::OpenPopup<PlayArea_GiftOpen>(area, kPopupDepth);
}

}  // namespace AreaLinks
