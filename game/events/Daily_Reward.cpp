#include "game/events/Daily_Reward.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Clock.h"
#include "engine/services/Random.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/GameRandom.h"
#include "game/frame/Payout.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/RedrawDistinct.h"
#include "game/frame/ReturnToArea.h"
#include "host/ObjClass.h"

namespace {

using events::IconTarget;
using events::Prize;

const Prize kPrizes[Daily_Reward::kCards] = {
    {Inventory::TotalHint, 1, "Daily_Reward_Item_1.png", "DR_Small_Icon_1.png", IconTarget::Booster,
     "DR_Hint_Panel.png"},
    {Inventory::TotalUndo, 1, "Daily_Reward_Item_2.png", "DR_Small_Icon_2.png", IconTarget::Booster,
     "DR_Undo_Panel.png"},
    {Inventory::TotalThreeUndo, 1, "Daily_Reward_Item_3.png", "DR_Small_Icon_3.png",
     IconTarget::Booster, "DR_3Tile_Panel.png"},
    {Inventory::TotalShuffle, 1, "Daily_Reward_Item_4.png", "DR_Small_Icon_4.png",
     IconTarget::Booster, "DR_Shuffle_Panel.png"},
    {Inventory::Total_Coin, 200, "Daily_Reward_Item_5.png", "MG_LCS_CoinIcon.png", IconTarget::Coin,
     nullptr},
    {Inventory::Total_Coin, 100, "Daily_Reward_Item_6.png", "MG_LCS_CoinIcon.png", IconTarget::Coin,
     nullptr},
    {Inventory::Total_Diamond, 30, "Daily_Reward_Item_7.png", "MG_LCS_DiamondIcon.png",
     IconTarget::Diamond, nullptr},
    {Inventory::Total_Diamond, 20, "Daily_Reward_Item_8.png", "MG_LCS_DiamondIcon.png",
     IconTarget::Diamond, nullptr},
};

constexpr const char* kBackPicture = "Daily_Reward_Card_1.png";
constexpr const char* kFacePicture = "Daily_Reward_Card_2.png";
constexpr const char* kHighlightPicture = "Daily_Reward_Card_3.png";

// Input holds of the popup.
constexpr const char* kEntranceHold = "Entrance";  // until the cards lie shuffled (1.9 s)
constexpr const char* kTurningHold = "Turning";    // from the pick to the prize panel
constexpr const char* kClaimHold = "Claim";        // from the claim to the return

// Entrance order: the right column first, lower card before upper, then leftwards.
constexpr int kEntranceOrder[Daily_Reward::kCards] = {8, 4, 7, 3, 6, 2, 5, 1};

// The swing about the vertical axis: to 10 degrees, back, to -10, back, 0.5 s each.
eng::ActionPtr Swing() {
    return eng::RepeatForever::create(eng::Sequence::create({
        eng::TurnY::create(0.5f, 0.f, 10.f),
        eng::TurnY::create(0.5f, 10.f, -10.f),
        eng::TurnY::create(0.5f, 0.f, -10.f),
        eng::TurnY::create(0.5f, -10.f, 10.f),
    }));
}

// A card back turns away in `seconds`, then hides.
eng::ActionPtr CloseBack(float seconds) {
    return eng::Sequence::create({eng::ScaleTo::create(seconds, 0.f, 1.f), eng::Hide::create()});
}

// A face waits, shows and opens with an ease back out.
eng::ActionPtr OpenFace(float wait, eng::ActionPtr then = nullptr) {
    std::vector<eng::ActionPtr> steps{
        eng::DelayTime::create(wait),
        eng::Show::create(),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, 1.f, 1.f)),
    };
    if (then) steps.push_back(then);
    return eng::Sequence::create(steps);
}

ScreenStyle RewardStyle() {
    ScreenStyle s = ScreenStyle::Full();
    // Touches off and nothing scheduled: the entrance's hold switches them on at 1.9 s, and key
    // input never comes on.
    s.gating = InputGating::TouchesOffOnly;
    // The area under the cards takes no touch until they leave.
    s.gatesArea = true;
    return s;
}

}  // namespace

Daily_Reward::Daily_Reward() : VideoPopup(RewardStyle()) {}

const Prize& Daily_Reward::PrizeOf(int card) {
    if (card < 1 || card > kCards) card = 1;
    return kPrizes[card - 1];
}

eng::Vec2 Daily_Reward::SlotPosition(int slot) {
    if (slot < 1 || slot > kCards) slot = 1;
    const int column = (slot - 1) % 4;
    return {-330.f + 220.f * static_cast<float>(column), slot <= 4 ? 120.f : -120.f};
}

bool Daily_Reward::init() {
    if (!VideoPopup::init()) return false;
    setTouchEnabled(true, true);
    return true;
}

bool Daily_Reward::build() {
    for (Inventory::Counter c :
         {Inventory::TotalHint, Inventory::TotalShuffle, Inventory::TotalUndo,
          Inventory::TotalThreeUndo, Inventory::Total_Coin, Inventory::Total_Diamond})
        Inventory::reload(c);

    CoverVisibleArea(AddSprite(this, "MLS_BG.png", FitPos(568, 320)), Cover::Fill);
    centre_ = eng::Node::create();
    centre_->setPosition(FitPos(568, 320));
    addChild(centre_);
    setContent(centre_);
    header_.Build(this);
    AddSprite(this, "Daily_Reward_Title.png", FitPos(568, 597));
    caption_ = AddSprite(this, "Daily_Reward_Title_1.png", FitPos(568, 36));

    DrawSlots();
    for (int k = 1; k <= kCards; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        backs_[i] = AddSprite(centre_, kBackPicture, SlotPosition(k));
        backs_[i]->setTag(0);
        faces_[i] = AddSprite(centre_, kFacePicture, SlotPosition(k));
        faces_[i]->setScale(0.f, 1.f);
        eng::Sprite* picture = AddSprite(faces_[i], PrizeOf(k).picture, {0, 0});
        const eng::Size& size = faces_[i]->getContentSize();
        picture->setPosition(size.width / 2, size.height / 2);
        faces_[i]->runAction(Swing());
        backs_[i]->runAction(Swing());
    }
    Entrance();
    scheduleOnce([this](float) { CallChangePosition(); }, 1.4f, "CallChangePosition");

    video_.Attach(
        this, centre_, [this] { VideoBonus(); }, 200);
    HoldInputFor(1.9f, kEntranceHold);
    return true;
}

void Daily_Reward::Touch_Enable() {
    if (eng::Director::instance().getEventDispatcher().holdCount() > 0) return;
    eng::Director::instance().getEventDispatcher().setEnabled(true);
}

void Daily_Reward::Touch_Disable() {
    eng::Director::instance().getEventDispatcher().setEnabled(false);
}

// --- the cards ----------------------------------------------------------------------------------

void Daily_Reward::DrawSlots() {
    // Where each card lies decides what the player picks: a payout draw, not a look.
    layoutDraw_ = GameRandom::PayoutStream(GameRandom::PayoutDraw::DailyCards);
    for (int& s : slot_) s = layoutDraw_.intRange(1, kCards);
    Check_Arry_DUP();
}

void Daily_Reward::Check_Arry_DUP() {
    RedrawUntilDistinct(slot_.data(), static_cast<int>(slot_.size()), kCards,
                        [this] { return layoutDraw_.u32(); });
}

void Daily_Reward::Entrance() {
    for (eng::Sprite* b : backs_) b->setPosition(b->getPosition() + eng::Vec2{-1000, 100});
    float delay = 0.1f;
    for (int card : kEntranceOrder) {
        back(card)->runAction(eng::Sequence::create({
            eng::DelayTime::create(delay),
            eng::Spawn::create({
                eng::EaseBackOut::create(eng::MoveBy::create(0.5f, {1000, -100})),
                eng::RotateTo::create(0.5f, 0.f),
            }),
        }));
        delay += 0.1f;
    }
}

void Daily_Reward::CallChangePosition() {
    // The backs all look alike, so the shuffle is not seen.
    for (int k = kCards; k >= 1; --k) {
        back(k)->setPosition(SlotPosition(slotOf(k)));
        face(k)->setPosition(SlotPosition(slotOf(k)));
    }
}

void Daily_Reward::onTouchesEnded(eng::Touch& touch) {
    VideoPopup::onTouchesEnded(touch);
    // One pick per popup: a touch after it (on the prize panel, say) picks nothing.
    if (picked_ != 0) return;
    for (int k = 1; k <= kCards; ++k) {
        if (back(k)->getBoundingBox().containsPoint(touchPoint())) {
            Pick(k);
            return;
        }
    }
}

void Daily_Reward::Pick(int card) {
    HoldInput(kTurningHold);
    Kit::PlayOnce(kTapSound);
    caption_->setPicture("Daily_Reward_Title_2.png");
    picked_ = card;
    back(card)->setTag(1);
    back(card)->runAction(CloseBack(0.2f));
    eng::Sprite* f = face(card);
    f->runAction(OpenFace(0.2f, eng::CallFunc::create([f] { f->setPicture(kHighlightPicture); })));
    scheduleOnce([this](float) { OpenAllCards(); }, 1.7f, "OpenAllCards");
    scheduleOnce([this](float) { OpenBlackScreen(); }, 3.2f, "OpenBlackScreen");
}

void Daily_Reward::OpenAllCards() {
    // The day is spent and the prize paid in the same moment: a game ended before the claim
    // keeps what the panel is about to show.
    // One commit: a game ended at any moment keeps the day and its prize together, or neither.
    const int today = eng::Clock::now().day;
    Payout day;
    if (Persist::ReadBool(Keys::DailyRewardFirstTime)) {
        if (Persist::ReadInt(Keys::DailyRewardDate) != today) day.Int(Keys::DailyRewardDate, today);
    } else if (GameGlobals::SelectedPlayArea >= 3) {
        day.Bool(Keys::DailyRewardFirstTime, true).Int(Keys::DailyRewardDate, today);
    }
    if (!paid_ && picked_ != 0) {
        const Prize& prize = PrizeOf(picked_);
        countBefore_ = Inventory::mirror(prize.counter);
        day.Add(prize.counter, prize.amount);
        paid_ = true;
    }
    day.Commit();
    for (int k = 1; k <= kCards; ++k) {
        if (back(k)->getTag() != 0) continue;
        back(k)->setTag(1);
        back(k)->runAction(CloseBack(0.5f));
        face(k)->runAction(OpenFace(0.5f));
    }
}

void Daily_Reward::OpenBlackScreen() {
    if (picked_ == 0) return;
    const Prize& prize = PrizeOf(picked_);
    MakeBackdrop(this, 200, FitPos(568, 320));

    const eng::Vec2 cardAt{FitPos(568, 320).x, FitPos(568, 320).y + 30};
    prizeCard_ = AddSprite(this, kHighlightPicture, cardAt);
    prizeCard_->setScale(1.4f);
    prizeCard_->runAction(eng::ScaleTo::create(0.5f, 1.2f));
    const eng::Size& size = prizeCard_->getContentSize();
    prizePicture_ = AddSprite(prizeCard_, prize.picture, {size.width / 2, size.height / 2});

    claim_ = AddItem(
        this, events::kClaimPicture, {FitPos(568, 320).x - 130, cardAt.y - 210},
        [this](eng::MenuItem*) { ClaimAction(); }, events::kClaimPicture);
    claim_->setScale(0);
    videoButton_ = AddItem(
        this, "DR_WatchAdsBtn.png", {FitPos(568, 320).x + 130, cardAt.y - 210},
        [this](eng::MenuItem*) { Replace_Video(); }, "DR_WatchAdsBtn.png");
    videoButton_->setScale(0);

    if (prize.boosterPanel) header_.ShowBooster(prize, countBefore_);
    Kit::PlayOnce(events::kOpenSound);
    ReleaseInput(kTurningHold);
    Touch_Enable();
    // A button at scale 0 cannot be hit: the video at once, the claim about 1.5 s later.
    videoButton_->runAction(Kit::PopIn(0.f, 0.5f));
    claim_->runAction(Kit::PopIn(1.5f, 0.5f));
}

// --- video bonus and claim -------------------------------------------------------------------

void Daily_Reward::VideoBonus() {
    if (doubled_ || picked_ == 0) return;
    doubled_ = true;
    events::Grant(PrizeOf(picked_));
    videoButton_->setPosition(Kit::FarAway());
    claim_->setPositionX(FitPos(568, 320).x);
    prizePicture_->setPicture(Format("Daily_Reward_Double_%d.png", picked_));
}

void Daily_Reward::ClaimAction() {
    if (!BeginClose()) return;
    HoldInput(kClaimHold);
    Kit::PlayOnce(kTapSound);
    // Paid at the reveal; this only makes sure a prize shown is a prize paid.
    if (!paid_) {
        events::Grant(PrizeOf(picked_));
        paid_ = true;
    }
    claim_->runAction(eng::Sequence::create({
        Kit::Wobble(claim_),
        eng::CallFunc::create([this] {
            OpenPopup<Banner_Hide>(this, kNoticeDepth);
            CallAnimation();
        }),
    }));
}

void Daily_Reward::CallAnimation() {
    events::PlayPrizeFinale(this, PrizeOf(picked_), prizeCard_->getPosition(), header_);
}
