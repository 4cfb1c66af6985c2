#include "game/outcome/Refil_Life_Popup.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/Openers.h"
#include "game/frame/Payout.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/Stamps.h"
#include "game/outcome/OutcomeCommon.h"

namespace {

constexpr eng::Color4B kCountdownColour{166, 77, 38, 255};

// Grows a piece from 0 to full size over 0.5 s after `delay`.
void Reveal(eng::Node* n, float delay) {
    n->setScale(0);
    n->runAction(Kit::PopIn(delay, 0.5f));
}

ScreenStyle RefillStyle() {
    ScreenStyle s = ScreenStyle::Popup(200, 0.5f, true);
    s.contentPos = {568, 270};
    return s;
}

}  // namespace

Refil_Life_Popup::Refil_Life_Popup() : VideoPopup(RefillStyle()) {}

bool Refil_Life_Popup::build() {
    eng::Node* body = content();
    Inventory::reload(Inventory::Total_Diamond);
    Inventory::reload(Inventory::TotalHint);
    Inventory::reload(Inventory::TotalShuffle);
    Inventory::reload(Inventory::TotalUndo);

    AddSprite(body, "Refil_Life_Popup.png", {0, 50});
    eng::Sprite* title = AddSprite(body, "Refil_Life_Title.png", {0, 50});
    eng::Sprite* heart = AddSprite(body, "Refil_Life_Heart.png", {0, 50});
    eng::Sprite* clock = AddSprite(body, "Refil_Life_Clock.png", {0, 50});

    countdown_ = eng::Label::createWithTTF("Refill lives", outcome::kBoldFont, 25);
    countdown_->setTextColor(kCountdownColour);
    countdown_->setPosition(31, 22);
    body->addChild(countdown_);
    countdown_->setString(Format("%d:%d", GameGlobals::MGTimeMinutes, GameGlobals::MGTimeSeconds));

    eng::Sprite* text = AddSprite(body, "Refil_Life_BodyText.png", {0, 50});

    videoButton_ = AddItem(
        body, "Refile_VideoAds.png", {-120, -125}, [this](eng::MenuItem*) { Replace_Video(); },
        "Refile_VideoAds.png");
    closeButton_ = AddItem(
        body, outcome::kCloseSmall, {191, 225}, [this](eng::MenuItem*) { CloseAction(); },
        outcome::kCloseSmall);
    buyButton_ = AddItem(
        body, "WatchAds_BuyNow.png", {98, -125}, [this](eng::MenuItem*) { BuyAction(); },
        "WatchAds_BuyNow.png");

    // The loading overlay over the whole popup, hidden until a video is asked for.
    video_.Attach(
        this, this, [this] { VideoReward(); }, 200);

    ScheduleMGTimeMethod();
    schedule([this](float) { ScheduleMGTimeMethod(); }, kTickKey, 1.0f);

    Reveal(title, 0.5f);
    Reveal(heart, 0.7f);
    Reveal(clock, 0.9f);
    Reveal(countdown_, 1.1f);
    Reveal(text, 1.3f);
    Reveal(videoButton_, 1.5f);
    Reveal(closeButton_, 2.5f);
    Reveal(buyButton_, 3.0f);
    return true;
}

void Refil_Life_Popup::ScheduleMGTimeMethod() {
    const int m = GameGlobals::MGTimeMinutes;
    const int s = GameGlobals::MGTimeSeconds;
    if (m > 0 || s > 0) {
        countdown_->setString(StampCountdown::Label(m, s));
        return;
    }
    // The countdown below is over and has given the lives back. While the popup is still being
    // built there is nothing to close yet: the first scheduled tick closes it.
    if (!getParent()) return;
    unschedule(kTickKey);
    // A close that has begun (a button's, a refill's) ends the popup itself.
    if (!BeginExit()) return;
    CloseStep();
}

bool Refil_Life_Popup::BeginExit() {
    if (!BeginClose()) return false;
    video_.Stop();
    return true;
}

void Refil_Life_Popup::CloseAction() {
    if (!BeginExit()) return;
    Kit::PlayOnce(kTapSound);
    closeButton_->runAction(Kit::Wobble(closeButton_));
    eng::Node* body = content();
    const float sx = body->getScaleX();
    const float sy = body->getScaleY();
    RunHeld(
        body,
        eng::Sequence::create({
            eng::ScaleTo::create(0.2f, 1.1f * sx, 1.1f * sy),
            eng::ScaleTo::create(0.2f, 0.f),
        }),
        [this] { CloseStep(); }, "Close");
}

void Refil_Life_Popup::BuyAction() {
    if (isClosing()) return;
    Kit::PlayOnce(kTapSound);
    // The stored count decides, not a mirror another screen may have left behind.
    if (Inventory::reload(Inventory::Total_Diamond) < kDiamondPrice) return;
    // The countdown beneath may have given the lives back in the second before the popup's own
    // tick closes it: there is nothing left to sell, and the popup closes with nothing taken.
    if (Inventory::reload(Inventory::Total_Life) >= Inventory::kMaxLives) {
        if (BeginExit()) CloseStep();
        return;
    }
    // One purchase per popup: the wobble runs with input held and nothing else starts.
    if (!BeginExit()) return;
    // The diamonds, the stamp and the lives in one commit: never the price without the lives.
    Payout buy;
    buy.Add(Inventory::Total_Diamond, -kDiamondPrice)
        .ClearStamp(Keys::GameStamp)
        .Set(Inventory::Total_Life, Inventory::kMaxLives);
    buy.Commit();
    RunHeld(
        buyButton_, Kit::Wobble(buyButton_), [this] { Refilled(); }, "Buy");
}

void Refil_Life_Popup::VideoReward() {
    if (!BeginExit()) return;
    // Three lives at least: lives that came back meanwhile (the countdown, an area) are kept.
    const int lives = std::max(Inventory::reload(Inventory::Total_Life), kVideoLives);
    Payout refill;
    refill.ClearStamp(Keys::GameStamp).Set(Inventory::Total_Life, lives);
    refill.Commit();
    Refilled();
}

void Refil_Life_Popup::Refilled() {
    AreaOpener* area = OpenerOf<AreaOpener>(this);
    CloseStep();
    if (area) area->LifeAnimation();
}

void Refil_Life_Popup::onTouchesMoved(eng::Touch& touch) {
    Screen::onTouchesMoved(touch);
    if (buyButton_) buyButton_->setPosition(touchPoint());
}
