/*
 * Runs a four-box ladder in which one watched video opens one box and pays its prize. The stored
 * step drives it: the popup reads it when built, sets the pictures from it, and moves it on by one
 * at a reward. A reward first stores step and prize together, then starts a timed chain: the box
 * opens, icons fly, the header is refreshed and the video button comes back. While the chain runs,
 * opening_ holds the box number, and a further reward is dropped until it is 0 again. The panel
 * must exist before the stored state is shown on it.
 */
#include "game/events/Halloween_Popup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Menu.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/services/Log.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/ReturnToArea.h"
#include "host/ObjClass.h"

namespace {

using events::IconTarget;
using events::Prize;

// Box k pays prize k; the step after it is k + 1.
const Prize kPrizes[Halloween_Popup::kBoxes] = {
    {Inventory::Total_Diamond, 25, "MG_LCS_DiamondIcon.png", "MG_LCS_DiamondIcon.png",
     IconTarget::Diamond, nullptr},
    {Inventory::TotalUndo, 2, "DR_Small_Icon_2.png", "DR_Small_Icon_2.png", IconTarget::Booster,
     "DR_Undo_Panel.png"},
    {Inventory::Total_Coin, 300, "MG_LCS_CoinIcon.png", "MG_LCS_CoinIcon.png", IconTarget::Coin,
     nullptr},
    {Inventory::TotalShuffle, 1, "DR_Small_Icon_4.png", "DR_Small_Icon_4.png", IconTarget::Booster,
     "DR_Shuffle_Panel.png"},
};

// Places in the centre node.
constexpr eng::Vec2 kLights[4] = {{-263, 118}, {-200, 181}, {228, 177}, {276, 118}};
// Indexed by box - 1, while the boxes are numbered from 1. These points belong to the scaled
// content node, so anything placed on the popup itself must convert them first, as CallAnimation
// does.
constexpr eng::Vec2 kBoxAt[Halloween_Popup::kBoxes] = {{-222, 30}, {-57, 14}, {103, 17}, {258, 39}};
// Bar k lies between box k and box k + 1, so there is one bar fewer than there are boxes.
constexpr eng::Vec2 kBarAt[Halloween_Popup::kBoxes - 1] = {{-139, 5}, {27, 0}, {175, 10}};
constexpr eng::Vec2 kNumberAt[Halloween_Popup::kBoxes] = {
    {-226, -32}, {-59, -45}, {116, -42}, {267, -26}};
constexpr eng::Vec2 kPanelAt{5, 11};
constexpr eng::Vec2 kVideoAt{9, -197};

constexpr const char* kTitleKey = "TitleAnimation";
constexpr const char* kCallKey = "CallAnimation";
constexpr const char* kPaymentKey = "Payment";
constexpr const char* kCloseOutKey = "CloseOut";

using Kit::Seq;

// Waits delay seconds once, then swaps a and b without end. Each picture stays for 0.2 s, so a
// full blink takes 0.4 s.
eng::ActionPtr Blink(const std::string& a, const std::string& b, float delay) {
    eng::Animation frames;
    frames.frames = {a, b};
    frames.delayPerFrame = 0.2f;
    return Seq(
        {eng::DelayTime::create(delay), eng::RepeatForever::create(eng::Animate::create(frames))});
}

ScreenStyle LadderStyle() {
    // The panel is at full size at once; its pieces come in one by one.
    return ScreenStyle::Popup(230, 0.f);
}

}  // namespace

Halloween_Popup::Halloween_Popup() : VideoPopup(LadderStyle()) {}

// The number is clamped, so one outside the ladder still gives a valid entry: 0 gives box 1's
// prize and 9 gives box 4's. The reference points into the static table, so Payment may pass its
// address on.
const Prize& Halloween_Popup::PrizeOf(int box) {
    return kPrizes[std::clamp(box, 1, kBoxes) - 1];
}

// step_ is settled before the panel is built, because ShowStored depends on it. A value past the
// ladder stays in step_ as it is: with 7 stored, ShowStored opens all four boxes and AfterWatchAd
// turns down any reward.
bool Halloween_Popup::build() {
    step_ = Persist::ReadInt(Keys::SelectedHalloween);
    if (step_ < 1) {
        // Absent (0), or a stored value below the ladder: the day starts again at box 1.
        if (step_ < 0)
            eng::logf(eng::LogLevel::Warning,
                      "Halloween_Popup: stored step %d is below the ladder; starting at box 1",
                      step_);
        Persist::WriteInt(Keys::SelectedHalloween, 1);
        step_ = Persist::ReadInt(Keys::SelectedHalloween);
    } else if (step_ > kDone) {
        // Past the ladder: treated as a finished day (no video to watch for nothing).
        eng::logf(eng::LogLevel::Warning,
                  "Halloween_Popup: stored step %d is past the last box; the day's boxes are done",
                  step_);
    }
    for (Inventory::Counter c :
         {Inventory::TotalHint, Inventory::TotalShuffle, Inventory::TotalUndo,
          Inventory::TotalThreeUndo, Inventory::Total_Coin, Inventory::Total_Diamond})
        Inventory::reload(c);

    header_.Build(this);
    content()->setScale(1.25f);
    BuildPanel();
    video_.Attach(
        this, this, [this] { AfterWatchAd(); }, 180);
    ShowStored();

    // The video button pulses for ever.
    videoButton_->runAction(eng::RepeatForever::create(Seq({
        eng::DelayTime::create(1.5f),
        eng::ScaleTo::create(0.3f, 1.2f, 1.f),
        eng::ScaleTo::create(0.3f, 1.f, 1.2f),
        eng::ScaleTo::create(0.3f, 1.f, 1.f),
    })));
    // Only the first wave is started here; after that TitleAnimation schedules itself.
    scheduleOnce([this](float) { TitleAnimation(); }, 1.0f, kTitleKey);
    return true;
}

void Halloween_Popup::BuildPanel() {
    eng::Node* c = content();
    for (int k = 1; k <= 4; ++k) {
        eng::Sprite* light =
            AddSprite(c, Format("Halloween_Light_%d_%d.png", k, 1), kLights[k - 1]);
        // Odd lights start to blink after 0.5 s and even ones after 1 s, so neighbours don't
        // change in step.
        light->runAction(Blink(Format("Halloween_Light_%d_%d.png", k, 1),
                               Format("Halloween_Light_%d_%d.png", k, 2), k % 2 ? 0.5f : 1.0f));
    }
    AddSprite(c, "HalloweenBGPopup.png", kPanelAt);
    AddSprite(c, "Halloween_Text.png", {52, 112});
    for (int j = 1; j <= 3; ++j) {
        eng::Sprite* ch = AddSprite(c, Format("Halloween_Char_%d.png", j), kPanelAt);
        const float d = 0.5f * static_cast<float>(j - 1);
        ch->runAction(Seq({eng::DelayTime::create(d), eng::JumpBy::create(1.f, {0, 0}, 50.f, 1)}));
        // The delay is inside the loop, so it comes before every hop and gives each character its
        // own rhythm: the small hops repeat every 1.5, 2 and 2.5 s.
        ch->runAction(eng::RepeatForever::create(Seq({
            eng::DelayTime::create(d + 0.5f),
            eng::JumpBy::create(1.f, {0, 0}, 5.f, 1),
        })));
    }

    closeButton_ = AddItem(
        c, "Halloween_Close.png", {215, 160}, [this](eng::MenuItem*) { CloseAction(); },
        "Halloween_Close.png");
    videoButton_ = AddItem(
        c, "Halloween_WatchAds.png", kVideoAt, [this](eng::MenuItem*) { Replace_Video(); },
        "Halloween_WatchAds.png");
    videoButton_->setScale(0);
    // Full size is reached at 0.5 s, well before the endless pulse added in build makes its first
    // move at 1.5 s. Both change the scale, so they must not overlap.
    videoButton_->runAction(eng::ScaleTo::create(0.5f, 1.f));
    closeButton_->setScale(0);
    closeButton_->runAction(Seq({eng::DelayTime::create(1.f), eng::ScaleTo::create(0.5f, 1.f)}));

    for (size_t i = 0; i < titles_.size(); ++i)
        titles_[i] =
            AddSprite(c, Format("Halloween_Title_%d.png", static_cast<int>(i) + 1), {10, 192});

    for (int k = 1; k < kBoxes; ++k) {
        eng::Sprite* back =
            AddSprite(c, Format("Halloween_Progress_%d_%d.png", k, 1), kBarAt[k - 1]);
        eng::ProgressBar* fill =
            eng::ProgressBar::create(Format("Halloween_Progress_%d_%d.png", k, 2));
        fill->setType(eng::ProgressBar::Type::Bar);
        // The fixed left edge and a change rate of 1 in x and 0 in y make the bar fill from left
        // to right at full height.
        fill->setMidpoint({0, 0.5f});
        fill->setBarChangeRate({1, 0});
        fill->setPercentage(0);
        const eng::Size& size = back->getContentSize();
        // The fill is a child of the back picture, so its centre is half the back's size and not a
        // point from kBarAt.
        fill->setPosition(size.width / 2, size.height / 2);
        back->addChild(fill);
        bars_[static_cast<size_t>(k - 1)] = fill;
    }

    for (int k = 1; k <= kBoxes; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        boxes_[i] = AddSprite(c, Format("Halloween_Box_%d_%d.png", k, 1), kBoxAt[i]);
        // Boxes start unseen and enter 0.5 s apart, the fourth from 1.5 s to 2.5 s. A reward can
        // come in the meantime, which is why AfterWatchAd resets the box it opens.
        boxes_[i]->setOpacity(0);
        boxes_[i]->runAction(Seq({
            eng::DelayTime::create(0.5f * static_cast<float>(k - 1)),
            eng::Spawn::create(
                {eng::JumpBy::create(1.f, {0, 0}, 50.f, 1), eng::FadeIn::create(1.f)}),
        }));
        lids_[i] = AddSprite(c, "Halloween_Box_Cap.png", kBoxAt[i]);
        lids_[i]->setVisible(false);
    }
    // A loop of its own, so that the numbers are added after all the boxes and lids.
    for (int k = 1; k <= kBoxes; ++k)
        AddSprite(c, Format("Halloween_Number_%d.png", k), kNumberAt[k - 1]);
}

void Halloween_Popup::ShowStored() {
    if (step_ < 2) return;
    // step_ is the next box to open, so step_ - 1 boxes are open; the cap keeps a step past the
    // ladder inside the arrays. At step 3, boxes 1 and 2 are open and bars 1 and 2 are full. At
    // step 5, all four boxes are open but there are only three bars to fill.
    const int open = std::min(step_ - 1, kBoxes);
    for (int k = 1; k <= open; ++k) box(k)->setPicture(Format("Halloween_Box_%d_%d.png", k, 2));
    for (int k = 1; k <= std::min(open, kBoxes - 1); ++k) bar(k)->setPercentage(100);
    if (step_ >= kDone) {
        videoButton_->setEnabled(false);
        videoButton_->setPosition(Kit::FarAway());
    }
}

void Halloween_Popup::TitleAnimation() {
    // Starts over on every pass, else the delays would grow from wave to wave.
    titleDelay_ = 0.5f;
    for (eng::Sprite* t : titles_) {
        t->runAction(
            Seq({eng::DelayTime::create(titleDelay_), eng::JumpBy::create(0.5f, {0, 0}, 10.f, 1)}));
        titleDelay_ += 0.2f;
    }
    // Nine pictures add 9 x 0.2 s to the first 0.5 s, so the next pass comes at 2.3 + 0.5 = 2.8 s.
    // The last jump ends at 2.1 + 0.5 = 2.6 s, so two jumps of the wave don't meet on one picture.
    scheduleOnce([this](float) { TitleAnimation(); }, titleDelay_ + 0.5f, kTitleKey);
}

// --- a box opens --------------------------------------------------------------------------------

void Halloween_Popup::AfterWatchAd() {
    // One box at a time, none once the popup is closing, none past the ladder.
    if (isClosing() || opening_ != 0 || step_ < 1 || step_ > kBoxes) return;
    // Kept apart because step_ moves on below, while everything shown here still belongs to the
    // box being opened.
    const int k = step_;
    const Prize& prize = PrizeOf(k);

    // The step and the prize are stored together, now: what follows only shows them.
    countBefore_ = Inventory::reload(prize.counter);
    // For box 2 this stores step 3 along with the 2 undos. The old count had to be read first,
    // because after the grant the counter includes the prize.
    step_ = k + 1;
    events::GrantWithStep(prize, Keys::SelectedHalloween, step_);
    // From here on a second reward is refused, and CallAnimation knows which prize to show.
    opening_ = k;
    flyCount_ = 0;
    // Off until this box's sequence is over.
    videoButton_->setEnabled(false);

    burst_ = eng::ParticleSystem::create("starBlast.plist");
    burst_->setPosition(kBoxAt[k - 1]);
    burst_->resetSystem();
    burst_->setScale(0.7f);
    content()->addChild(burst_, 100);
    Kit::PlayOnce("Hint_Get.mp3");

    for (int j = 1; j <= k; ++j) box(j)->setPicture(Format("Halloween_Box_%d_%d.png", j, 2));
    eng::Sprite* b = box(k);
    // A reward during the entrance leaves no half-faded box in mid-jump.
    b->stopAllActions();
    b->setPosition(kBoxAt[k - 1]);
    b->setOpacity(255);
    // At scale 0 the open picture set above stays unseen for 0.5 s and then pops up. CallAnimation
    // starts once the box is at full size, 1 s after the reward.
    b->setScale(0);
    b->runAction(Seq({
        eng::DelayTime::create(0.5f),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, 1.f)),
        eng::CallFunc::create([this] { CallAnimation(); }),
    }));
    // No bar follows the last box; bar(4) would read past the end of bars_.
    if (k < kBoxes) {
        bar(k)->runAction(
            Seq({eng::DelayTime::create(1.2f), eng::ProgressFromTo::create(1.f, 0, 100)}));
    } else {
        videoButton_->stopAllActions();
        videoButton_->setPosition(Kit::FarAway());
    }
    eng::Sprite* l = lid(k);
    // The lid appears at 0.5 s, just as the box starts to grow, flies up while it makes a quarter
    // turn, and is hidden at 1.5 s. It is not put back, which is enough because step_ only rises
    // here and a box opens at most once per popup.
    l->runAction(Seq({
        eng::DelayTime::create(0.5f),
        eng::Show::create(),
        eng::Spawn::create({eng::MoveBy::create(1.f, {20, 80}), eng::RotateBy::create(1.f, 90.f)}),
        eng::Hide::create(),
    }));
}

// Calls itself every 0.15 s and adds up what LaunchIcon returns until flyCount_ passes 10. With 1
// per call, the eleventh call ends the run, 1.5 s after the first; a single return above 10 ends
// it at once.
void Halloween_Popup::CallAnimation() {
    if (opening_ == 0) return;
    const Prize& prize = PrizeOf(opening_);
    if (prize.boosterPanel) header_.ShowBooster(prize, countBefore_);
    // The box's place is in the scaled content node but the icon flies on the popup, so the point
    // goes through world space.
    const eng::Vec2 from = convertToNodeSpace(content()->convertToWorldSpace(kBoxAt[opening_ - 1]));
    flyCount_ += events::LaunchIcon(this, prize, from, header_);
    Inventory::reload(Inventory::Total_Coin);
    Inventory::reload(Inventory::Total_Diamond);
    if (flyCount_ > 10) {
        // The header is refreshed 0.5 s after the last launch and the sequence ends 1 s later.
        // Payment has to come first, because CloseOut clears opening_, which Payment uses to pick
        // the prize.
        scheduleOnce([this](float) { Payment(); }, 0.5f, kPaymentKey);
        scheduleOnce([this](float) { CloseOut(); }, 1.5f, kCloseOutKey);
        return;
    }
    scheduleOnce([this](float) { CallAnimation(); }, 0.15f, kCallKey);
}

void Halloween_Popup::Payment() {
    // Paid at the reward; the header catches up with what the store holds.
    for (Inventory::Counter c : {Inventory::TotalHint, Inventory::TotalShuffle,
                                 Inventory::TotalUndo, Inventory::TotalThreeUndo})
        Inventory::reload(c);
    header_.Refresh(opening_ ? &PrizeOf(opening_) : nullptr);
}

// Clearing opening_ and turning the video button back on lets the next video count. After box 4,
// step_ is 5, so the popup closes instead and the button stays off.
void Halloween_Popup::CloseOut() {
    eng::Audio::instance().stopAllEffects();
    OpenPopup<Banner_Hide>(this, kNoticeDepth);
    opening_ = 0;
    if (step_ >= kDone) {
        CloseAction();
        return;
    }
    videoButton_->setEnabled(true);
}

// --- the close ----------------------------------------------------------------------------------

void Halloween_Popup::CloseAction() {
    // Both the close button and CloseOut lead here. When BeginClose refuses, nothing below runs a
    // second time.
    if (!BeginClose()) return;
    // A reward still on its way opens nothing here.
    video_.Stop();
    Kit::PlayOnce(kTapSound);
    closeButton_->runAction(Seq({
        Kit::Pulse(closeButton_),
        eng::CallFunc::create([this] {
            // Touches and multitouch are given back after the button's pulse but before the area
            // is asked to return, since this popup may be gone after that.
            Touch_Enable();
            ObjClass::MultiTouchEnable();
            // Over anything but an area screen the popup just goes.
            if (!AreaReturn::Leave()) removeFromParent();
        }),
    }));
}
