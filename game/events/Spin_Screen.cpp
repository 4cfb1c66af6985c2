#include "game/events/Spin_Screen.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Menu.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/services/Random.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/GameRandom.h"
#include "game/frame/Payout.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/ReturnToArea.h"
#include "game/frame/Stamps.h"
#include "host/ObjClass.h"

namespace {

using events::IconTarget;
using events::Prize;

const Prize kPrizeTable[Spin_Screen::kPrizes] = {
    {Inventory::TotalUndo, 1, "Daily_Reward_Item_2.png", "DR_Small_Icon_2.png", IconTarget::Booster,
     "DR_Undo_Panel.png"},
    {Inventory::Total_Coin, 200, "Spin_After_4.png", "MG_LCS_CoinIcon.png", IconTarget::Coin,
     nullptr},
    {Inventory::Total_Diamond, 25, "Spin_After_2.png", "MG_LCS_DiamondIcon.png",
     IconTarget::Diamond, nullptr},
    {Inventory::TotalHint, 1, "Daily_Reward_Item_1.png", "DR_Small_Icon_1.png", IconTarget::Booster,
     "DR_Hint_Panel.png"},
    {Inventory::Total_Coin, 400, "Spin_After_3.png", "MG_LCS_CoinIcon.png", IconTarget::Coin,
     nullptr},
    {Inventory::Total_Diamond, 40, "Spin_After_1.png", "MG_LCS_DiamondIcon.png",
     IconTarget::Diamond, nullptr},
    {Inventory::TotalShuffle, 1, "Daily_Reward_Item_4.png", "DR_Small_Icon_4.png",
     IconTarget::Booster, "DR_Shuffle_Panel.png"},
    {Inventory::TotalThreeUndo, 1, "Daily_Reward_Item_3.png", "DR_Small_Icon_3.png",
     IconTarget::Booster, "DR_3Tile_Panel.png"},
};

// Each spin: three full turns of 720 degrees (1.0, 1.5 and 2.0 s), then a final turn that ends
// one more round past the prize's rest angle. The segments of "Spin_Round.png" are drawn about
// 45 degrees apart so that segment r sits under the pointer at rest angle r.
constexpr float kRestAngles[Spin_Screen::kPrizes] = {26, 68, 116, 158, 204, 248, 296, 338};
constexpr float kFinalSeconds[Spin_Screen::kPrizes] = {2.0f, 2.25f, 2.5f,  2.75f,
                                                       3.0f, 3.0f,  2.75f, 2.75f};

constexpr const char* kClaimHold = "Claim";
constexpr const char* kCloseHold = "Close";
constexpr const char* kPrizeStepKey = "OpenPopup";

int Index(int result) {
    return (result < 1 || result > Spin_Screen::kPrizes) ? 0 : result - 1;
}

// A piece that pops: after `delay`, scale to 1 in 0.5 s with an ease back out.
void PopLater(eng::Node* n, float delay) {
    n->runAction(Kit::PopIn(delay, 0.5f));
}

// A piece of the close: after `delay`, to scale 0 in 0.5 s with an ease back out.
eng::ActionPtr ShrinkLater(float delay) {
    return eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, 0.f)),
    });
}

}  // namespace

Spin_Screen::Spin_Screen() : VideoPopup(ScreenStyle::Popup(230, 0.f)) {}

const Prize& Spin_Screen::PrizeOf(int result) {
    return kPrizeTable[Index(result)];
}

float Spin_Screen::RestAngle(int result) {
    return kRestAngles[Index(result)];
}

float Spin_Screen::SpinSeconds(int result) {
    return 1.0f + 1.5f + 2.0f + kFinalSeconds[Index(result)];
}

bool Spin_Screen::build() {
    for (Inventory::Counter c :
         {Inventory::TotalHint, Inventory::TotalShuffle, Inventory::TotalUndo,
          Inventory::TotalThreeUndo, Inventory::Total_Coin, Inventory::Total_Diamond})
        Inventory::reload(c);

    eng::Node* c = content();
    c->setScale(1.2f);
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("bg_sparkle.plist");
    sparkle->setPosition(FitPos(568, 320));
    addChild(sparkle, 0);
    header_.Build(this);

    stand_ = AddSprite(c, "SpinBackPart.png", {0, 0});
    stand_->setAnchorPoint({0.5f, 0.f});
    stand_->setPosition(0, -stand_->getContentSize().height / 2 - 7);
    starLeft_ = AddSprite(c, "Spin_Star_1.png", {-181, 133});
    starRight_ = AddSprite(c, "Spin_Star_2.png", {191, 133});
    balloon_ = AddSprite(c, "Spin_Ballon.png", {169, -189}, 2);
    balloon_->setAnchorPoint({0.5f, 0.f});
    balloon_->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::RotateTo::create(1.f, -10.f),
        eng::RotateTo::create(1.f, 0.f),
        eng::RotateTo::create(1.f, 10.f),
        eng::RotateTo::create(1.f, 0.f),
    })));
    backPlate_ = AddSprite(c, "Spin_BackPart.png", {0, 60});
    // The title plate stands over the wheel's rim and lights; only the pointer is over it.
    topPlate_ = AddSprite(c, "SpinBackRound.png", {0, 205}, 1);
    wheel_ = AddSprite(c, "Spin_Round.png", {0, 60});
    wheel_->setRotation(kStartAngle);
    hub_ = AddSprite(c, "Spin_MiddleRound.png", {0, 60});
    lights_ = AddSprite(c, "Spin_Light_1.png", {0, 60});
    eng::Animation frames;
    frames.frames = {"Spin_Light_1.png", "Spin_Light_2.png"};
    frames.delayPerFrame = 0.2f;
    lights_->runAction(eng::RepeatForever::create(eng::Animate::create(frames)));
    pointer_ = AddSprite(c, "Spin_Indicater.png", {0, 224}, 2);
    pointer_->setAnchorPoint({0.5f, 1.f});
    character_ = AddSprite(c, "Spin_Character.png", {0, 0});
    character_->setAnchorPoint({0.5f, 0.f});
    character_->setPosition(-184, -character_->getContentSize().height / 2 - 93);
    spinButton_ = AddItem(
        c, "Spin_VideoBtn.png", {0, -143}, [this](eng::MenuItem*) { Replace_Video(); },
        "Spin_VideoBtn.png");
    closeButton_ = AddItem(
        c, "Spin_CloseBtn.png", {182, 197}, [this](eng::MenuItem*) { CloseAction(); },
        "Spin_CloseBtn.png");

    video_.Attach(
        this, this, [this] { Spin(); }, 180);
    OpeningAnimation();
    return true;
}

void Spin_Screen::OpeningAnimation() {
    for (eng::Node* n :
         {static_cast<eng::Node*>(backPlate_), static_cast<eng::Node*>(pointer_),
          static_cast<eng::Node*>(character_), static_cast<eng::Node*>(wheel_),
          static_cast<eng::Node*>(lights_), static_cast<eng::Node*>(spinButton_),
          static_cast<eng::Node*>(closeButton_), static_cast<eng::Node*>(hub_),
          static_cast<eng::Node*>(topPlate_), static_cast<eng::Node*>(balloon_),
          static_cast<eng::Node*>(header_.coin), static_cast<eng::Node*>(header_.diamond)})
        n->setScale(0);
    stand_->setScale(1.f, 0.f);
    starLeft_->setOpacity(0);
    starRight_->setOpacity(0);

    PopLater(stand_, 0.2f);
    for (eng::Sprite* star : {starLeft_, starRight_}) {
        star->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.7f),
            eng::FadeIn::create(0.5f),
            eng::JumpBy::create(0.5f, {0, 0}, 10.f, 1),
        }));
    }
    for (eng::Node* n : {static_cast<eng::Node*>(topPlate_), static_cast<eng::Node*>(backPlate_),
                         static_cast<eng::Node*>(wheel_), static_cast<eng::Node*>(hub_),
                         static_cast<eng::Node*>(lights_), static_cast<eng::Node*>(pointer_)})
        PopLater(n, 1.0f);
    for (eng::Node* n :
         {static_cast<eng::Node*>(balloon_), static_cast<eng::Node*>(character_),
          static_cast<eng::Node*>(closeButton_), static_cast<eng::Node*>(header_.coin),
          static_cast<eng::Node*>(header_.diamond)})
        PopLater(n, 1.3f);
    // The spin button doesn't pop: it grows in by its own pulse, from 1.5 s.
    // The wheel's show turn brings it back to its start angle.
    wheel_->runAction(eng::Sequence::create({
        eng::DelayTime::create(1.5f),
        eng::RotateBy::create(0.5f, 720.f),
        eng::RotateBy::create(0.5f, 720.f),
        eng::RotateBy::create(0.5f, 360.f),
    }));
    spinButton_->runAction(eng::Sequence::create({
        eng::DelayTime::create(1.5f),
        eng::CallFunc::create([this] {
            spinButton_->runAction(eng::RepeatForever::create(eng::Sequence::create({
                eng::ScaleTo::create(0.3f, 0.9f, 1.f),
                eng::ScaleTo::create(0.3f, 1.f, 0.9f),
                eng::ScaleTo::create(0.3f, 1.f, 1.f),
            })));
        }),
    }));
    character_->runAction(eng::Sequence::create({
        eng::DelayTime::create(3.f),
        eng::CallFunc::create([this] {
            character_->runAction(eng::RepeatForever::create(eng::Sequence::create({
                eng::ScaleTo::create(5.f, 0.9f),
                eng::ScaleTo::create(5.f, 1.f),
            })));
        }),
    }));
}

// --- the spin -----------------------------------------------------------------------------------

void Spin_Screen::Spin() {
    // One spin per opening; a turning wheel is never stopped by a second reward.
    if (isClosing() || spun_) return;
    wheel_->stopAllActions();
    wheel_->setRotation(0);
    wheel_->setScale(1.f);  // a reward during the opening leaves no half-grown wheel
    spinButton_->stopAllActions();
    spinButton_->setPosition(Kit::FarAway());
    spun_ = true;
    result_ = GameRandom::PayoutStream(GameRandom::PayoutDraw::WheelPrize).intRange(1, kPrizes);
    Kit::PlayOnce("spin_wheel (2).mp3");
    wheel_->runAction(eng::Sequence::create({
        eng::RotateBy::create(1.0f, 720.f),
        eng::RotateBy::create(1.5f, 720.f),
        eng::RotateBy::create(2.0f, 720.f),
        eng::RotateBy::create(kFinalSeconds[Index(result_)], RestAngle(result_) + 360.f),
        eng::CallFunc::create([this] { GiftOpen(); }),
    }));
}

void Spin_Screen::GiftOpen() {
    if (isClosing()) return;
    prize_ = result_;
    scheduleOnce([this](float) { OpenPopup(); }, 0.5f, kPrizeStepKey);
}

void Spin_Screen::OpenPopup() {
    OpenBlackScreen();
}

void Spin_Screen::OpenBlackScreen() {
    // A close that began in the last moments of the spin has cancelled the prize.
    if (isClosing() || paid_ || prize_ == 0) return;
    const Prize& prize = PrizeOf(prize_);
    MakeBackdrop(this, 200, FitPos(568, 320));
    panelPoint_ = FitPos(568, 320) + eng::Vec2{0, 30};
    prizePicture_ = AddSprite(this, prize.picture, panelPoint_);
    prizePicture_->setScale(0);
    prizePicture_->runAction(eng::ScaleTo::create(0.5f, 1.f));
    claim_ = AddItem(
        this, events::kClaimPicture, panelPoint_ + eng::Vec2{0, -210},
        [this](eng::MenuItem*) { ClaimAction(); }, events::kClaimPicture);
    claim_->setScale(0);

    // Paid now, and the cooldown starts now: leaving the game before the claim keeps the prize
    // and still waits out the cooldown.
    // The prize and the cooldown stamp in one commit: a game ended in between can't pay a
    // second spin.
    if (prize.boosterPanel) header_.ShowBooster(prize, Inventory::mirror(prize.counter));
    Payout pay;
    pay.Add(prize.counter, prize.amount).Stamp(Keys::SpinGameStamp);
    pay.Commit();
    paid_ = true;

    Kit::PlayOnce(events::kOpenSound);
    Touch_Enable();
    claim_->runAction(Kit::PopIn(1.5f, 0.5f));
}

void Spin_Screen::ClaimAction() {
    if (claimed_ || !paid_) return;
    claimed_ = true;
    HoldInput(kClaimHold);
    Kit::PlayOnce(kTapSound);
    claim_->runAction(eng::Sequence::create({
        Kit::Wobble(claim_),
        eng::CallFunc::create([this] {
            Screen::OpenPopup<Banner_Hide>(this, kNoticeDepth);
            CallAnimation();
        }),
    }));
}

void Spin_Screen::CallAnimation() {
    events::PlayPrizeFinale(this, PrizeOf(prize_), panelPoint_, header_);
}

// --- the close ----------------------------------------------------------------------------------

void Spin_Screen::CloseAction() {
    // Once the prize panel is open the claim is the only way out.
    if (paid_ || !BeginClose()) return;
    // The spin is forfeit: a reward still on its way spins nothing, the wheel stops where it is
    // and a prize step already scheduled is cancelled.
    video_.Stop();
    wheel_->stopAllActions();
    unschedule(kPrizeStepKey);
    Kit::PlayOnce(kTapSound);
    HoldInput(kCloseHold);
    closeButton_->runAction(eng::Sequence::create({
        Kit::Pulse(closeButton_),
        eng::CallFunc::create([this] {
            header_.coin->runAction(ShrinkLater(0.1f));
            header_.diamond->runAction(ShrinkLater(0.1f));
            balloon_->runAction(ShrinkLater(0.3f));
            starLeft_->runAction(ShrinkLater(0.4f));
            starRight_->runAction(ShrinkLater(0.4f));
            spinButton_->stopAllActions();
            character_->stopAllActions();
            spinButton_->runAction(ShrinkLater(0.5f));
            character_->runAction(ShrinkLater(0.5f));
            closeButton_->runAction(ShrinkLater(0.5f));
            for (eng::Node* n :
                 {static_cast<eng::Node*>(topPlate_), static_cast<eng::Node*>(hub_),
                  static_cast<eng::Node*>(stand_), static_cast<eng::Node*>(wheel_),
                  static_cast<eng::Node*>(backPlate_), static_cast<eng::Node*>(pointer_)})
                n->runAction(ShrinkLater(0.7f));
            lights_->runAction(eng::Sequence::create({
                ShrinkLater(0.7f),
                eng::CallFunc::create([this] {
                    ReleaseInput(kCloseHold);
                    Touch_Enable();
                    ObjClass::MultiTouchEnable();
                    removeFromParent();
                }),
            }));
        }),
    }));
}
