/*
 * Carries the wheel's rest from the saved stamp to the ready button. AtOpening either frees the
 * wheel at once or starts two timers on the owner, the one-second tick and the clock watch, and
 * Tick stops both when the time is up. Attach must come before AtOpening, which works on the
 * caption and pictures it stores.
 */
#include "game/frame/SpinCooldown.h"

#include "engine/core/Label.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"

void SpinCooldown::Attach(eng::Node* owner, eng::Label* caption,
                          std::span<eng::Sprite* const> pictures) {
    owner_ = owner;
    caption_ = caption;
    pictures_ = pictures;
}

void SpinCooldown::AtOpening() {
    const StampAgeResult age = StampAge(Keys::SpinGameStamp, kSpinCooldownPeriod);
    if (!age.running) {
        DayTimeStamp::Clear(Keys::SpinGameStamp);
        Ready();
        return;
    }
    StampCountdown::Begin(age.age, kSpinCooldownPeriod, GameGlobals::SpinTimeMinutes,
                          GameGlobals::SpinTimeSeconds);
    // Set before the first tick, because a tick that ends the rest calls Ready(), whose 255 must
    // come last.
    for (eng::Sprite* s : pictures_) s->setOpacity(254);
    // With 754 s gone of the 30 minutes, the pair starts at 17 and 26, and this tick shows
    // "17:25".
    if (!Tick() || !owner_) return;
    owner_->schedule([this](float) { Tick(); }, kTickKey, 1.0f);
    watch_.Start(owner_, kWatchKey, [this] { CatchUp(); });
}

bool SpinCooldown::Tick() {
    if (StampCountdown::Tick(GameGlobals::SpinTimeMinutes, GameGlobals::SpinTimeSeconds)) {
        caption_->setString(
            StampCountdown::Label(GameGlobals::SpinTimeMinutes, GameGlobals::SpinTimeSeconds));
        return true;
    }
    DayTimeStamp::Clear(Keys::SpinGameStamp);
    Ready();
    Stop();
    return false;
}

void SpinCooldown::AfterResume() {
    // Same order as in ClockWatch::Frame: rebase first, then resync.
    watch_.Rebase();
    CatchUp();
}

void SpinCooldown::CatchUp() {
    if (!owner_) return;
    StampCountdown::CatchUpTicking(owner_, kTickKey, Keys::SpinGameStamp, kSpinCooldownPeriod,
                                   GameGlobals::SpinTimeMinutes, GameGlobals::SpinTimeSeconds,
                                   [this] { Tick(); });
}

void SpinCooldown::Ready() {
    caption_->setString("Spin");
    for (eng::Sprite* s : pictures_) s->setOpacity(255);
}

void SpinCooldown::Stop() {
    if (owner_) owner_->unschedule(kTickKey);
    watch_.Stop();
}
