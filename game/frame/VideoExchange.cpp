#include "game/frame/VideoExchange.h"

#include "engine/action/Actions.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Screen.h"
#include "host/ObjClass.h"

namespace {
// Above everything else the parent holds.
constexpr int kOverlayDepth = 100000;
}  // namespace

VideoExchange* VideoExchange::outstanding_ = nullptr;

VideoExchange::~VideoExchange() {
    if (outstanding_ == this) outstanding_ = nullptr;
}

void VideoExchange::stopPolling() {
    if (owner_) {
        owner_->unschedule(kPollKey);
        owner_->unschedule(kTimeoutKey);
    }
}

void VideoExchange::Attach(eng::Node* owner, eng::Node* overlayParent, std::function<void()> pay,
                           uint8_t backdropOpacity) {
    owner_ = owner;
    pay_ = std::move(pay);
    if (!overlayParent) overlayParent = owner;
    if (!overlayParent) return;
    const eng::Size& size = overlayParent->getContentSize();
    const eng::Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    backdrop_ = Screen::MakeBackdrop(overlayParent, backdropOpacity, centre, kOverlayDepth);
    spinner_ = eng::Sprite::create(kSpinnerPicture);
    spinner_->setPosition(centre);
    overlayParent->addChild(spinner_, kOverlayDepth + 1);
    spinner_->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.0f, 720.f)));
    showOverlay(false);
}

void VideoExchange::showOverlay(bool on) {
    // The backdrop's menu holds it alone: hiding the menu keeps it from taking touches.
    if (backdrop_ && backdrop_->getParent()) backdrop_->getParent()->setVisible(on);
    if (spinner_) spinner_->setVisible(on);
}

bool VideoExchange::overlayShown() const {
    return spinner_ && spinner_->isVisible();
}

void VideoExchange::Replace_Video() {
    if (!owner_) return;
    // A reward left over from an earlier video does not pay for this one.
    GameGlobals::isVideoRunning.store(false);
    // This start owns the request from now on: an earlier exchange still polling is not paid.
    outstanding_ = this;
    ObjClass::rewardAd();
    showOverlay(true);
    state_ = State::Waiting;
    owner_->schedule([this](float dt) { update(dt); }, kPollKey, 0.f);
    owner_->scheduleOnce([this](float) { Video_NotAvailable(); }, kTimeoutSeconds, kTimeoutKey);
}

void VideoExchange::Video_NotAvailable() {
    // Only the overlay goes: the poll stays, so a reward reported later (or in this very frame)
    // still pays. Stale rewards are cleared by the next start.
    showOverlay(false);
    if (state_ == State::Waiting) state_ = State::TimedOut;
}

void VideoExchange::update(float) {
    if (outstanding_ != this) {
        // Another screen asked for a video since: the reward is its own. This poll ends.
        stopPolling();
        showOverlay(false);
        if (state_ == State::Waiting || state_ == State::TimedOut) state_ = State::Idle;
        return;
    }
    // One atomic exchange: a reward set by the host's thread between a read and a clear can't be
    // lost, and several rewards before one poll pay once.
    if (!GameGlobals::isVideoRunning.exchange(false)) return;
    stopPolling();
    outstanding_ = nullptr;
    showOverlay(false);
    state_ = State::Paid;
    if (pay_) pay_();
}

void VideoExchange::Stop() {
    stopPolling();
    if (outstanding_ == this) outstanding_ = nullptr;
    showOverlay(false);
    if (state_ == State::Waiting || state_ == State::TimedOut) state_ = State::Idle;
}
