#include "game/areas/AreaLinks.h"

#include "engine/run/Director.h"
#include "game/areas/PlayArea_1.h"
#include "game/areas/PlayArea_2.h"
#include "game/areas/PlayArea_3.h"
#include "game/board/Tile_PlayArea.h"
#include "game/chooser/Main_LevelScreen.h"
#include "game/frame/Screen.h"
#include "game/frame/Setting_Popup.h"
#include "game/outcome/Not_Enough_Coins_Popup.h"

namespace {
void Replace(eng::Scene* scene) {
    if (scene) eng::Director::instance().replaceScene(scene);
}
}  // namespace

namespace AreaLinks {

bool StartLevel() {
    Replace(Tile_PlayArea::createScene());
    return true;
}

bool OpenChooser() {
    Replace(Main_LevelScreen::createScene());
    return true;
}

bool RebuildArea(int number) {
    switch (number) {
        case 2:
            Replace(PlayArea_2::createScene());
            return true;
        case 3:
            Replace(PlayArea_3::createScene());
            return true;
        default:
            Replace(PlayArea_1::createScene());
            return true;
    }
}

bool OpenMiniGame() {
    return false;
}

bool OpenSettings(eng::Node* area) {
    return Screen::OpenPopup<Setting_Popup>(area, kPopupDepth) != nullptr;
}

bool OpenNotEnoughCoins(eng::Node* area) {
    return Screen::OpenPopup<Not_Enough_Coins_Popup>(area, kPopupDepth) != nullptr;
}

bool OpenRefillLife(eng::Node*) {
    return false;
}
bool OpenTheme(eng::Node*) {
    return false;
}
bool OpenSpin(eng::Node*) {
    return false;
}
bool OpenHalloween(eng::Node*) {
    return false;
}
bool OpenSequence(eng::Node*) {
    return false;
}
bool OpenDailyReward(eng::Node*) {
    return false;
}
bool OpenGiftBox(eng::Node*) {
    return false;
}
bool OpenAreaDone(eng::Node*) {
    return false;
}

}  // namespace AreaLinks
