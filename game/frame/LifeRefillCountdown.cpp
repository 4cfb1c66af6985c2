#include "game/frame/LifeRefillCountdown.h"

#include "engine/core/Label.h"
#include "engine/core/Node.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/Payout.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Stamps.h"

void LifeRefillCountdown::Attach(eng::Node* owner, eng::Label* livesLabel) {
    owner_ = owner;
    label_ = livesLabel;
}

std::string LifeRefillCountdown::LivesText(int lives) {
    return lives >= Inventory::kMaxLives ? std::string("Full") : Format("0%d", lives);
}

void LifeRefillCountdown::Show(const std::string& text) {
    if (label_) label_->setString(text);
}

bool LifeRefillCountdown::AtOpening() {
    const StampAgeResult stamp = StampAge(Keys::GameStamp, kLifeRefillPeriod);
    if (!stamp.running) {
        Expire();
        return false;
    }
    StampCountdown::Begin(stamp.age, kLifeRefillPeriod, GameGlobals::MGTimeMinutes,
                          GameGlobals::MGTimeSeconds);
    Show(Format("%d:%d", GameGlobals::MGTimeMinutes, GameGlobals::MGTimeSeconds));
    Tick();
    // A countdown that ended on its first tick has given the lives back already: nothing is left
    // to tick, so the stamp is cleared once.
    if (GameGlobals::MGTimeMinutes <= 0 && GameGlobals::MGTimeSeconds <= 0) return false;
    if (owner_) {
        owner_->schedule([this](float) { Tick(); }, kTickKey, 1.0f);
        watch_.Start(owner_, kWatchKey, [this] { CatchUp(); });
    }
    return true;
}

void LifeRefillCountdown::Tick() {
    if (StampCountdown::Tick(GameGlobals::MGTimeMinutes, GameGlobals::MGTimeSeconds)) {
        Show(StampCountdown::Label(GameGlobals::MGTimeMinutes, GameGlobals::MGTimeSeconds));
        return;
    }
    Stop();
    Expire();
}

void LifeRefillCountdown::Expire() {
    // The stamp's end and the lives it gives back are one commit. The stored count decides: a
    // refill bought meanwhile (on this screen or another) is kept.
    Payout refill;
    refill.ClearStamp(Keys::GameStamp);
    if (Inventory::reload(Inventory::Total_Life) < 1)
        refill.Set(Inventory::Total_Life, Inventory::kMaxLives);
    refill.Commit();
    Show(LivesText(GameGlobals::Total_Life));
}

void LifeRefillCountdown::Stop() {
    if (owner_) owner_->unschedule(kTickKey);
    watch_.Stop();
}

bool LifeRefillCountdown::running() const {
    return owner_ && owner_->isScheduled(kTickKey);
}

void LifeRefillCountdown::AfterResume() {
    watch_.Rebase();
    CatchUp();
}

void LifeRefillCountdown::CatchUp() {
    if (!running()) return;
    StampCountdown::CatchUp(Keys::GameStamp, kLifeRefillPeriod, GameGlobals::MGTimeMinutes,
                            GameGlobals::MGTimeSeconds);
    Tick();
}
