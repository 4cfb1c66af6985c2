/*
 * Both buttons follow one path: BeginClose lets only the first press through, an animation runs,
 * and its end callback turns touch and multitouch back on before the screen changes. Play then
 * hands over to the router, while Close tells the opening area and leaves through AreaReturn.
 * SelectedLevelScreen is read only once the close animation has ended.
 */
#include "game/outcome/Not_Enough_Coins_Popup.h"

#include "engine/core/Menu.h"
#include "engine/run/Director.h"
#include "engine/services/Log.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Openers.h"
#include "game/frame/ReturnToArea.h"
#include "game/frame/Router.h"
#include "game/outcome/OutcomeCommon.h"
#include "host/ObjClass.h"

namespace {

ScreenStyle Style() {
    ScreenStyle s = ScreenStyle::Popup(200, 1.0f, true);
    s.contentPos = {568, 270};  // 50 units below the centre
    return s;
}

}  // namespace

Not_Enough_Coins_Popup::Not_Enough_Coins_Popup() : Screen(Style()) {}

bool Not_Enough_Coins_Popup::build() {
    eng::Node* panel = content();
    AddSprite(panel, "Not_Enough_Popup.png", {0, 50});
    closeButton_ =
        AddItem(panel, outcome::kCloseSmall, {182, 212}, [this](eng::MenuItem*) { CloseAction(); });
    playButton_ =
        AddItem(panel, "Not_Enough_Play.png", {0, -175}, [this](eng::MenuItem*) { PlayAction(); });
    return true;
}

void Not_Enough_Coins_Popup::PlayAction() {
    if (!BeginClose()) return;
    // Lives are not looked at: the player may play for coins with none left.
    Press(playButton_, [this] {
        Touch_Enable();
        ObjClass::MultiTouchEnable();
        Router::Go(Destination::Level, 0, 0.5f);
    });
}

void Not_Enough_Coins_Popup::CloseAction() {
    if (!BeginClose()) return;
    PanelClose([this] {
        Touch_Enable();
        ObjClass::MultiTouchEnable();
        const int area = GameGlobals::SelectedLevelScreen;
        // Only 1, 2 and 3 go on to the rebuild: a 0 or a 4 ends here, with the opener told
        // nothing.
        if (area < 1 || area > 3) {
            // No area to rebuild: don't leave the opener under an invisible dim backdrop.
            eng::logf(eng::LogLevel::Warning,
                      "Not_Enough_Coins_Popup: SelectedLevelScreen %d is no area; popup closed",
                      area);
            removeFromParent();
            return;
        }
        // Told before the leave starts; an opener that is no AreaOpener is skipped.
        if (auto* opener = OpenerOf<AreaOpener>(this)) opener->AfterCloseEnoughPopup();
        AreaReturn::Leave();
    });
}
