/*
 * Shows one stored gift box, plays its opening and pays it out through Payout commits. build reads
 * and checks the box, then starts a flight whose last step calls OpenGiftBox, which brings out the
 * rewards and both buttons. The video and the claim both pay through Grant, and the video counts
 * only before the claim, guarded by claimed_ and doubled_. The claim also rolls the next box into
 * its commit, then plays a timed farewell that gives input back and returns to the area. The box's
 * contents stay fixed once build has checked them, so labels, grants and flying icons agree.
 */
#include "game/areas/PlayArea_GiftOpen.h"
#include "game/frame/HeaderText.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "game/areas/AreaData.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/GameRandom.h"
#include "game/frame/Inventory.h"
#include "game/frame/Payout.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/ReturnToArea.h"
#include "host/ObjClass.h"

namespace {

constexpr const char* kFont = "MOHRROUNDED-BOLDIT.TTF";
constexpr float kFontSize = 30;
// The rim of the reward amounts.
const eng::Color4B kRewardRim{80, 51, 13, 255};
constexpr const char* kCoinIcon = "MG_LCS_CoinIcon.png";
constexpr const char* kDiamondIcon = "MG_LCS_DiamondIcon.png";
constexpr const char* kJumpSound = "Gift_Jump.mp3";

ScreenStyle GiftStyle() {
    // The box flies in on its own: the body stands at full size from the start.
    return ScreenStyle::Popup(240, 0.f);
}

// Type 1 falls under the default here and in BoosterCounter. The two switches must keep the same
// numbering, or the panel would show one booster's picture beside another one's count.
const char* BoosterPanelPicture(int type) {
    switch (type) {
        case 2:
            return "DR_Undo_Panel.png";
        case 3:
            return "DR_3Tile_Panel.png";
        case 4:
            return "DR_Shuffle_Panel.png";
        default:
            return "DR_Hint_Panel.png";
    }
}

Inventory::Counter BoosterCounter(int type) {
    switch (type) {
        case 2:
            return Inventory::TotalUndo;
        case 3:
            return Inventory::TotalThreeUndo;
        case 4:
            return Inventory::TotalShuffle;
        default:
            return Inventory::TotalHint;
    }
}

// There is no fallback here: the type goes straight into the file name, so it must already be
// within 1 to 4. build corrects the stored type before the first call.
std::string SmallBoosterIcon(int type) {
    return "DR_Small_Icon_" + std::to_string(type) + ".png";
}

eng::Label* AddLabel(eng::Node* parent, const std::string& text, eng::Vec2 at, bool brown,
                     int z = 0) {
    eng::Label* l = eng::Label::createWithTTF(text, kFont, kFontSize);
    // Header counters in the header's style; rewards outlined, as they fly over the box.
    if (brown)
        StyleHeaderCounter(l);
    else
        l->enableOutline(kRewardRim, 3);
    l->setPosition(at);
    parent->addChild(l, z);
    return l;
}

// The reward icon's jump out of the box: after `wait` the jump sound, then it grows to `scale`
// while it moves to `to`, over 0.5 s.
void JumpOut(eng::Node* icon, float wait, float scale, eng::Vec2 to) {
    icon->runAction(eng::Sequence::create({
        eng::DelayTime::create(wait),
        Kit::PlayStep(kJumpSound),
        eng::Spawn::create({eng::EaseBackIn::create(eng::ScaleTo::create(0.5f, scale)),
                            eng::EaseBackIn::create(eng::MoveTo::create(0.5f, to))}),
    }));
}

}  // namespace

PlayArea_GiftOpen::PlayArea_GiftOpen() : VideoPopup(GiftStyle()) {}

// Coins and diamonds share one roll, so they come as five fixed pairs: a roll of 1 gives 180 and
// 25, a roll of 3 gives 170 and 20. The booster is a second draw from the same stream. Nothing is
// stored until the caller commits.
void PlayArea_GiftOpen::RollNextBox(Payout& payout) {
    static constexpr int kCoins[5] = {180, 160, 170, 190, 200};
    static constexpr int kDiamonds[5] = {25, 30, 20, 25, 30};
    eng::RandomStream roll = GameRandom::PayoutStream(GameRandom::PayoutDraw::GiftBox);
    const int r = roll.intRange(1, 5);
    payout.Int(Keys::RND_Coin_Box, kCoins[r - 1]);
    payout.Int(Keys::RND_Diamond_Box, kDiamonds[r - 1]);
    payout.Int(Keys::RND_Booster_Type, roll.intRange(1, kBoosterTypes));
}

bool PlayArea_GiftOpen::build() {
    // Stays off for the whole visit; the last step of the claim turns it on again.
    ObjClass::MultiTouchDisable();
    for (Inventory::Counter c :
         {Inventory::TotalHint, Inventory::TotalShuffle, Inventory::TotalUndo,
          Inventory::TotalThreeUndo, Inventory::Total_Coin, Inventory::Total_Diamond})
        Inventory::reload(c);

    // This box, as rolled when the last one was claimed. A hand-edited store gets a box that
    // can be paid: nothing negative, a booster type of 1 to 4.
    coins_ = Persist::ReadInt(Keys::RND_Coin_Box);
    diamonds_ = Persist::ReadInt(Keys::RND_Diamond_Box);
    booster_ = Persist::ReadInt(Keys::RND_Booster_Type);
    // One bad amount replaces both: a stored 180 coins with -5 diamonds becomes 150 and 20. Zero
    // passes. The upper limit also keeps the doubling in ShowDoubled far from integer overflow.
    if (coins_ < 0 || coins_ > 100000 || diamonds_ < 0 || diamonds_ > 100000) {
        eng::logf(eng::LogLevel::Warning,
                  "PlayArea_GiftOpen: stored box of %d coins and %d diamonds is out of range; "
                  "using 150 and 20",
                  coins_, diamonds_);
        coins_ = 150;
        diamonds_ = 20;
    }
    if (booster_ > kBoosterTypes) {
        eng::logf(eng::LogLevel::Warning,
                  "PlayArea_GiftOpen: stored booster type %d is not 1 to 4; using 1", booster_);
        booster_ = 1;
    }
    // A type of 0 or less becomes 1 here without a log line. This has to come before the pictures
    // and the counter are chosen from the type.
    booster_ = std::max(booster_, 1);

    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("bg_sparkle.plist");
    sparkle->setPosition(FitPos(568, 320));
    addChild(sparkle, 0);
    body_ = content();

    // The gift bar, full, at the top.
    eng::Sprite* barBack = eng::Sprite::create("PA_ProgressBG.png");
    barBack->setPosition(FitPos(568, 603));
    addChild(barBack, 10);
    eng::ProgressBar* fill = eng::ProgressBar::create("PA_Progress.png");
    fill->setType(eng::ProgressBar::Type::Bar);
    // The midpoint at the left edge and a change rate along x alone make the bar fill from left to
    // right.
    fill->setMidpoint({0, 0.5f});
    fill->setBarChangeRate({1, 0});
    const eng::Size bg = barBack->getContentSize();
    fill->setPosition(bg.width / 2, bg.height / 2);
    fill->setPercentage(100.f);
    barBack->addChild(fill, 0);
    eng::Sprite* barGift = eng::Sprite::create("PA_GiftIcon.png");
    barGift->setPosition(215, 31);
    barGift->setVisible(false);
    barBack->addChild(barGift, 10);

    box_ = AddSprite(body_, "MG_Gift_Box_1.png", {98, 283});
    box_->setScale(0.4f);

    boosterPanel_ = AddSprite(body_, BoosterPanelPicture(booster_), {-200, 277});
    boosterPanel_->setLocalZOrder(10);
    boosterPanelLabel_ =
        AddLabel(boosterPanel_, Format("%d", Inventory::mirror(BoosterCounter(booster_))), {93, 21},
                 true, 10);

    // Each amount is a child of its icon, so it grows and travels with it. The icon positions
    // given here do not last: OpenGiftBox gathers the icons at the box before they jump.
    coinIcon_ = AddSprite(body_, kCoinIcon, {198, 105});
    coinIcon_->setScale(0);
    coinReward_ = AddLabel(coinIcon_, Format("x%d", coins_), {42, -20}, false);
    diamondIcon_ = AddSprite(body_, kDiamondIcon, {-147, 141});
    diamondIcon_->setScale(0);
    diamondReward_ = AddLabel(diamondIcon_, Format("x%d", diamonds_), {111, 9}, false);
    boosterIcon_ = AddSprite(body_, SmallBoosterIcon(booster_), {37, 199});
    boosterIcon_->setScale(0);
    boosterReward_ = AddLabel(boosterIcon_, "x1", {102, 25}, false);

    claim_ = AddItem(
        body_, "MG_Gift_ClaimBtn.png", {-150, -168}, [this](eng::MenuItem*) { ClaimAction(); },
        "MG_Gift_ClaimBtn.png");
    claim_->setScale(0);
    videoBtn_ = AddItem(
        body_, "DR_WatchAdsBtn.png", {150, -168}, [this](eng::MenuItem*) { Replace_Video(); },
        "DR_WatchAdsBtn.png");
    videoBtn_->setScale(0);

    coinPanel_ = AddSprite(body_, "PA_CoinPnl.png", {360, 270});
    coinPanel_->setLocalZOrder(10);
    coinPanelLabel_ =
        AddLabel(coinPanel_, Format("%d", GameGlobals::Total_Coin), {99, 24}, true, 10);
    diamondPanel_ = AddSprite(body_, "PA_DiamondPnl.png", {-356, 270});
    diamondPanel_->setLocalZOrder(10);
    diamondPanelLabel_ =
        AddLabel(diamondPanel_, Format("%d", GameGlobals::Total_Diamond), {99, 30}, true, 10);

    video_.Attach(
        this, this, [this] { VideoReward(); }, 200);
    // A box whose video already paid (before the game ended on it) offers no second video.
    if (Persist::ReadBool(Keys::RND_Box_Doubled)) ShowDoubled();

    // The flight: to the middle, growing, then a squash, then the opening.
    box_->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::EaseBackInOut::create(eng::MoveTo::create(2.0f, {-30, 73})),
                            eng::EaseBackInOut::create(eng::ScaleTo::create(2.0f, 1.f))}),
        Kit::PressTo(box_, {0.9f, 0.9f}, {1.f, 1.f}),
        Kit::PressTo(box_, {0.9f, 0.9f}, {1.f, 1.f}),
        eng::CallFunc::create([this] { OpenGiftBox(); }),
    }));
    // Sounds halfway through the box's flight of 2 s, and runs on the popup itself, beside the
    // box's own sequence.
    runAction(eng::Sequence::create({
        eng::DelayTime::create(1.0f),
        Kit::PlayStep(kJumpSound),
    }));
    eng::logf(eng::LogLevel::Info, "PlayArea_GiftOpen: a box of %d coins, %d diamonds, booster %d",
              coins_, diamonds_, booster_);
    return true;
}

void PlayArea_GiftOpen::OpenGiftBox() {
    Kit::OpenGiftBox(box_, body_);
    for (eng::Sprite* icon : {coinIcon_, diamondIcon_, boosterIcon_}) icon->setPosition(3, 3);
    JumpOut(boosterIcon_, 0.5f, 1.3f, {37, 199});
    JumpOut(coinIcon_, 1.5f, 1.f, {98, 105});
    JumpOut(diamondIcon_, 2.5f, 1.f, {-47, 141});
    videoBtn_->runAction(eng::Sequence::create(
        {eng::DelayTime::create(3.0f), eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 1.f))}));
    claim_->runAction(eng::Sequence::create(
        {eng::DelayTime::create(4.0f), eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 1.f))}));
}

// Adds a single share of the box and leaves the commit to the caller. A box of 180 coins therefore
// pays 180 at the claim, and another 180 if the video paid before it.
void PlayArea_GiftOpen::Grant(Payout& payout) {
    payout.Add(Inventory::Total_Coin, coins_)
        .Add(Inventory::Total_Diamond, diamonds_)
        .Add(BoosterCounter(booster_), 1);
}

// Called only from the claim's timer, so a video's grant does not by itself change the numbers on
// the panels.
void PlayArea_GiftOpen::RefreshPanels() {
    coinPanelLabel_->setString(Format("%d", GameGlobals::Total_Coin));
    diamondPanelLabel_->setString(Format("%d", GameGlobals::Total_Diamond));
    boosterPanel_->setPicture(BoosterPanelPicture(booster_));
    boosterPanelLabel_->setString(Format("%d", Inventory::mirror(BoosterCounter(booster_))));
}

// The payment is committed before the first farewell animation starts; the flying icons only show
// what has already been granted.
void PlayArea_GiftOpen::ClaimAction() {
    // One claim: input goes off with the first press.
    if (claimed_ || !BeginClose()) return;
    claimed_ = true;
    video_.Stop();
    Kit::PlayOnce("tap button.mp3");
    // The box is paid: the count starts again (a purchase made while it was owed still counts)
    // and the next box is rolled, all in one commit with the grant, so a box is never paid
    // without being used up, nor used up unpaid.
    Payout claim;
    Grant(claim);
    const int count = Persist::ReadInt(Keys::PA1_UpgradeCNT);
    // With a target of 6, a count of 6 goes to 0, 7 to 1 and 11 to 5. From 12 on it also goes to
    // 0, so what is carried over can never make the next box due at once.
    claim.Int(Keys::PA1_UpgradeCNT,
              count > kGiftTarget && count < 2 * kGiftTarget ? count - kGiftTarget : 0);
    claim.Bool(Keys::RND_Box_Doubled, false);
    // Replaces the stored box only. Grant and the icons below work from the members, which still
    // hold the box being claimed.
    RollNextBox(claim);
    claim.Commit();
    eng::logf(eng::LogLevel::Info, "PlayArea_GiftOpen: the box is claimed%s",
              doubled_ ? " (paid twice)" : "");

    eng::Sprite* small = eng::Sprite::create(SmallBoosterIcon(booster_));
    small->setPosition(39, 194);
    small->setScale(0.6f);
    body_->addChild(small, 100);
    small->runAction(eng::Sequence::create({
        eng::EaseBackOut::create(eng::MoveTo::create(1.5f, boosterPanel_->getPosition())),
        eng::RemoveSelf::create(),
    }));
    // Input is held under this name until the closing sequence releases it, so both calls must use
    // the same one.
    HoldInput("Claim");
    // Ten coins and ten diamonds set off 0.1 s apart, from 0.2 s to 1.1 s. Each flies for 1.0 s,
    // so the last pair lands at 2.1 s, before the closing sequence leaves the popup.
    for (int k = 1; k <= 10; ++k) {
        const float d = 0.2f + 0.1f * static_cast<float>(k - 1);
        for (auto [picture, from, to] : {std::tuple{kCoinIcon, coinIcon_, coinPanel_},
                                         std::tuple{kDiamondIcon, diamondIcon_, diamondPanel_}}) {
            eng::Sprite* fly = eng::Sprite::create(picture);
            fly->setPosition(from->getPosition());
            fly->setScale(0.8f);
            // Hidden until its own delay is over; otherwise all the copies would lie on the reward
            // icon from the start.
            fly->setVisible(false);
            body_->addChild(fly, 12);
            fly->runAction(eng::Sequence::create({
                eng::DelayTime::create(d),
                eng::Show::create(),
                eng::Spawn::create(
                    {eng::EaseBackOut::create(eng::MoveTo::create(1.0f, to->getPosition())),
                     eng::EaseBackOut::create(eng::ScaleTo::create(1.0f, 0.2f))}),
                eng::RemoveSelf::create(),
            }));
        }
        // The coin sound plays once for the whole stream, as the fourth pair leaves at 0.5 s.
        if (k == 4) {
            runAction(eng::Sequence::create({
                eng::DelayTime::create(d),
                Kit::PlayStep("Coin_Sound.mp3"),
            }));
        }
    }
    // 1.2 s is the first pair's delay of 0.2 s plus its flight of 1.0 s, so the totals change as
    // the first icons arrive.
    scheduleOnce([this](float) { RefreshPanels(); }, 1.2f, "RefreshPanels");
    // The wait of 2.7 s must outlast the flying icons. If their number or delays grow, this has to
    // grow with them, or the area returns while they are still in the air.
    claim_->runAction(eng::Sequence::create({
        Kit::PressTo(claim_, {0.9f, 0.9f}, {1.f, 1.f}),
        eng::DelayTime::create(2.7f),
        eng::CallFunc::create([this] {
            ObjClass::MultiTouchEnable();
            ReleaseInput("Claim");
            Touch_Enable();
            AreaReturn::Claim(AreaTransition::Fade);
        }),
    }));
}

void PlayArea_GiftOpen::VideoReward() {
    // A reward that came in after the claim would pay the old box again and set the doubled mark
    // on the box just rolled, which would then lose its own video.
    if (claimed_ || doubled_) return;
    // The video's grant and the mark that this box has had it go in one commit: a box left
    // unclaimed (the game ended) comes back with its video used, and pays twice in all.
    Payout video;
    Grant(video);
    video.Bool(Keys::RND_Box_Doubled, true);
    video.Commit();
    ShowDoubled();
}

// Pays nothing, as build also calls it for a box whose video was used in an earlier visit. 170
// coins read "x340" although the claim still grants 170, the video having paid the rest. The video
// button is moved away and not removed, because OpenGiftBox still runs an action on it.
void PlayArea_GiftOpen::ShowDoubled() {
    doubled_ = true;
    claim_->setPositionX(0);
    videoBtn_->setPosition(Kit::FarAway());
    coinReward_->setString(Format("x%d", 2 * coins_));
    diamondReward_->setString(Format("x%d", 2 * diamonds_));
    boosterReward_->setString("x2");
}
