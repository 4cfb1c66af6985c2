/*
 * Runs an eight-step ladder whose steps are taken strictly in order, some by a plain claim and
 * some by a video. The stored layout picks one of three tables and the stored step picks the row;
 * the ladder is drawn from these two values at opening and again after each prize. Both kinds of
 * step meet in AfterWatchAd, which pays and stores at once and then opens a prize panel. The claim
 * tap there only plays the flights and refreshes the header, until StepCompletion removes the
 * panel and enables the next step. While the panel's node exists, further steps and the close are
 * blocked.
 */
#include "game/events/Sequence_Popup.h"

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/services/Log.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"

namespace {

using events::IconTarget;
using events::Prize;
using Kind = Sequence_Popup::Kind;
using Type = Sequence_Popup::PrizeType;
using Step = Sequence_Popup::Step;

// The three step tables. Each step pays within the ladder's economy: 300 to 1050 coins, 50 to
// 100 diamonds, 1 to 15 boosters. Diamonds are paid only for a video; a plain claim pays coins
// or boosters.
const Step kLadders[Sequence_Popup::kLayouts][Sequence_Popup::kSteps] = {
    {
        {Kind::Claim, Type::Coins, 300, 11},
        {Kind::Claim, Type::Coins, 500, 11},
        {Kind::Claim, Type::Shuffle, 15, 11},
        {Kind::Video, Type::ThreeUndo, 3, 4},
        {Kind::Video, Type::Undo, 3, 4},
        {Kind::Claim, Type::Coins, 1000, 11},
        {Kind::Video, Type::Diamonds, 100, 11},
        {Kind::Video, Type::Coins, 1050, 11},
    },
    {
        {Kind::Claim, Type::Hint, 1, 2},
        {Kind::Claim, Type::Coins, 500, 11},
        {Kind::Claim, Type::Hint, 10, 11},
        {Kind::Video, Type::Coins, 1000, 11},
        {Kind::Video, Type::Undo, 1, 2},
        {Kind::Claim, Type::Coins, 1050, 11},
        {Kind::Video, Type::ThreeUndo, 3, 4},
        {Kind::Video, Type::Diamonds, 100, 11},
    },
    {
        {Kind::Video, Type::Diamonds, 50, 11},
        {Kind::Claim, Type::Undo, 1, 2},
        {Kind::Video, Type::Shuffle, 2, 2},
        {Kind::Claim, Type::Hint, 10, 11},
        {Kind::Video, Type::ThreeUndo, 2, 2},
        {Kind::Claim, Type::Coins, 300, 11},
        {Kind::Claim, Type::Coins, 750, 11},
        {Kind::Video, Type::ThreeUndo, 3, 11},
    },
};

// What a prize type looks like whatever the step: a prize without its amount, which PrizeOf fills
// in, and the picture shown inside the step's box.
struct TypeLook {
    Prize prize;  // amount 0
    const char* inside;
};

// The enum's value is used as the index with no range check, so the rows must stand in the order
// of PrizeType and a new type needs its row at the matching place.
const TypeLook& LookOf(Type type) {
    static const TypeLook kLooks[] = {
        {{Inventory::Total_Coin, 0, "MG_LCS_CoinIcon.png", "MG_LCS_CoinIcon.png", IconTarget::Coin,
          nullptr},
         "Sequence_InsideBox_4.png"},
        {{Inventory::Total_Diamond, 0, "MG_LCS_DiamondIcon.png", "MG_LCS_DiamondIcon.png",
          IconTarget::Diamond, nullptr},
         "Sequence_InsideBox_6.png"},
        {{Inventory::TotalHint, 0, "WatchAds_Item_1.png", "DR_Small_Icon_1.png",
          IconTarget::Booster, "DR_Hint_Panel.png"},
         "Sequence_InsideBox_1.png"},
        {{Inventory::TotalUndo, 0, "WatchAds_Item_2.png", "DR_Small_Icon_2.png",
          IconTarget::Booster, "DR_Undo_Panel.png"},
         "Sequence_InsideBox_3.png"},
        {{Inventory::TotalThreeUndo, 0, "WatchAds_Item_6.png", "DR_Small_Icon_3.png",
          IconTarget::Booster, "DR_3Tile_Panel.png"},
         "Sequence_InsideBox_2.png"},
        {{Inventory::TotalShuffle, 0, "WatchAds_Item_3.png", "DR_Small_Icon_4.png",
          IconTarget::Booster, "DR_Shuffle_Panel.png"},
         "Sequence_InsideBox_5.png"},
    };
    return kLooks[static_cast<size_t>(type)];
}

// The winding path: each step's box, and the arrow into it (rest point, picture, pulse).
constexpr eng::Vec2 kBoxAt[Sequence_Popup::kSteps] = {
    {-205, 48}, {-205, -130}, {-27, -130}, {-27, 48},
    {150, 48},  {150, -130},  {329, -130}, {329, 48},
};
// The pulse is a move relative to the rest point, towards the box the arrow leads to. Arrow 1
// moves down by 20, from box 1 at y 48 towards box 2 at y -130.
struct ArrowPlace {
    eng::Vec2 rest;
    const char* picture;
    eng::Vec2 pulse;
};
// Entry i is the arrow from step i + 1 to step i + 2, so eight steps need seven arrows.
constexpr ArrowPlace kArrows[Sequence_Popup::kSteps - 1] = {
    {{-204, -34}, "Sequence_Arrow_1_2.png", {0, -20}},
    {{-127, -127}, "Sequence_Arrow_2_2.png", {20, 0}},
    {{-27, -48}, "Sequence_Arrow_3_2.png", {0, 20}},
    {{50, 49}, "Sequence_Arrow_2_2.png", {20, 0}},
    {{150, -33}, "Sequence_Arrow_1_2.png", {0, -20}},
    {{229, -128}, "Sequence_Arrow_2_2.png", {20, 0}},
    {{329, -49}, "Sequence_Arrow_3_2.png", {0, 20}},
};

// Given as a name to the button of a plain claim step. onButtonClick reads it to tell a claim from
// a video, so the name decides how a step is paid.
constexpr const char* kClaimName = "claim";
constexpr const char* kClaimHold = "Claim";
constexpr const char* kTitleKey = "TitleAnimtion";
// Marks the pulse so that ArrowMoving can stop it alone, without cutting short an arrow's
// entrance.
constexpr int kPulseTag = 77;
constexpr eng::Color4B kStepBrown{127, 40, 29, 255};
constexpr eng::Color4B kAmountGold{255, 226, 140, 255};  // bright on the prize panel's dim

using Kit::Seq;

// Waits start seconds once, then repeats the four frames without end, 0.8 s a round.
eng::ActionPtr Loop(const char* a, const char* b, float start) {
    eng::Animation frames;
    frames.frames = {a, b, a, b};
    frames.delayPerFrame = 0.2f;
    return Seq(
        {eng::DelayTime::create(start), eng::RepeatForever::create(eng::Animate::create(frames))});
}

// Both pictures change together, otherwise a button would show its old look while pressed.
void SetButtonPicture(eng::MenuItemImage* b, const char* picture) {
    b->setNormalImage(picture);
    b->setSelectedImage(picture);
}

ScreenStyle LadderStyle() {
    ScreenStyle s = ScreenStyle::Popup(230, 0.f);
    s.multiTouchOff = false;  // the ladder leaves the host's touches as they are
    return s;
}

}  // namespace

Sequence_Popup::Sequence_Popup() : VideoPopup(LadderStyle()) {}

// Layouts and steps count from 1, and null means there is no such step. Callers depend on that: an
// unknown layout, or step 9, which the eighth step leaves behind, gives null and so nothing can be
// paid for it.
const Step* Sequence_Popup::StepOf(int layout, int step) {
    if (layout < 1 || layout > kLayouts || step < 1 || step > kSteps) return nullptr;
    return &kLadders[layout - 1][step - 1];
}

// Works on a copy, so the shared table keeps its amount of 0. Step 2 of layout 1 gives the coin
// look with an amount of 500.
Prize Sequence_Popup::PrizeOf(const Step& step) {
    Prize p = LookOf(step.type).prize;
    p.amount = step.amount;
    return p;
}

const char* Sequence_Popup::InsidePicture(PrizeType type) {
    return LookOf(type).inside;
}

// Values below 1 become 1 and are stored. Values too high are only logged and stay in the members,
// where StepOf answers them with null.
bool Sequence_Popup::build() {
    layout_ = Persist::ReadInt(Keys::SelectedSequenceType);
    step_ = Persist::ReadInt(Keys::SelectedSequenceNo);
    if (layout_ < 1) {
        layout_ = 1;
        Persist::WriteInt(Keys::SelectedSequenceType, layout_);
    }
    if (step_ < 1) {
        step_ = 1;
        Persist::WriteInt(Keys::SelectedSequenceNo, step_);
    }
    // Values no ladder writes: the ladder stays shut until the areas start the next day.
    if (layout_ > kLayouts)
        eng::logf(eng::LogLevel::Warning,
                  "Sequence_Popup: stored layout %d is not one of the %d ladders; no step can be "
                  "taken today",
                  layout_, kLayouts);
    if (step_ > kDone)
        eng::logf(eng::LogLevel::Warning,
                  "Sequence_Popup: stored step %d is past the ladder; no step can be taken today",
                  step_);
    for (Inventory::Counter c :
         {Inventory::TotalHint, Inventory::TotalShuffle, Inventory::TotalUndo,
          Inventory::TotalThreeUndo, Inventory::Total_Coin, Inventory::Total_Diamond})
        Inventory::reload(c);

    content()->setPosition(FitPos(568, 320) + eng::Vec2{25, -60});
    content()->setScale(1.12f);
    header_.Build(this);
    BuildLadder();
    video_.Attach(
        this, this,
        [this] {
            // Only a video step is paid by a video.
            const Step* s = StepOf(layout_, step_);
            // A reward that arrives while the current step is a plain claim is ignored; claims
            // reach AfterWatchAd from onButtonClick instead.
            if (s && s->kind == Kind::Video) AfterWatchAd();
        },
        180);
    // Uses the boxes, buttons and arrows BuildLadder made, and settles their pictures before the
    // entrance begins.
    LevelInitilization();
    OpeningAnimation();
    // The first letter starts to show at 3.1 + 0.5 = 3.6 s, just after the eighth box has finished
    // its entrance at 3.4 s.
    scheduleOnce([this](float) { TitleAnimtion(); }, 3.1f, kTitleKey);
    return true;
}

void Sequence_Popup::BuildLadder() {
    eng::Node* c = content();
    panel_ = AddSprite(c, "Sequence_Popup.png", {55, 44});
    character_ = AddSprite(c, "Sequence_Charcter.png", {-392, -23}, 2);
    light_ = AddSprite(c, "Sequence_Light_1_1.png", {-239, 46});
    right_ = AddSprite(c, "Sequence_Right_1_1.png", {351, 46});
    closeButton_ = AddItem(
        c, "Seqence_Close.png", {406, 230}, [this](eng::MenuItem*) { CloseAction(); },
        "Seqence_Close.png");
    for (size_t k = 0; k < letters_.size(); ++k)
        letters_[k] =
            AddSprite(c, Format("Carnival_Title_%d.png", static_cast<int>(k) + 1), {65, 186});
    for (size_t k = 0; k < arrows_.size(); ++k)
        arrows_[k] = AddSprite(c, kArrows[k].picture, kArrows[k].rest);

    for (int k = 1; k <= kSteps; ++k) {
        const size_t i = Index(k);
        eng::Sprite* box = AddSprite(c, "Sequence_Box_1.png", kBoxAt[i]);
        // Lets the box's fade-in carry its children along, so the icon, amount and button need no
        // fade of their own.
        box->setCascadeOpacityEnabled(true);
        const eng::Size size = box->getContentSize();
        const eng::Vec2 centre{size.width / 2, size.height / 2};
        // This picture and the +1 below only hold the place until LevelInitilization sets the
        // step's own. With an unknown layout they stay.
        insides_[i] = AddSprite(box, "Sequence_InsideBox_2.png", centre);
        labels_[i] = eng::Label::createWithTTF("+1", events::kRewardFont, 25);
        labels_[i]->setTextColor(kStepBrown);
        // The amount stands above the prize's icon, on the card.
        labels_[i]->setPosition(size.width * 0.5f, size.height - 30);
        box->addChild(labels_[i]);
        // k is captured by value, so each button reports its own step. The button stays off until
        // LevelInitilization enables the current one.
        buttons_[i] = AddItem(
            box, "Sequence_Button_1.png", {70, 37}, [this, k](eng::MenuItem*) { onButtonClick(k); },
            "Sequence_Button_1.png");
        buttons_[i]->setTag(k);
        buttons_[i]->setEnabled(false);
        // A taken step's tick sits in its lower corner (where its button was), clear of the
        // amount.
        ticks_[i] = AddSprite(box, "Sequence_Right_Icon.png", {size.width - 30, 32});
        ticks_[i]->setScale(0.5f);
        ticks_[i]->setVisible(false);
        boxes_[i] = box;
    }
}

void Sequence_Popup::OpeningAnimation() {
    for (eng::Node* n : {static_cast<eng::Node*>(character_), static_cast<eng::Node*>(light_),
                         static_cast<eng::Node*>(right_), static_cast<eng::Node*>(closeButton_)})
        n->setScale(0);
    // The letters get no entrance here; the first pass of TitleAnimtion scales them up.
    for (eng::Sprite* s : letters_) s->setScale(0);
    // Only the width starts at 0, so the panel opens sideways at full height, between 0.5 s and 1
    // s.
    panel_->setScale(0.f, 1.f);
    panel_->runAction(Seq({eng::DelayTime::create(0.5f), eng::ScaleTo::create(0.5f, 1.f, 1.f)}));
    character_->runAction(Kit::PopIn(1.0f, 0.5f));
    closeButton_->runAction(Kit::PopIn(1.0f, 0.5f));
    light_->runAction(Kit::PopIn(1.5f, 0.5f));
    right_->runAction(Kit::PopIn(1.5f, 0.5f));
    light_->runAction(Loop("Sequence_Light_1_1.png", "Sequence_Light_1_2.png", 0.5f));
    right_->runAction(Loop("Sequence_Right_1_1.png", "Sequence_Right_1_2.png", 0.6f));
    for (int k = 1; k <= kSteps; ++k) {
        eng::Sprite* box = stepBox(k);
        box->setScale(0);
        box->setOpacity(0);
        // The boxes follow each other by 0.2 s: box 1 at 1.5 s, box 8 at 1.5 + 1.4 = 2.9 s.
        const float at = 1.5f + 0.2f * static_cast<float>(k - 1);
        box->runAction(Kit::PopIn(at, 0.5f));
        box->runAction(Seq({eng::DelayTime::create(at), eng::FadeIn::create(0.5f)}));
    }
    for (int k = 1; k < kSteps; ++k) {
        arrow(k)->setScale(0);
        // Arrow k comes in together with box k + 1, the one it leads to: arrow 1 and box 2 both
        // start at 1.7 s.
        arrow(k)->runAction(Kit::PopIn(1.5f + 0.2f * static_cast<float>(k), 0.5f));
    }
}

void Sequence_Popup::TitleAnimtion() {
    titleDelay_ = 0.5f;
    for (eng::Sprite* letter : letters_) {
        // On the first pass the short scale step makes the letter appear. On later passes it is
        // already at full size and only the jump shows.
        letter->runAction(Seq({
            eng::DelayTime::create(titleDelay_),
            eng::ScaleTo::create(0.1f, 1.f),
            eng::JumpBy::create(0.5f, {0, 0}, 10.f, 1),
        }));
        titleDelay_ += 0.2f;
    }
    // The last letter starts 0.2 s before the final titleDelay_ and takes 0.6 s, so it is done 0.1
    // s before the next pass begins.
    scheduleOnce([this](float) { TitleAnimtion(); }, titleDelay_ + 0.5f, kTitleKey);
}

// --- the steps ----------------------------------------------------------------------------------

void Sequence_Popup::LevelInitilization() {
    // Draws in two passes: first every step as waiting, with its button off, then the taken steps
    // and the current one on top. That lets StepCompletion run it again after each prize. An
    // unknown layout leaves the ladder as built, with no button enabled.
    if (layout_ < 1 || layout_ > kLayouts) return;
    ArrowMoving();
    for (int s = 1; s <= kSteps; ++s) {
        const Step* st = StepOf(layout_, s);
        const bool claim = st->kind == Kind::Claim;
        inside(s)->setPicture(InsidePicture(st->type));
        stepLabel(s)->setString("+" + std::to_string(st->amount));
        eng::MenuItemImage* b = stepButton(s);
        b->setName(claim ? kClaimName : "");
        SetButtonPicture(b, claim ? "Sequence_Button_1.png" : "Sequence_Button_6.png");
        b->setEnabled(false);
    }
    const int n = step_;
    // A step this far out leaves the ladder with no ticks and no enabled button.
    if (n > kDone) return;
    // With step 3 stored, steps 1 and 2 lose their buttons and get ticks, and step 3's button is
    // the one enabled below.
    for (int s = 1; s < n; ++s) {
        stepButton(s)->setVisible(false);
        stepButton(s)->setEnabled(false);
        tick(s)->setVisible(true);
        stepBox(s)->setPicture("Sequence_Box_2.png");
    }
    // All eight steps are taken, so there is no current button to enable.
    if (n > kSteps) return;
    eng::MenuItemImage* current = stepButton(n);
    // Becoming current changes a claim button from picture 1 to 5 and a video button from picture
    // 6 to 3.
    SetButtonPicture(current, current->getName() == kClaimName ? "Sequence_Button_5.png"
                                                               : "Sequence_Button_3.png");
    current->setEnabled(true);
}

// A pulse can be stopped halfway through its move, so every arrow is put back on its rest point
// before a new one starts.
void Sequence_Popup::ArrowMoving() {
    for (size_t k = 0; k < arrows_.size(); ++k) {
        arrows_[k]->stopActionByTag(kPulseTag);
        arrows_[k]->setPosition(kArrows[k].rest);
    }
    // No arrow leads into step 1, and none moves once the ladder is finished.
    if (step_ < 2 || step_ > kSteps) return;
    // The arrow into step n is arrow n - 1, stored at index n - 2: for step 3, arrow 2 at index 1.
    const ArrowPlace& place = kArrows[static_cast<size_t>(step_ - 2)];
    // After 2 s the arrow glides for 1 s and jumps back, over and over. The return to a fixed
    // point keeps it from wandering off, as repeated MoveBy steps alone would.
    eng::ActionPtr pulse = Seq({
        eng::DelayTime::create(2.f),
        eng::RepeatForever::create(Seq({
            eng::MoveBy::create(1.f, place.pulse),
            eng::Place::create(place.rest),
        })),
    });
    pulse->setTag(kPulseTag);
    arrow(step_ - 1)->runAction(pulse);
}

void Sequence_Popup::onButtonClick(int k) {
    eng::logf(eng::LogLevel::Info, "Button clicked ENDED");
    // Only the current step, and nothing while a prize panel is open or the popup closes.
    if (isClosing() || prizeNode_ || k != step_ || !StepOf(layout_, k)) return;
    eng::MenuItemImage* b = stepButton(k);
    // A claim is paid right here. A video step goes through Replace_Video and is paid only when
    // the reward reaches the callback set in build.
    if (b->getName() == kClaimName) {
        Kit::PlayOnce(kTapSound);
        AfterWatchAd();
        b->runAction(Kit::Wobble(b));
        return;
    }
    Kit::PlayOnce(kTapSound);
    b->runAction(Kit::Wobble(b));
    Replace_Video();
}

// --- the prize ----------------------------------------------------------------------------------

void Sequence_Popup::AfterWatchAd() {
    if (isClosing() || prizeNode_) return;
    const Step* s = StepOf(layout_, step_);
    if (!s) return;
    // The prize, flight count and step number are copied into members because step_ moves on
    // below, while the panel and the flights still need the values of the step being paid.
    prize_ = PrizeOf(*s);
    flights_ = s->flights;
    paidStep_ = step_;

    // The prize and the next step, in one commit: the step is taken now, whatever follows.
    const int before = Inventory::reload(prize_.counter);
    // Step 4 of layout 2 stores step 5 together with 1000 coins. The count was read just before,
    // since after the grant it includes the prize and the booster panel could not start from the
    // old number.
    step_ = paidStep_ + 1;
    events::GrantWithStep(prize_, Keys::SelectedSequenceNo, step_);
    stepButton(paidStep_)->setEnabled(false);

    // A second dim over the ladder takes every touch below the panel; the top bar stays above.
    prizeDim_ = MakeBackdrop(this, 230, FitPos(568, 320))->getParent();
    // From here until StepCompletion clears it, a set prizeNode_ means a prize is on show;
    // AfterWatchAd, onButtonClick and CloseAction all turn back on it.
    prizeNode_ = eng::Node::create();
    prizeNode_->setPosition(FitPos(568, 320));
    addChild(prizeNode_, 0);
    eng::Sprite* ray = AddSprite(prizeNode_, "AfterAds_Ray.png", {0, 75});
    ray->setScale(0);
    // Two full turns every 7 s. The turning runs beside the pop-in because one changes the
    // rotation and the other the scale.
    ray->runAction(eng::RepeatForever::create(eng::RotateBy::create(7.f, 720.f)));
    ray->runAction(Kit::PopIn(0.5f, 0.5f));
    prizeIcon_ = AddSprite(prizeNode_, prize_.picture, {0, 75});
    prizeIcon_->setScale(0);
    prizeIcon_->runAction(Kit::PopIn(1.0f, 0.5f));
    amountLabel_ =
        eng::Label::createWithTTF("x" + std::to_string(prize_.amount), events::kRewardFont, 30);
    amountLabel_->setTextColor(kAmountGold);
    amountLabel_->enableOutline({80, 51, 13, 255}, 3);  // reads on the rays
    amountLabel_->setPosition(42, -20);
    // As a child of the icon, the amount grows with it and needs no entrance of its own.
    prizeIcon_->addChild(amountLabel_);
    claim_ = AddItem(
        prizeNode_, "MG_Gift_ClaimBtn.png", {-1, -168}, [this](eng::MenuItem*) { CallClaim(); },
        "MG_Gift_ClaimBtn.png");
    claim_->setScale(0);
    claim_->runAction(Kit::PopIn(1.5f, 0.5f));
    if (prize_.boosterPanel) {
        header_.ShowBooster(prize_, before);
        // For a booster the amount goes under the middle of the icon; coins and diamonds keep x
        // 42.
        amountLabel_->setPositionX(prizeIcon_->getContentSize().width * 0.5f);
    }
}

void Sequence_Popup::CallClaim() {
    // One tap starts the flights. A second tap while they run does nothing, so the count is not
    // set back to 0 halfway; StepCompletion clears the flag for the next prize.
    if (claimed_ || !prizeNode_) return;
    claimed_ = true;
    flyCount_ = 0;
    CallAnimation();
}

void Sequence_Popup::CallAnimation() {
    if (!prizeNode_) return;
    // Input is held from the first icon on, until StepCompletion releases it under the same name.
    HoldInput(kClaimHold);
    // The icons fly on the popup itself, so the panel's removal never cuts a flight short.
    const eng::Vec2 from = convertToNodeSpace(prizeNode_->convertToWorldSpace({0, 75}));
    events::LaunchIcon(this, prize_, from, header_);
    ++flyCount_;
    Inventory::reload(Inventory::Total_Coin);
    Inventory::reload(Inventory::Total_Diamond);
    // The number of icons comes from the step's row and is not its amount. With 4 flights, icons
    // leave at 0, 0.15, 0.3 and 0.45 s, the header is refreshed at 0.95 s and the panel goes at
    // 1.95 s.
    if (flyCount_ < flights_) {
        scheduleOnce([this](float) { CallAnimation(); }, 0.15f, "CallAnimation");
        return;
    }
    scheduleOnce([this](float) { LabelUpdate(); }, 0.5f, "LabelUpdate");
    scheduleOnce([this](float) { StepCompletion(); }, 1.5f, "StepCompletion");
}

void Sequence_Popup::LabelUpdate() {
    // Nothing is paid here; the prize was stored before the panel opened, and the header now shows
    // it.
    header_.Refresh(&prize_);
    for (Inventory::Counter c : {Inventory::TotalHint, Inventory::TotalShuffle,
                                 Inventory::TotalUndo, Inventory::TotalThreeUndo})
        Inventory::reload(c);
}

void Sequence_Popup::StepCompletion() {
    eng::Audio::instance().stopAllEffects();
    OpenPopup<Banner_Hide>(this, kNoticeDepth);
    ReleaseInput(kClaimHold);
    Touch_Enable();
    // The icon, amount and claim button hang below prizeNode_ and go with it, so their pointers
    // are cleared too. Clearing prizeNode_ itself opens the way for the next step and for the
    // close button.
    prizeDim_->removeFromParent();
    prizeNode_->removeFromParent();
    prizeDim_ = nullptr;
    prizeNode_ = nullptr;
    prizeIcon_ = nullptr;
    amountLabel_ = nullptr;
    claim_ = nullptr;
    claimed_ = false;
    // The step was stored as taken when it paid; now it shows so.
    if (paidStep_ >= 1 && paidStep_ <= kSteps) {
        eng::Animation frames;
        for (int k = 1; k <= 9; ++k)
            frames.frames.push_back(Format("Sequence_Right_Ani_%d.png", k));
        frames.delayPerFrame = 0.1f;
        // Nine frames of 0.1 s draw the tick over 0.9 s. The tick is still hidden at this point;
        // LevelInitilization makes it visible before this method returns.
        tick(paidStep_)->runAction(eng::Animate::create(frames));
    }
    // step_ has pointed at the next step since the payment, so this redraw ticks the paid step and
    // enables the one after it. After step 8 it only adds the last tick.
    LevelInitilization();
}

// --- the close ----------------------------------------------------------------------------------

void Sequence_Popup::CloseAction() {
    // The prize panel covers the close button; its claim is the way on.
    if (prizeNode_ || !BeginClose()) return;
    // Because prizeNode_ is tested first, a close refused for an open prize panel never reaches
    // BeginClose, and the sequence can still finish normally.
    video_.Stop();
    Press(closeButton_, [this] { CloseStep(); });
}
