// The area's timed pieces: the counters redrawn every second, the life countdown on the life
// panel, the area's own life refill, the broken heart of a lost life, the coin cooldown of the
// daily challenge and the new day's daily reward.
#include <string>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "game/areas/AreaAssets.h"
#include "game/areas/AreaLinks.h"
#include "game/areas/AreaScreen.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/LifeRefillCountdown.h"
#include "game/frame/Payout.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Stamps.h"

// Keeps the area's counters and timers in step with saved totals and time stamps. The life
// countdown is handed to lifeCountdown_, while the coin cooldown runs here: CoinCooldownAtOpening
// seeds the minutes and seconds in GameGlobals, CoinTick advances them, and ScheduleCoinTimeMethod
// ends the repeating tick once CoinTick returns false. After a resume both are caught up before
// normal ticking goes on. Life refills and lost lives share one stamp, LifeGameStamp, so either
// one restarts the refill period. lifeLabel_ also has several writers, so the order in which they
// run decides what the player sees.
void AreaScreen::CoinUpdate() {
    Inventory::reload(Inventory::Total_Coin);
    Inventory::reload(Inventory::Total_Life);
    Inventory::reload(Inventory::Total_Diamond);
    coinLabel_->setString(std::to_string(GameGlobals::Total_Coin));
    diamondLabel_->setString(std::to_string(GameGlobals::Total_Diamond));
    const float fit = (FitScaleX() + FitScaleY()) / 2;
    // The smaller scale starts at 9999 itself: 9998 coins keep the full fit, 9999 are drawn at 0.9
    // of it.
    coinLabel_->setScale(GameGlobals::Total_Coin >= 9999 ? fit * 0.9f : fit);
}

void AreaScreen::ShowLifeCount() {
    // The zero is a fixed prefix, not padding: 3 lives read "03". At the maximum or above, the
    // word replaces the number.
    lifeLabel_->setString(GameGlobals::Total_Life >= Inventory::kMaxLives
                              ? std::string("Full")
                              : Format("0%d", GameGlobals::Total_Life));
}

// --- the life countdown (out of lives) ----------------------------------------------------------

void AreaScreen::LifeCountdownAtOpening() {
    // The countdown needs its label before AtOpening runs, so Attach comes first.
    lifeCountdown_.Attach(this, lifeLabel_);
    lifeCountdown_.AtOpening();
}

void AreaScreen::ScheduleMGTimeMethod() {
    lifeCountdown_.Tick();
}

void AreaScreen::AfterResume() {
    lifeCountdown_.AfterResume();
    coinWatch_.Rebase();
    CoinCatchUp();
}

void AreaScreen::CoinCatchUp() {
    // Both a resume and coinWatch_ can call this, so with no cooldown ticking it must do nothing;
    // otherwise the tick below would run the expiry steps for a cooldown that isn't there.
    if (!isScheduled(kCoinTickKey)) return;
    StampCountdown::CatchUp(Keys::CoinStamp, kCoinCooldownPeriod, GameGlobals::CoinTimeMinutes,
                            GameGlobals::CoinTimeSeconds);
    // Finishing with an ordinary tick redraws the label at once and sends a cooldown that ran out
    // meanwhile through the usual expiry.
    ScheduleCoinTimeMethod();
}

// --- the area's life refill and the broken heart -----------------------------------------------

void AreaScreen::AreaLifeRefill() {
    if (StampAge(Keys::LifeGameStamp, kLifeRefillPeriod).running) return;
    // The refill and its new stamp in one commit: a game ended in between can't refill twice or
    // stamp without refilling.
    Payout refill;
    // Lives are set to the maximum, not added to, so the result is the same whether 0 or 2 were
    // left.
    refill.ClearStamp(Keys::LifeGameStamp)
        .Stamp(Keys::LifeGameStamp)
        .Set(Inventory::Total_Life, Inventory::kMaxLives);
    refill.Commit();
    ShowLifeCount();
}

void AreaScreen::AfterReturnScreen() {
    if (!GameGlobals::isLifeLose) return;
    // Cleared before the animation, so one lost life breaks the heart only once however often the
    // screen is returned to.
    GameGlobals::isLifeLose = false;
    lifeLabel_->setString(Format("0%d", GameGlobals::Total_Life));
    eng::Sprite* half1 = eng::Sprite::create(kBrokenHeart1);
    eng::Sprite* half2 = eng::Sprite::create(kBrokenHeart2);
    variant_.holder->addChild(half1, 100);
    variant_.holder->addChild(half2, 100);
    half1->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.5f),
        eng::Spawn::create(
            {eng::RotateTo::create(1.f, 90.f), eng::MoveBy::create(1.f, {300, -500})}),
    }));
    // This half mirrors the first and also redraws the count when its fall ends, 1.5 s after the
    // start (0.5 s wait plus 1 s of movement).
    half2->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.5f),
        eng::Spawn::create(
            {eng::RotateTo::create(1.f, -90.f), eng::MoveBy::create(1.f, {-300, -500})}),
        eng::CallFunc::create(
            [this] { lifeLabel_->setString(Format("0%d", GameGlobals::Total_Life)); }),
    }));
    // The refill period counts from this moment, so AreaLifeRefill gives nothing until a full
    // kLifeRefillPeriod has passed since the loss was shown.
    DayTimeStamp::Write(Keys::LifeGameStamp);
}

void AreaScreen::LifeAnimation() {
    const int hearts = area().refillHearts;
    for (int k = 0; k < hearts; ++k) {
        eng::Sprite* heart = eng::Sprite::create(kRefillHeart);
        heart->setPosition(FitPos(568, 320));
        const bool delayed = hearts > 1;
        // With several hearts, each stays hidden until its own turn, or the waiting ones would lie
        // stacked at the start point. For three hearts the delays are 0, 0.2 and 0.4 s, so the
        // last lands after 1.9 s.
        heart->setVisible(!delayed);
        addChild(heart, kPopupDepth);
        heart->runAction(eng::Sequence::create({
            eng::DelayTime::create(delayed ? 0.2f * static_cast<float>(k) : 0.f),
            eng::Show::create(),
            eng::EaseBackOut::create(eng::MoveTo::create(1.5f, lifePanel_->getPosition())),
            eng::RemoveSelf::create(),
        }));
    }
    // The countdown writes to the same label, so it is stopped before the count is put there. The
    // new count shows at once, without waiting for the hearts to land.
    lifeCountdown_.Stop();
    Inventory::reload(Inventory::Total_Life);
    lifeLabel_->setString(Format("0%d", GameGlobals::Total_Life));
}

void AreaScreen::OpenLifePanel() {
    if (GameGlobals::isPlayAreaOpen) return;
    if (GameGlobals::Total_Life < 1) AreaLinks::OpenRefillLife(this);
}

// --- the coin cooldown of the daily challenge -------------------------------------------------

void AreaScreen::CoinCooldownStage() {
    // Saved level 1 hides both sprites and level 2 hides only the last; any other value shows both
    // and leaves the label's text alone.
    switch (Persist::ReadInt(Keys::MG_Level_Open)) {
        case 1:
            stageLabel_->setString("0/2");
            challenge_[5]->setVisible(false);
            challenge_[6]->setVisible(false);
            break;
        case 2:
            stageLabel_->setString("1/2");
            challenge_[6]->setVisible(false);
            break;
        default:
            challenge_[5]->setVisible(true);
            challenge_[6]->setVisible(true);
            break;
    }
}

void AreaScreen::CoinCooldownAtOpening() {
    const StampAgeResult age = StampAge(Keys::CoinStamp, kCoinCooldownPeriod);
    if (!age.running) {
        DayTimeStamp::Clear(Keys::CoinStamp);
        CoinCooldownStage();
        return;
    }
    StampCountdown::Begin(age.age, kCoinCooldownPeriod, GameGlobals::CoinTimeMinutes,
                          GameGlobals::CoinTimeSeconds);
    // 254 looks the same as opaque but switches the button off: HubButtonsTouch accepts a tap on
    // challenge_[0] only at exactly 255. CoinTick restores 255 when the cooldown ends.
    challenge_[0]->setOpacity(254);
    challenge_[7]->setPicture(kNullPicture);
    stageLabel_->setPosition(56, 17);
    // The first tick runs now; only a cooldown still running after it ticks on (one that ends
    // on this tick has run its expiry already).
    if (CoinTick()) {
        // CoinCatchUp uses this key to tell whether a cooldown is ticking, and
        // ScheduleCoinTimeMethod removes it by the same key.
        schedule([this](float) { ScheduleCoinTimeMethod(); }, kCoinTickKey, 1.0f);
        coinWatch_.Start(this, kCoinWatchKey, [this] { CoinCatchUp(); });
    }
}

// Returns true while time is left. On false the expiry has already been carried out, and the
// caller only has to stop, or not start, the schedule.
bool AreaScreen::CoinTick() {
    if (StampCountdown::Tick(GameGlobals::CoinTimeMinutes, GameGlobals::CoinTimeSeconds)) {
        stageLabel_->setString(
            StampCountdown::Label(GameGlobals::CoinTimeMinutes, GameGlobals::CoinTimeSeconds));
        return true;
    }
    DayTimeStamp::Clear(Keys::CoinStamp);
    challenge_[0]->setOpacity(255);
    CoinCooldownStage();
    return false;
}

void AreaScreen::ScheduleCoinTimeMethod() {
    if (CoinTick()) return;
    unschedule(kCoinTickKey);
    coinWatch_.Stop();
}

// --- the new day --------------------------------------------------------------------------------

void AreaScreen::DailyRewardAtOpening() {
    const bool taken = Persist::ReadBool(Keys::DailyRewardFirstTime);
    const int lastDay = Persist::ReadInt(Keys::DailyRewardDate);
    // Any difference in the day counts, not just a later one. The saved date is only read here,
    // not updated.
    if (taken && lastDay != openedAt().day) {
        AreaLinks::OpenDailyReward(this);
        for (eng::Sprite* s : bonus_) s->setOpacity(0);
        Persist::WriteInt(Keys::SelectedHalloween, 1);
        Persist::WriteInt(Keys::SelectedSequenceNo, 1);
        const int type = Persist::ReadInt(Keys::SelectedSequenceType);
        // The type cycles 1, 2, 3 and back to 1; a value outside that range also becomes 1.
        Persist::WriteInt(Keys::SelectedSequenceType, type == 1 ? 2 : type == 2 ? 3 : 1);
    } else if (!taken && GameGlobals::SelectedPlayArea > 9) {
        DailyBonusPointer();
        for (eng::Sprite* s : bonus_) s->setOpacity(0);
        AreaLinks::OpenDailyReward(this);
    }
}
