#include "game/outcome/Level_Completed.h"
#include "game/frame/HeaderText.h"

#include <algorithm>
#include <string>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "engine/services/Random.h"
#include "game/frame/AdBreak.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/Payout.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/outcome/LevelMilestoneBar.h"
#include "game/outcome/OutcomeCommon.h"
#include "host/ObjClass.h"

namespace {

constexpr eng::Vec2 kCoinPos{0, 138};
constexpr eng::Vec2 kWatchPos{140, -208};
constexpr eng::Vec2 kNextPos{-140, -208};
constexpr eng::Color4B kRewardColour{248, 239, 73, 255};

// Where the fireworks go off, in the content node (spot 0 unused).
constexpr eng::Vec2 kSpots[Level_Completed::kFireworkSpots + 1] = {
    {0, 0},     {-414, 65},  {-559, 17},  {-341, -165}, {351, -219}, {494, -7},
    {358, 212}, {-15, -249}, {-270, 252}, {-9, 298},    {-17, -294}};

// A firework description that emits for ever never finishes by itself: it is stopped after
// this long so that it still goes.
constexpr float kFireworkLongest = 1.0f;

// The watch button is offered once the next level is above this.
constexpr int kVideoFromNextLevel = 4;

constexpr const char* kFireworkTimer = "CallParticles";
constexpr const char* kCountUpTimer = "CoinAnimation";
constexpr const char* kLeaveTimer = "NextLeave";
constexpr const char* kRevealTimer = "OpenGiftScreen";

constexpr eng::Color4B kBarOutline{80, 51, 13, 255};
// The milestone reveal sits over the popup's pieces.
constexpr int kRevealDepth = 10;

}  // namespace

Level_Completed::Level_Completed() : VideoPopup(ScreenStyle::Popup(240, 0.f)) {}

bool Level_Completed::build() {
    eng::Node* panel = content();
    // A hand-edited level below 1 was played as level 1, and that is the level won.
    const int won = Persist::LevelToPlay(GameGlobals::SelectedPlayArea);

    OpenPopup<Banner_Hide>(this, kPopupDepth);

    // The sparkle sits between the dim backdrop and the content.
    panel->setLocalZOrder(1);
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("bg_sparkle.plist");
    sparkle->setPosition(FitPos(568, 320));
    addChild(sparkle, 0);

    // The win and its coins were stored when the win was decided (a popup opened some other
    // way stores them now). The coin panel shows the total as it was before this win's reward.
    const bool paidBefore = TakeWinTicket(won);
    const int stored = Inventory::reload(Inventory::Total_Coin);
    const int coinsBefore = paidBefore ? std::max(0, stored - kCoinReward) : stored;
    if (!paidBefore) {
        StoreWin(false);
        TakeWinTicket(won);
    }
    coinPanel_ = AddSprite(panel, "LCS_Panel.png", FitPos(-447, 282));
    coinPanelLabel_ =
        eng::Label::createWithTTF(Format("%d", coinsBefore), outcome::kSemiBoldFont, 35);
    coinPanelLabel_->setPosition(96, 25);
    StyleHeaderCounter(coinPanelLabel_);
    coinPanel_->addChild(coinPanelLabel_);

    BuildBar();

    // The title, letter by letter: a bounce each, then a slow breathing jump for ever.
    for (int i = 1; i <= 8; ++i) {
        // Over the coin's rays, which reach up under the title.
        eng::Sprite* t = AddSprite(panel, Format("LCS_Title_%d.png", i), {0, 235}, 1);
        t->setScale(0.7f);
        const float start = 0.5f + 0.05f * static_cast<float>(i - 1);
        t->runAction(eng::Sequence::create({
            eng::DelayTime::create(start),
            eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 0.9f)),
            eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, 0.7f)),
            eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, 0.9f)),
            eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, 0.7f)),
        }));
        t->runAction(eng::Sequence::create({
            eng::DelayTime::create(2.0f),
            eng::EaseBackOut::create(eng::MoveTo::create(0.3f, t->getPosition())),
            eng::DelayTime::create(0.7f),
            eng::RepeatForever::create(eng::Sequence::create({
                eng::ScaleTo::create(0.8f, 0.8f),
                eng::Spawn::create(
                    {eng::JumpBy::create(0.8f, {0, 0}, 15, 1), eng::ScaleTo::create(0.8f, 0.7f)}),
                eng::JumpBy::create(0.5f, {0, 0}, -15, 1),
                eng::DelayTime::create(4.0f),
                eng::JumpBy::create(0.5f, {0, 0}, 10, 1),
            })),
        }));
    }

    BuildCoin();
    BuildButtons();

    if (won % 10 == 0) ObjClass::ReviewGame();
    StartBar(won);

    GameGlobals::SelectedPlayArea = Persist::NextLevel(won);

    for (int i = 1; i <= kFireworkSpots; ++i) fireworkSpots_[i] = kSpots[i];

    video_.Attach(
        this, panel, [this] { VideoReward(); }, 200);

    // Entrance.
    for (eng::Node* n : {static_cast<eng::Node*>(rewardLabel_), static_cast<eng::Node*>(rays_),
                         static_cast<eng::Node*>(glint_), static_cast<eng::Node*>(coin_)}) {
        n->setScale(0);
        n->runAction(Kit::PopIn(1.0f, 0.2f));
    }
    runAction(eng::Sequence::create({
        eng::DelayTime::create(0.5f),
        eng::CallFunc::create([] { Kit::PlayOnce("LevelComplte_Sound.mp3"); }),
    }));
    barBg_->runAction(Kit::PopIn(1.5f, 0.2f));
    watchButton_->setScale(0);
    nextButton_->setScale(0);
    if (GameGlobals::SelectedPlayArea > kVideoFromNextLevel) {
        watchButton_->runAction(
            eng::Sequence::create({eng::DelayTime::create(1.5f), Kit::Bounce()}));
        nextButton_->runAction(
            eng::Sequence::create({eng::DelayTime::create(3.5f), Kit::Bounce()}));
    } else {
        nextButton_->setPositionX(0);
        nextButton_->runAction(
            eng::Sequence::create({eng::DelayTime::create(1.5f), Kit::Bounce()}));
    }

    // Fireworks every 0.3 s from 0.7 s on, for as long as the popup stays.
    schedule([this](float) { CallParticles(); }, kFireworkTimer, 0.3f, eng::kRepeatForever, 0.4f);
    return true;
}

namespace {
// The level whose win was stored in this run and not yet taken up by its won popup (0: none).
int storedWin = 0;
}  // namespace

void Level_Completed::StoreWin(bool chestOwed) {
    const int won = Persist::LevelToPlay(GameGlobals::SelectedPlayArea);
    const int next = Persist::NextLevel(won);
    // Once per win: a popup that opens after the win step finds it stored.
    if (storedWin == won && Persist::ReadInt(Keys::Level_Open) == next) return;
    Payout win;
    win.Int(Keys::Level_Open, next).Add(Inventory::Total_Coin, kCoinReward);
    if (chestOwed) win.Bool(Keys::KeyChestOwed, true);
    win.Commit();
    storedWin = won;
}

bool Level_Completed::TakeWinTicket(int won) {
    const bool stored =
        storedWin == won && Persist::ReadInt(Keys::Level_Open) == Persist::NextLevel(won);
    storedWin = 0;
    return stored;
}

// --- the milestone bar and its reveal -------------------------------------------------------

void Level_Completed::BuildBar() {
    barBg_ = AddSprite(content(), "LCS_ProgressBG.png", {0, -45});
    barBg_->setScale(0);
    const eng::Size size = barBg_->getContentSize();
    const eng::Vec2 centre{size.width / 2, size.height / 2};

    itemTag_ = AddSprite(barBg_, "LCS_Item_Tag.png", {size.width / 2, 8}, -1);

    barFill_ = eng::ProgressBar::create("LCS_Progress.png");
    barFill_->setType(eng::ProgressBar::Type::Bar);
    barFill_->setMidpoint({0, 0.5f});
    barFill_->setBarChangeRate({1, 0});
    barFill_->setPercentage(0);
    barFill_->setPosition(centre);
    barBg_->addChild(barFill_);

    barLabel_ = eng::Label::createWithTTF(Format("%d/%d", 5, 10), outcome::kBoldFont, 20);
    barLabel_->enableOutline(kBarOutline, 2);
    barLabel_->setPosition(centre);
    barBg_->addChild(barLabel_);

    giftIcon_ = AddSprite(barBg_, "LCS_GB_Icon.png", {253, 26});
}

void Level_Completed::StartBar(int wonLevel) {
    const MilestoneSegment* segment = LevelMilestoneBar::SegmentOf(wonLevel);
    if (!segment) {
        barBg_->setPosition(Kit::FarAway());
        return;
    }
    barLabel_->setString(
        Format("%d/%d", LevelMilestoneBar::Step(wonLevel, *segment), segment->levels()));
    const auto from = static_cast<float>(LevelMilestoneBar::FillFrom(wonLevel, *segment));
    const auto to = static_cast<float>(LevelMilestoneBar::FillTo(wonLevel, *segment));
    barFill_->runAction(eng::Sequence::create({
        eng::DelayTime::create(1.6f),
        eng::ProgressFromTo::create(1.0f, from, to),
    }));
    if (wonLevel == segment->last) {
        const int picture = segment->picture;
        scheduleOnce([this, picture](float) { OpenGiftScreen(picture); }, 2.6f, kRevealTimer);
    }
}

void Level_Completed::OpenGiftScreen(int picture) {
    // A video asked for just before keeps its loading overlay in sight until it pays or times
    // out, and a reward's count-up is seen to its end: the reveal waits for them.
    if (video_.state() == VideoExchange::State::Waiting || isScheduled(kCountUpTimer)) {
        scheduleOnce([this, picture](float) { OpenGiftScreen(picture); }, 0.1f, kRevealTimer);
        return;
    }
    if (revealContent_) return;
    // Everything of the popup vanishes at once, its buttons included.
    content()->setScale(0);

    MakeBackdrop(this, 240, FitPos(568, 320), kRevealDepth);
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("bg_sparkle.plist");
    sparkle->setPosition(FitPos(568, 320));
    addChild(sparkle, kRevealDepth);
    revealContent_ = eng::Node::create();
    revealContent_->setPosition(FitPos(568, 320));
    revealContent_->setScale(FitScaleX(), FitScaleY());
    addChild(revealContent_, kRevealDepth + 1);

    revealPicture_ = AddSprite(revealContent_, Format("LCS_P_Obj_%d.png", picture), {-3, -78});
    revealPicture_->setScale(0);
    revealGift_ = AddSprite(revealContent_, "LCS_p_Gift_1.png", {28, 413});
    revealNext_ = AddItem(revealContent_, "LCS_NextBtn.png", {0, -193},
                          [this](eng::MenuItem*) { NextAction(); });
    revealNext_->setScale(0);

    // The gift drops and bounces, then opens.
    revealGift_->runAction(eng::Sequence::create({
        eng::EaseBounceOut::create(eng::JumpBy::create(1.5f, {0, -400}, 0, 1)),
        eng::CallFuncN::create(
            [](eng::Node* n) { static_cast<eng::Sprite*>(n)->setPicture("LCS_p_Gift_2.png"); }),
    }));
    // The picture rises out of it.
    revealPicture_->runAction(eng::Sequence::create({
        eng::DelayTime::create(1.6f),
        eng::Spawn::create({
            eng::EaseBackOut::create(eng::MoveTo::create(1.5f, {31, 180})),
            eng::ScaleTo::create(1.0f, 1.0f),
        }),
    }));
    revealNext_->runAction(eng::Sequence::create({eng::DelayTime::create(2.5f), Kit::Bounce()}));
}

void Level_Completed::onTouchesMoved(eng::Touch& touch) {
    Screen::onTouchesMoved(touch);
    if (itemTag_) itemTag_->setPosition(barBg_->convertToNodeSpace(touch.getLocation()));
}

// --- the coin and the buttons -----------------------------------------------------------------

void Level_Completed::BuildCoin() {
    eng::Node* panel = content();
    rays_ = AddSprite(panel, "LCS_Coin_Icon_7.png", kCoinPos);
    rays_->runAction(eng::RepeatForever::create(eng::RotateBy::create(5.0f, 360.f)));
    glint_ = AddSprite(panel, "LCS_Coin_Icon_8.png", {0, 53});
    glint_->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::FadeIn::create(0.5f),
        eng::DelayTime::create(1.0f),
        eng::FadeOut::create(0.5f),
        eng::DelayTime::create(0.5f),
    })));
    coin_ = AddSprite(panel, "LCS_Coin_Icon_1.png", kCoinPos);
    eng::Animation spin;
    for (int f : {1, 2, 3, 4, 5, 6, 4}) spin.frames.push_back(Format("LCS_Coin_Icon_%d.png", f));
    spin.delayPerFrame = 0.3f;
    coin_->runAction(eng::RepeatForever::create(eng::Animate::create(spin)));

    rewardLabel_ =
        eng::Label::createWithTTF(Format("x%d", kCoinReward), outcome::kSemiBoldFont, 30);
    rewardLabel_->setPosition(0, 20);
    rewardLabel_->setTextColor(kRewardColour);
    rewardLabel_->enableOutline({80, 51, 13, 255}, 3);  // reads on the white rays
    panel->addChild(rewardLabel_);
}

void Level_Completed::BuildButtons() {
    eng::Node* panel = content();
    watchButton_ = AddItem(panel, "LCS_WatchAdsBtn.png", kWatchPos,
                           [this](eng::MenuItem*) { Replace_Video(); });
    nextButton_ =
        AddItem(panel, "LCS_NextBtn.png", kNextPos, [this](eng::MenuItem*) { NextAction(); });

    eng::Sprite* sticker = eng::Sprite::create("LCS_Tag_1.png");
    sticker->setAnchorPoint({0, 1});
    sticker->setPosition(169, 54);
    watchButton_->addChild(sticker);
    sticker->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::RotateTo::create(0.5f, 10.f),
        eng::RotateTo::create(0.5f, 0.f),
        eng::RotateTo::create(0.5f, -10.f),
        eng::RotateTo::create(0.5f, 0.f),
    })));
}

void Level_Completed::VideoReward() {
    // A reward pays while the popup exists, also after Next (the exchange pays it once).
    Inventory::reload(Inventory::Total_Coin);
    Inventory::add(Inventory::Total_Coin, kCoinReward);

    // The reward label counts up from 300 to 600 by 2 every 0.01 s.
    rewardLabel_->setString(Format("x%d", kCoinReward));
    rewardCounter_ = kCoinReward;
    schedule([this](float) { CoinAnimation(); }, kCountUpTimer, 0.01f);

    // One video per popup: the watch button goes for good, Next takes the middle.
    nextButton_->setPositionX(0);
    watchButton_->setPosition(Kit::FarAway());
}

void Level_Completed::CoinAnimation() {
    rewardCounter_ += 2;
    if (rewardCounter_ > 599) {
        unschedule(kCountUpTimer);
        rewardLabel_->setString(Format("x%d", 2 * kCoinReward));
        return;
    }
    rewardLabel_->setString(Format("x%d", rewardCounter_));
}

void Level_Completed::CallParticles() {
    fireworkCounter_ = fireworkCounter_ < kFireworkSpots ? fireworkCounter_ + 1 : 1;
    const int kind = eng::Random::intRange(1, 5);
    eng::ParticleSystem* fw = eng::ParticleSystem::create(Format("Fire_Crackers_%d.plist", kind));
    fw->setName("Firework");
    fw->setPosition(fireworkSpots_[fireworkCounter_]);
    fw->setScale(0.5f);
    // Each firework goes once it has burnt out, so they don't pile up while the popup stays.
    fw->setAutoRemoveOnFinish(true);
    if (fw->description().duration < 0) {
        fw->runAction(eng::Sequence::create({
            eng::DelayTime::create(kFireworkLongest),
            eng::CallFuncN::create(
                [](eng::Node* n) { static_cast<eng::ParticleSystem*>(n)->stopSystem(); }),
        }));
    }
    content()->addChild(fw, -1);
}

int Level_Completed::fireworksAlive() const {
    int n = 0;
    for (eng::Node* c : content()->getChildren())
        if (c->getName() == "Firework") ++n;
    return n;
}

void Level_Completed::NextAction() {
    if (!BeginClose()) return;
    // A video already asked for still pays until the level is left; no new one can start.

    // A tap during the button's own pop would press from its overshoot and leave it oversized:
    // the press starts from full size.
    nextButton_->stopAllActions();
    nextButton_->setScale(1.0f);
    Press(nextButton_, [this] { scheduleOnce([this](float) { Leave(); }, 2.7f, kLeaveTimer); });
    FlyCoins();
}

void Level_Completed::FlyCoins() {
    eng::Node* panel = content();
    const eng::Vec2 target = coinPanel_->getPosition();
    for (int k = 0; k < 10; ++k) {
        eng::Sprite* c = AddSprite(panel, "LCS_Coin_Icon.png", kCoinPos, 12);
        c->setVisible(false);
        c->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.2f + 0.1f * static_cast<float>(k)),
            eng::Show::create(),
            eng::EaseBackOut::create(eng::MoveTo::create(1.0f, target)),
            eng::RemoveSelf::create(),
        }));
        if (k == 3) Kit::PlayOnce("Coin_Sound.mp3");
    }
    coinPanelLabel_->setString(Format("%d", GameGlobals::Total_Coin));
}

void Level_Completed::Leave() {
    ObjClass::MultiTouchEnable();
    // Every second leave of a run goes through the ad break once the next level is 6 or more;
    // otherwise straight back to the area (2, 1, 3, else the chooser).
    AdBreak::LeaveWonLevel();
}
