/*
 * Runs the reward popup as a chain of timed actions. build() lays out the pieces, hides the
 * rewards and claim button by scaling them to 0, and starts the box's flight, whose last step
 * calls OpenGiftBox. That brings out the rewards and then the button, whose tap runs ClaimAction
 * and leads back to the area. GrantReward stands apart: it is static, needs no popup, and is the
 * one place here that adds the reward, while the rest only displays it.
 */
#include "game/minigame/MiniGame_GiftOpen.h"
#include "game/frame/HeaderText.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/Payout.h"
#include "game/frame/PopupKit.h"
#include "game/frame/ReturnToArea.h"

namespace {

constexpr const char* kFont = "MOHRROUNDED-BOLDIT.TTF";
constexpr const char* kJumpSound = "Gift_Jump.mp3";
constexpr eng::Vec2 kBoxRest{-30, 73};
constexpr eng::Vec2 kCoinRest{98, 105};
constexpr eng::Vec2 kDiamondRest{-47, 141};

// Fits a height alone; the x positions in this popup are used as given.
float FitY(float y) {
    return FitPos(0, y).y;
}

eng::Label* AddLabel(eng::Node* parent, const std::string& text, eng::Vec2 pos) {
    eng::Label* label = eng::Label::createWithTTF(text, kFont, 30);
    label->setPosition(pos);
    parent->addChild(label);
    return label;
}

// A reward jumping out of the box after `delay`: its sound, then it grows to full size on its
// way to its resting place.
std::shared_ptr<eng::Action> JumpOut(float delay, eng::Vec2 rest) {
    // The steps run in order: wait, sound, then growth and movement together for 0.5 s. The node
    // must already be at its starting point and at scale 0 when this runs.
    return eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::CallFunc::create([] { Kit::PlayOnce(kJumpSound); }),
        // The same ease on both motions.
        eng::Spawn::create({
            eng::EaseBackIn::create(eng::ScaleTo::create(0.5f, 1.0f)),
            eng::EaseBackIn::create(eng::MoveTo::create(0.5f, rest)),
        }),
    });
}

}  // namespace

MiniGame_GiftOpen::MiniGame_GiftOpen() : Screen(ScreenStyle::Popup(220, 0.f)) {}

// Reads both totals before adding to the payout, so the out-parameters exclude the reward: with
// 1000 coins stored, coinsBefore is 1000 whatever the payout later commits. The caller keeps these
// figures for ShowTotalsBefore.
void MiniGame_GiftOpen::GrantReward(Payout& payout, int& coinsBefore, int& diamondsBefore) {
    coinsBefore = Inventory::reload(Inventory::Total_Coin);
    diamondsBefore = Inventory::reload(Inventory::Total_Diamond);
    payout.Add(Inventory::Total_Coin, kRewardCoins).Add(Inventory::Total_Diamond, kRewardDiamonds);
}

bool MiniGame_GiftOpen::build() {
    Inventory::reload(Inventory::Total_Coin);
    Inventory::reload(Inventory::Total_Diamond);

    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("bg_sparkle.plist");
    sparkle->setPosition(FitPos(568, 320));
    addChild(sparkle);
    // The content above the sparkle.
    content()->setLocalZOrder(1);

    eng::Node* panel = content();
    eng::Sprite* bar = AddSprite(panel, "MG_PA_ProgressBG.png", {0, FitY(275)});
    const eng::Vec2 centre{bar->getContentSize().width / 2, bar->getContentSize().height / 2};
    eng::ProgressBar* fill = eng::ProgressBar::create("MG_PA_Progress.png");
    fill->setType(eng::ProgressBar::Type::Bar);
    fill->setMidpoint({0, 0.5f});
    fill->setBarChangeRate({1, 0});
    fill->setPercentage(100);
    fill->setPosition(centre);
    bar->addChild(fill);
    AddSprite(bar, "MG_PA_ProgressLine.png", centre);
    AddSprite(bar, "MG_PA_SmallGift.png", {458, 39})->setVisible(false);

    giftBox_ = AddSprite(panel, "MG_Gift_Box_1.png", {204, FitY(302)});
    coinReward_ = AddSprite(panel, "MG_LCS_CoinIcon.png", kCoinRest);
    // Scale 0 keeps the reward, and the amount label that is its child, out of sight until JumpOut
    // grows it.
    coinReward_->setScale(0);
    // The amounts are outlined: they lie over the open box.
    AddLabel(coinReward_, Format("x%d", kRewardCoins), {42, -20})
        ->enableOutline({80, 51, 13, 255}, 3);
    diamondReward_ = AddSprite(panel, "MG_LCS_DiamondIcon.png", kDiamondRest);
    diamondReward_->setScale(0);
    AddLabel(diamondReward_, Format("x%d", kRewardDiamonds), {111, 9})
        ->enableOutline({80, 51, 13, 255}, 3);

    claimButton_ = AddItem(panel, "MG_Gift_ClaimBtn.png", {-1, -168},
                           [this](eng::MenuItem*) { ClaimAction(); });
    // Stays at 0 until OpenGiftBox scales it up, after both rewards are out.
    claimButton_->setScale(0);

    coinPanel_ = AddSprite(panel, "PA_CoinPnl.png", {360, FitY(270)}, 10);
    // Starts with the current total; ShowTotalsBefore replaces it when the reward is already
    // counted in.
    coinLabel_ = AddLabel(coinPanel_, Format("%d", GameGlobals::Total_Coin), {99, 24});
    StyleHeaderCounter(coinLabel_);
    diamondPanel_ = AddSprite(panel, "PA_DiamondPnl.png", {-356, FitY(270)}, 10);
    diamondLabel_ = AddLabel(diamondPanel_, Format("%d", GameGlobals::Total_Diamond), {99, 30});
    StyleHeaderCounter(diamondLabel_);

    // The box flies in from the progress bar, pulses twice and opens.
    giftBox_->setScale(0.4f);
    // The flight and growth take 2 s together, then come the two presses, one after the other.
    // Opening is the final step of this sequence, so changing a duration here moves everything
    // that follows, without other timers to adjust.
    giftBox_->runAction(eng::Sequence::create({
        eng::Spawn::create({
            eng::EaseBackInOut::create(eng::MoveTo::create(2.0f, kBoxRest)),
            eng::EaseBackInOut::create(eng::ScaleTo::create(2.0f, 1.0f)),
        }),
        Kit::PressTo(giftBox_, {0.9f, 0.9f}, {1.0f, 1.0f}),
        Kit::PressTo(giftBox_, {0.9f, 0.9f}, {1.0f, 1.0f}),
        eng::CallFunc::create([this] { OpenGiftBox(); }),
    }));
    // Runs beside the box's sequence, not within it: the sound comes 1 s in, halfway through the 2
    // s flight.
    runAction(eng::Sequence::create({
        eng::DelayTime::create(1.0f),
        eng::CallFunc::create([] { Kit::PlayOnce(kJumpSound); }),
    }));
    return true;
}

// Call it after build(), which creates the labels; before that both pointers are null. It changes
// the text alone, not the stored totals.
void MiniGame_GiftOpen::ShowTotalsBefore(int coins, int diamonds) {
    coinLabel_->setString(Format("%d", coins));
    diamondLabel_->setString(Format("%d", diamonds));
}

// Times from the opening: coins jump from 0.5 to 1.0 s, diamonds from 1.5 to 2.0 s, and the claim
// button grows from 2.0 to 2.2 s. The button's delay is chosen by hand, so it has to follow any
// change to the jumps.
void MiniGame_GiftOpen::OpenGiftBox() {
    Kit::OpenGiftBox(giftBox_, content());

    // build() placed the rewards at their resting points. Without moving them back here, JumpOut
    // would have no distance to cover and they would grow in place.
    coinReward_->setPosition(3, 3);
    diamondReward_->setPosition(3, 3);
    coinReward_->runAction(JumpOut(0.5f, kCoinRest));
    diamondReward_->runAction(JumpOut(1.5f, kDiamondRest));
    claimButton_->runAction(eng::Sequence::create({
        eng::DelayTime::create(2.0f),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 1.0f)),
    }));
}

void MiniGame_GiftOpen::ClaimAction() {
    // When the close is refused nothing below runs, so the icons and the scene change are not
    // started by that tap.
    if (!BeginClose()) return;
    Kit::PlayOnce(kTapSound);
    // Input stays off until the area's scene takes over.
    HoldInput("Claim");
    Kit::PlayOnce("Coin_Sound.mp3");

    // Ten icons per reward leave 0.1 s apart: the first at 0.2 s, the tenth at 0.2 + 0.9 = 1.1 s.
    // Each flies for 1 s, so they land between 1.2 and 2.1 s.
    for (int k = 1; k <= kFlyingIcons; ++k) {
        const float delay = 0.2f + 0.1f * static_cast<float>(k - 1);
        for (auto [from, to] :
             {std::pair{coinReward_, coinPanel_}, std::pair{diamondReward_, diamondPanel_}}) {
            eng::Sprite* copy = eng::Sprite::create(from->getPicture());
            copy->setName("FlyingIcon");
            // Rewards, panels and copies all sit under content(), so their positions can be used
            // for one another without conversion.
            copy->setPosition(from->getPosition());
            copy->setScale(0.8f);
            // Hidden until its own delay has passed; otherwise the waiting copies would be seen
            // lying on the reward.
            copy->setVisible(false);
            content()->addChild(copy, 12);
            copy->runAction(eng::Sequence::create({
                eng::DelayTime::create(delay),
                eng::Show::create(),
                eng::Spawn::create({
                    eng::EaseBackOut::create(eng::MoveTo::create(1.0f, to->getPosition())),
                    eng::ScaleTo::create(1.0f, 0.2f),
                }),
                eng::RemoveSelf::create(),
            }));
        }
    }
    claimButton_->runAction(Kit::Pulse(claimButton_));

    // The counters change at 1.2 s, as the first icons land. The area follows at 1.2 + 1.7 = 2.9
    // s, which is 0.8 s after the last landing; a longer flight or more icons would need a longer
    // wait here.
    runAction(eng::Sequence::create({
        eng::DelayTime::create(1.2f),
        eng::CallFunc::create([this] {
            coinLabel_->setString(Format("%d", GameGlobals::Total_Coin));
            diamondLabel_->setString(Format("%d", GameGlobals::Total_Diamond));
        }),
        eng::DelayTime::create(1.7f),
        eng::CallFunc::create([this] {
            // Lifts the hold taken under the same name at the start of the claim, before control
            // passes to the area.
            ReleaseInput("Claim");
            Touch_Enable();
            AreaReturn::Claim(AreaTransition::Fade);
        }),
    }));
}
