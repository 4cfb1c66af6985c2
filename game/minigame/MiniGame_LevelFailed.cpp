/*
 * Builds the popup over a timed-out board and routes its buttons to two ways out. A coin payment
 * and the video's reward both end in PlayOn, which shrinks the content, wakes the board through
 * its opener interface and removes the popup. Giving up runs CloseAction, which returns to the
 * area instead. Both ways must first pass BeginClose, so the one that comes first shuts out the
 * other, and both stop the video before the content shrinks.
 */
#include "game/minigame/MiniGame_LevelFailed.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/Openers.h"
#include "game/frame/PopupKit.h"
#include "game/frame/ReturnToArea.h"

namespace {

constexpr const char* kFont = "MOHRROUNDEDALT-BOLD.TTF";
constexpr const char* kClosePicture = "Popup_Close_Small.png";
constexpr const char* kVideoPicture = "MG_LF_VideoAd.png";
constexpr const char* kContinuePicture = "MG_LF_Continue.png";
constexpr eng::Vec2 kContinuePos{-95, -90};
constexpr eng::Color4B kGreenOutline{0, 123, 26, 255};

// The content shrinking away (ease back-in, 0.5 s).
std::shared_ptr<eng::Action> ShrinkAway() {
    return eng::EaseBackIn::create(eng::ScaleTo::create(0.5f, 0.f));
}

}  // namespace

MiniGame_LevelFailed::MiniGame_LevelFailed()
    : VideoPopup(ScreenStyle::Popup(220, 1.0f, /*openSound=*/true)) {}

bool MiniGame_LevelFailed::build() {
    OpenPopup<Banner_Hide>(this, kPopupDepth);
    Inventory::reload(Inventory::Total_Coin);

    eng::Node* panel = content();
    AddSprite(panel, "MG_LF_Popup.png", {0, 60});
    closeButton_ = AddItem(
        panel, kClosePicture, {186, 209}, [this](eng::MenuItem*) { CloseAction(); }, kClosePicture);
    videoButton_ = AddItem(
        panel, kVideoPicture, {104, -90}, [this](eng::MenuItem*) { Replace_Video(); },
        kVideoPicture);
    continueButton_ = AddItem(
        panel, kContinuePicture, kContinuePos, [this](eng::MenuItem*) { CallContinueMethod(); },
        kContinuePicture);
    // The text is separate from kContinuePrice, so a new price must be set in both places. As a
    // child of the button, the label scales in with it.
    eng::Label* price = eng::Label::createWithTTF("100", kFont, 20);
    price->enableOutline(kGreenOutline, 2);
    price->setAlignment(eng::TextHAlign::Center);
    price->setPosition(176, 36);
    continueButton_->addChild(price);

    eng::Label* title = eng::Label::createWithTTF("+60\nSECONDS", kFont, 40);
    title->setTextColor({169, 77, 38, 255});
    title->setAlignment(eng::TextHAlign::Center);
    title->setPosition(0, 60);
    panel->addChild(title);

    // The video pays another minute, without coins or sound.
    video_.Attach(
        this, panel, [this] { PlayOn(false); }, 220);

    for (auto [button, delay] : {std::pair{videoButton_, 1.0f}, std::pair{continueButton_, 2.0f},
                                 std::pair{closeButton_, 2.5f}}) {
        button->setScale(0);
        button->runAction(Kit::PopIn(delay, 0.2f));
    }
    return true;
}

void MiniGame_LevelFailed::CallContinueMethod() {
    // Must come before the coins are taken: PlayOn's own BeginClose check runs only after the
    // payment, too late to stop a second tap from paying again.
    if (isClosing()) return;
    Kit::PlayOnce(kTapSound);
    // Exactly 100 coins are enough and leave 0; with 99 the popup stays open and the other buttons
    // still work.
    if (GameGlobals::Total_Coin < kContinuePrice) {
        ShowShortage();
        return;
    }
    Inventory::add(Inventory::Total_Coin, -kContinuePrice);
    PlayOn(true);
}

void MiniGame_LevelFailed::ShowShortage() {
    Kit::RiseAndGo(content(), "Not Enough Coin", kFont, kGreenOutline, kContinuePos);
}

void MiniGame_LevelFailed::PlayOn(bool closeSound) {
    if (!BeginClose()) return;
    video_.Stop();
    if (closeSound) {
        runAction(eng::Sequence::create({
            eng::DelayTime::create(0.2f),
            eng::CallFunc::create([] { Kit::PlayOnce(kPopupCloseSound); }),
        }));
    }
    RunHeld(content(), ShrinkAway(), [this] {
        Touch_Enable();
        // The opener is looked up before the popup is removed. AfterWatchAd sets 60 seconds and
        // ticks at once, so the clock resumes at 00:59.
        if (auto* board = OpenerOf<MiniGameOpener>(this)) board->AfterWatchAd();
        removeFromParent();
    });
}

void MiniGame_LevelFailed::CloseAction() {
    if (!BeginClose()) return;
    // A late video reward must not play on once the player has given up.
    video_.Stop();
    Kit::PlayOnce(kTapSound);
    // The name must match the ReleaseInput call at the end of the sequence below.
    HoldInput("GiveUp");
    closeButton_->runAction(Kit::Pulse(closeButton_));
    // The 0.2 s wait lets the button's pulse show first; with the 0.5 s shrink, the return to the
    // area starts about 0.7 s after the tap.
    content()->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.2f),
        eng::CallFunc::create([] { Kit::PlayOnce(kPopupCloseSound); }),
        ShrinkAway(),
        eng::CallFunc::create([this] {
            ReleaseInput("GiveUp");
            Touch_Enable();
            // Nothing is stored: the same level waits next time. Without an area to name, area 1
            // rather than a board stuck at 00:00.
            ReturnToArea({3, 2, 1}, AreaFallback::Area1);
            removeFromParent();
        }),
    }));
}
