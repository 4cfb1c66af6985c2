/*
 * Draws three event buttons over an area and turns taps on them into popups. Building lays them
 * out hidden, starts the idle loops, picks up a running spin cooldown, opens an event on its first
 * visit and last decides what shows; that last pass reads the keys the first openings write, so
 * the order matters. The cooldown runs on a one-second tick plus a clock watch, and the wheel's
 * opacity tells the touch code whether it is ready. Slides use the same home points and offsets as
 * the layout, so the two must change together.
 */
#include "game/events/LevelScreen_Buttons.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "game/events/EventCommon.h"
#include "game/events/Spin_Screen.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/Router.h"
#include "game/frame/Stamps.h"

namespace {

// This key also serves as the flag for a running cooldown: SpinCatchUp asks whether it is
// scheduled.
constexpr const char* kTickKey = "ScheduleSpinTimeMethod";
constexpr const char* kWatchKey = "ScheduleSpinTimeMethod:clock";
constexpr float kPieceScale = 0.27f;  // the wheel button's four small pieces

// Home points of the three buttons' bases.
eng::Vec2 WheelBase() {
    // BuildButtons and Slide both start from this point, so a slide back in ends exactly where the
    // button was laid out.
    return FitPos(1080, 603) + eng::Vec2{0, -88};
}
eng::Vec2 BoxBase() {
    return FitPos(1080, 603) + eng::Vec2{0, -88 - 130};
}
eng::Vec2 ClaimBase() {
    return FitPos(58, 603) + eng::Vec2{0, -88 - 260 - 95};
}

std::string Numbered(const char* stem, int k) {
    return stem + std::to_string(k) + ".png";
}

using Kit::Frames;
using Kit::Seq;

// The ladder labels ask for 11 and 12 and come out at 14; the wheel's 15 is kept.
eng::Label* PlateLabel(eng::Sprite* plate, const char* text, float size, eng::Vec2 at) {
    // White letters in a brown rim read on the plates' oranges and pinks; never under 14.
    eng::Label* label = eng::Label::createWithTTF(text, events::kRewardFont, std::max(size, 14.f));
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline(events::kEventBrown, 2);
    label->setPosition(at);
    // The label has its own visible flag, so showing the plate is not enough: the Set...Visible
    // methods must switch both.
    label->setVisible(false);
    plate->addChild(label, 10);
    return label;
}

// The ease runs a little past the target and comes back. The target is absolute, so a slide begun
// from anywhere ends in the right place.
void SlideTo(eng::Node* n, eng::Vec2 to) {
    n->runAction(eng::EaseBackOut::create(eng::MoveTo::create(0.5f, to)));
}

ScreenStyle BarStyle() {
    ScreenStyle s = ScreenStyle::Full();
    s.multiTouchOff = false;  // a layer of its area, which keeps multitouch on
    return s;
}

}  // namespace

LevelScreen_Buttons::LevelScreen_Buttons() : Screen(BarStyle()) {}

bool LevelScreen_Buttons::build() {
    BuildButtons();
    StartIdleAnimations();
    if (GameGlobals::SelectedPlayArea >= 13) SpinCooldownCheck();
    FirstOpens();
    Visibility();
    return true;
}

void LevelScreen_Buttons::BuildButtons() {
    const eng::Vec2 w = WheelBase();
    wheel_[0] = AddSprite(this, "MLS_Spin_Ani_1.png", w, 10);
    const char* pieces[4] = {"Spin_BackPart.png", "Spin_Round.png", "Spin_Light_1.png",
                             "SpinUppart.png"};
    for (size_t k = 1; k <= 4; ++k) {
        // The four pieces share one centre, 12 above the base, and the plate hangs 40 below it.
        // Slide repeats both offsets.
        wheel_[k] = AddSprite(this, pieces[k - 1], w + eng::Vec2{0, 12}, 10);
        wheel_[k]->setScale(kPieceScale);
    }
    wheel_[5] = AddSprite(this, "MLS_Spin_Ani_2.png", w + eng::Vec2{0, -40}, 10);
    wheelLabel_ = PlateLabel(wheel_[5], "Spin", 15, {43, 16});

    const eng::Vec2 b = BoxBase();
    for (int k = 1; k <= 4; ++k)
        box_[static_cast<size_t>(k - 1)] =
            AddSprite(this, Numbered("MLS_Halloween_Ani_", k), b, 10);
    box_[3]->setPosition(b + eng::Vec2{0, -40});
    boxLabel_ = PlateLabel(box_[3], "Halloween", 11, {40, 13});

    const eng::Vec2 c = ClaimBase();
    for (int k = 1; k <= 3; ++k)
        claim_[static_cast<size_t>(k - 1)] =
            AddSprite(this, Numbered("MLS_Carnival_Ani_", k), c, 10);
    claim_[2]->setPosition(c + eng::Vec2{0, -40});
    claimLabel_ = PlateLabel(claim_[2], "Carnival", 12, {37, 11});

    // The ladders' second pieces stand on their bottom edge over the same spot.
    for (eng::Sprite* s : {box_[1], claim_[1]}) {
        // With the anchor on the bottom edge the picture would rise by half its height, so y drops
        // by that half. A picture 80 high at y 300 moves to y 260 and looks unmoved, but now grows
        // from its foot.
        s->setAnchorPoint({0.5f, 0.f});
        s->setPositionY(s->getPositionY() - s->getContentSize().height / 2);
    }
    // Visibility mostly turns buttons on, so it relies on all of them starting hidden.
    SetWheelVisible(false);
    SetBoxVisible(false);
    SetClaimVisible(false);
}

void LevelScreen_Buttons::StartIdleAnimations() {
    eng::Sprite* mini = wheel_[2];
    mini->setRotation(26.f);
    mini->runAction(Kit::WheelSpinLoop());
    wheel_[3]->runAction(Kit::WheelLightsLoop());

    for (eng::Sprite* s : {box_[1], claim_[1]}) s->setScale(0);
    box_[1]->runAction(Seq({
        eng::DelayTime::create(0.2f),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, 1.f)),
    }));
    // Runs beside the growth and the sway because it only swaps pictures: 1 s of rest and two
    // frames of 0.2 s, a cycle of 1.4 s.
    box_[1]->runAction(eng::RepeatForever::create(Seq({
        eng::DelayTime::create(1.f),
        eng::Animate::create(Frames({"MLS_Halloween_Ani_2.png", "MLS_Halloween_Ani_5.png"}, 0.2f)),
    })));
    std::vector<eng::ActionPtr> sway = Kit::SwayAndJump();
    sway.push_back(eng::DelayTime::create(2.2f));
    // The sway waits 2 s, long after the growth has ended at 0.7 s.
    box_[1]->runAction(Seq({eng::DelayTime::create(2.f), eng::RepeatForever::create(Seq(sway))}));
    box_[2]->runAction(
        Seq({eng::DelayTime::create(2.f), eng::RepeatForever::create(Seq(Kit::SwayJumpAndHop()))}));

    // One chain, because the growth and the slow breathing both set the scale and must not
    // overlap. The breathing starts at 0.2 + 0.5 + 2 = 2.7 s and repeats every 4 s.
    claim_[1]->runAction(Seq({
        eng::DelayTime::create(0.2f),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, 1.f)),
        eng::DelayTime::create(2.f),
        eng::RepeatForever::create(Seq({
            eng::ScaleTo::create(1.f, 0.9f),
            eng::ScaleTo::create(1.f, 1.f),
            eng::DelayTime::create(2.f),
        })),
    }));
    claim_[1]->runAction(eng::RepeatForever::create(Seq({
        eng::DelayTime::create(1.f),
        eng::Animate::create(Frames({"MLS_Carnival_Ani_2.png", "MLS_Carnival_Ani_4.png"}, 0.2f)),
    })));
}

// --- the spin cooldown ------------------------------------------------------------------------

void LevelScreen_Buttons::SpinCooldownCheck() {
    // When the stamp gives no running cooldown, it is cleared and the wheel is ready at once, with
    // no timer started.
    const StampAgeResult age = StampAge(Keys::SpinGameStamp, kSpinCooldownPeriod);
    if (!age.running) {
        DayTimeStamp::Clear(Keys::SpinGameStamp);
        SpinReady();
        return;
    }
    StampCountdown::Begin(age.age, kSpinCooldownPeriod, GameGlobals::SpinTimeMinutes,
                          GameGlobals::SpinTimeSeconds);
    // The waiting look: 254 looks like 255 but refuses taps.
    for (eng::Sprite* s : wheel_) s->setOpacity(254);
    // Both timers start before the direct call below, because that first tick may find the
    // countdown over and must then be able to stop them. The direct call also fills the label
    // without a second's wait.
    schedule([this](float) { ScheduleSpinTimeMethod(); }, kTickKey, 1.0f);
    spinWatch_.Start(this, kWatchKey, [this] { SpinCatchUp(); });
    ScheduleSpinTimeMethod();
}

// Opacity 255 is the mark that onTouchesEnded tests on the base picture, so any other value would
// leave the wheel deaf to taps.
void LevelScreen_Buttons::SpinReady() {
    wheelLabel_->setString("Spin");
    for (eng::Sprite* s : wheel_) s->setOpacity(255);
}

// While Tick returns true there is time left and the label shows it. On false the stamp is
// cleared, the wheel becomes ready and both timers stop, so the end is handled once.
void LevelScreen_Buttons::ScheduleSpinTimeMethod() {
    if (StampCountdown::Tick(GameGlobals::SpinTimeMinutes, GameGlobals::SpinTimeSeconds)) {
        wheelLabel_->setString(
            StampCountdown::Label(GameGlobals::SpinTimeMinutes, GameGlobals::SpinTimeSeconds));
        return;
    }
    DayTimeStamp::Clear(Keys::SpinGameStamp);
    SpinReady();
    unschedule(kTickKey);
    spinWatch_.Stop();
}

void LevelScreen_Buttons::AfterResume() {
    // No test is needed here for a running cooldown, since SpinCatchUp returns by itself when
    // there is none.
    spinWatch_.Rebase();
    SpinCatchUp();
}

void LevelScreen_Buttons::SpinCatchUp() {
    // With no tick scheduled there is no countdown to correct. Going on would either write a time
    // on a ready wheel or clear the stamp.
    if (!isScheduled(kTickKey)) return;
    StampCountdown::CatchUp(Keys::SpinGameStamp, kSpinCooldownPeriod, GameGlobals::SpinTimeMinutes,
                            GameGlobals::SpinTimeSeconds);
    ScheduleSpinTimeMethod();
}

// --- first openings and visibility -------------------------------------------------------------

void LevelScreen_Buttons::FirstOpens() {
    // The level must match exactly: at level 15 with the wheel's key unset no popup opens, though
    // Visibility still shows the button.
    switch (GameGlobals::SelectedPlayArea) {
        case 13:
            // The first opening does not look at the cooldown.
            if (!Persist::ReadBool(Keys::FirstTimeSpinOpen)) {
                // The key is stored before the popup opens, so a game ended while it is up does
                // not open it by itself again.
                Persist::WriteBool(Keys::FirstTimeSpinOpen, true);
                SetWheelVisible(true);
                OpenPopup<Spin_Screen>(this, kPopupDepth);
            }
            break;
        case 14:
            if (!Persist::ReadBool(Keys::FirstTimeHalloweenOpen)) {
                Persist::WriteBool(Keys::FirstTimeHalloweenOpen, true);
                SetBoxVisible(true);
                Router::OpenPopup(PopupRoute::BoxLadder, this, kPopupDepth);
            }
            break;
        case 18:
            if (!Persist::ReadBool(Keys::FirstTimeCarnivalOpen)) {
                Persist::WriteBool(Keys::FirstTimeCarnivalOpen, true);
                // The button is not shown here; Visibility, which build runs next, shows it from
                // the key just written.
                Router::OpenPopup(PopupRoute::ClaimLadder, this, kPopupDepth);
            }
            break;
        default:
            break;
    }
}

// A set key keeps its button even at a lower level: at level 5 with the wheel's key set, the wheel
// still shows. The box button's hiding comes last so that it overrules both the level test and
// FirstOpens; the stored step becomes 5 when the fourth box opens.
void LevelScreen_Buttons::Visibility() {
    const int level = GameGlobals::SelectedPlayArea;
    if (Persist::ReadBool(Keys::FirstTimeSpinOpen) || level >= 13) SetWheelVisible(true);
    if (Persist::ReadBool(Keys::FirstTimeHalloweenOpen) || level >= 14) SetBoxVisible(true);
    if (Persist::ReadBool(Keys::FirstTimeCarnivalOpen) || level >= 18) SetClaimVisible(true);
    // All four boxes of the day are open.
    if (Persist::ReadInt(Keys::SelectedHalloween) > 4) SetBoxVisible(false);
}

void LevelScreen_Buttons::SetWheelVisible(bool on) {
    for (eng::Sprite* s : wheel_) s->setVisible(on);
    wheelLabel_->setVisible(on);
}

void LevelScreen_Buttons::SetBoxVisible(bool on) {
    for (eng::Sprite* s : box_) s->setVisible(on);
    boxLabel_->setVisible(on);
}

void LevelScreen_Buttons::SetClaimVisible(bool on) {
    for (eng::Sprite* s : claim_) s->setVisible(on);
    claimLabel_->setVisible(on);
}

// --- touches ----------------------------------------------------------------------------------

void LevelScreen_Buttons::onTouchesEnded(eng::Touch& touch) {
    Screen::onTouchesEnded(touch);
    // A level or the daily reward is over the area: its touches are not the bar's.
    if (GameGlobals::isPlayAreaOpen) return;
    const eng::Vec2 p = touchPoint();
    eng::Sprite* wheelBase = wheel_[0];
    // Only the base picture is tested for a hit. A waiting wheel has opacity 254 and fails here,
    // so the touch goes on to the tests of the other two buttons.
    if (wheelBase->isVisible() && wheelBase->getOpacity() == 255 &&
        wheelBase->getBoundingBox().containsPoint(p)) {
        // The second argument is divided by the pieces' own scale, 0.17 / 0.27 or about 0.63, so
        // it follows any change of kPieceScale.
        for (size_t k = 1; k <= 4; ++k)
            wheel_[k]->runAction(Kit::Pulse(wheel_[k], 0.17f / kPieceScale));
        wheel_[5]->runAction(Kit::Pulse(wheel_[5]));
        Press(wheelBase, [this] {
            Touch_Enable();
            OpenPopup<Spin_Screen>(this, kPopupDepth);
        });
        return;
    }
    eng::Sprite* boxBase = box_[0];
    if (boxBase->isVisible() && boxBase->getBoundingBox().containsPoint(p)) {
        for (size_t k = 1; k < box_.size(); ++k) box_[k]->runAction(Kit::Pulse(box_[k]));
        Press(boxBase, [this] {
            Touch_Enable();
            Router::OpenPopup(PopupRoute::BoxLadder, this, kPopupDepth);
        });
        return;
    }
    eng::Sprite* claimBase = claim_[0];
    if (claimBase->isVisible() && claimBase->getBoundingBox().containsPoint(p)) {
        for (size_t k = 1; k < claim_.size(); ++k) claim_[k]->runAction(Kit::Pulse(claim_[k]));
        Press(claimBase, [this] {
            Touch_Enable();
            Router::OpenPopup(PopupRoute::ClaimLadder, this, kPopupDepth);
        });
    }
}

// --- slides -----------------------------------------------------------------------------------

void LevelScreen_Buttons::PanelIn() {
    Slide(0, 0);
}

void LevelScreen_Buttons::PanelOut() {
    // The wheel and box buttons go 300 to the right and the claim button 300 to the left, so each
    // leaves by its own side.
    Slide(300, -300);
}

void LevelScreen_Buttons::Slide(float dx, float dxLeft) {
    const eng::Vec2 right{dx, 0};
    const eng::Vec2 left{dxLeft, 0};
    const eng::Vec2 w = WheelBase() + right;
    SlideTo(wheel_[0], w);
    for (size_t k = 1; k <= 4; ++k) SlideTo(wheel_[k], w + eng::Vec2{0, 12});
    SlideTo(wheel_[5], w + eng::Vec2{0, -40});
    const eng::Vec2 b = BoxBase() + right;
    SlideTo(box_[0], b);
    // The swaying pieces slide by the bar's move from where they rest, so their sway goes
    // with them.
    for (eng::Sprite* s : {box_[1], box_[2]})
        s->runAction(eng::EaseBackOut::create(eng::MoveBy::create(0.5f, {dx - restDx_, 0})));
    // Remembered so that the next relative move starts from here. Sliding out moves the swaying
    // pieces by 300 - 0 = 300, sliding out again by 0, and sliding in by 0 - 300 = -300.
    restDx_ = dx;
    SlideTo(box_[3], b + eng::Vec2{0, -40});
    const eng::Vec2 c = ClaimBase() + left;
    SlideTo(claim_[0], c);
    // This piece's idle loop only scales it, so it can take an absolute target. Half its height
    // comes off because it is anchored at the bottom.
    SlideTo(claim_[1], c - eng::Vec2{0, claim_[1]->getContentSize().height / 2});
    SlideTo(claim_[2], c + eng::Vec2{0, -40});
}
