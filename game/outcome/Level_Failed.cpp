#include "game/outcome/Level_Failed.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/Openers.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/ReturnToArea.h"
#include "game/frame/Stamps.h"
#include "game/outcome/OutcomeCommon.h"

namespace {

constexpr eng::Vec2 kPlayOnPos{-110, -125};
constexpr eng::Color4B kOutlineBlack{0, 0, 0, 255};
constexpr eng::Color4B kShortageOutline{0, 123, 26, 255};

// Grows a piece from 0 to full size over 0.5 s after `delay`.
void Reveal(eng::Node* n, float delay) {
    n->setScale(0);
    n->runAction(Kit::PopIn(delay, 0.5f));
}

}  // namespace

Level_Failed::Level_Failed() : VideoPopup(ScreenStyle::Popup(230, 1.0f)) {}

bool Level_Failed::build() {
    eng::Node* panel = content();
    OpenPopup<Banner_Hide>(this, kPopupDepth);

    Inventory::reload(Inventory::Total_Diamond);
    Inventory::reload(Inventory::Total_Coin);

    AddSprite(panel, "LevelFailed_Popup.png", {0, 50});
    eng::Sprite* items = AddSprite(panel, "LF_Items.png", {0, 95});
    eng::Sprite* bottom = AddSprite(panel, "LF_TextBottom.png", {0, -26});
    bottomText_ = bottom;

    closeButton_ = AddItem(
        panel, outcome::kCloseSmall, {194, 224}, [this](eng::MenuItem*) { CloseAction(); },
        outcome::kCloseSmall);
    videoButton_ = AddItem(
        panel, "LevelFailed_WatchAds.png", {108, -125}, [this](eng::MenuItem*) { Replace_Video(); },
        "LevelFailed_WatchAds.png");
    playOnButton_ = AddItem(
        panel, "LevelFailed_Playon.png", kPlayOnPos, [this](eng::MenuItem*) { PurchaseMethod(); },
        "LevelFailed_Playon.png");
    eng::Label* price = eng::Label::createWithTTF("50", outcome::kSemiBoldFont, 25);
    price->enableOutline(kOutlineBlack, 2);
    price->setPosition(183, 37);
    playOnButton_->addChild(price);

    video_.Attach(
        this, panel, [this] { PlayOn(); }, 200);

    // A lost level costs no life here; with the lives already used up the refill countdown
    // starts again from now.
    if (GameGlobals::Total_Life <= 0) DayTimeStamp::Write(Keys::GameStamp);

    runAction(eng::Sequence::create({
        eng::DelayTime::create(0.5f),
        eng::CallFunc::create([] { Kit::PlayOnce("LevelFailed_Sound.mp3"); }),
    }));

    Reveal(items, 0.5f);
    Reveal(bottom, 0.7f);
    Reveal(videoButton_, 1.5f);
    Reveal(playOnButton_, 2.0f);
    Reveal(closeButton_, 2.5f);
    return true;
}

void Level_Failed::ShowReason(const std::string& text) {
    if (reason_ == nullptr) {
        reason_ = eng::Label::createWithTTF(text, outcome::kBoldFont, 24, {380, 60},
                                            eng::TextHAlign::Center, eng::TextVAlign::Center);
        reason_->setTextColor({169, 77, 38, 255});
        reason_->setPosition(bottomText_->getPosition());
        content()->addChild(reason_, 1);
        Reveal(reason_, 0.7f);
    }
    reason_->setString(text);
    bottomText_->setVisible(false);
}

void Level_Failed::PurchaseMethod() {
    if (isClosing()) return;
    Kit::PlayOnce(kTapSound);
    playOnButton_->runAction(Kit::Pulse(playOnButton_));
    if (GameGlobals::Total_Diamond < kPlayOnPrice) {
        ShowShortage();
        return;
    }
    Inventory::add(Inventory::Total_Diamond, -kPlayOnPrice);
    PlayOn();
}

void Level_Failed::ShowShortage() {
    // The text says coin although diamonds are counted; the wording stays as players know it.
    Kit::RiseAndGo(content(), "Not Enough Coin", outcome::kBoldFont, kShortageOutline, kPlayOnPos);
}

void Level_Failed::PlayOn() {
    if (!BeginClose()) return;
    video_.Stop();
    GameGlobals::isLifeLose = false;
    if (auto* level = OpenerOf<LevelOpener>(this)) level->AfterWatchVideo();
    removeFromParent();
}

void Level_Failed::CloseAction() {
    if (!BeginClose()) return;
    // Once the close has started a late video reward must not play the level on.
    video_.Stop();
    Kit::PlayOnce(kTapSound);
    RunHeld(content(), Kit::SwellOut(content(), 1.2f, 0.1f, 0.1f), [this] {
        if (auto* level = OpenerOf<LevelOpener>(this)) level->RemoveView();
        // The level is gone by now: with no area to go back to, the chooser comes instead of
        // an empty screen.
        ReturnToArea({3, 2, 1}, AreaFallback::AreaChooser);
    });
}
