#include "game/areas/PlayArea_1.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "game/areas/AreaAssets.h"
#include "game/areas/AreaLinks.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"

namespace {

float Fx() {
    return FitScaleX();
}
float Fy() {
    return FitScaleY();
}
float R() {
    return eng::Random::float01();
}

eng::Vec2 At(float x, float y, float dx = 0, float dy = 0) {
    return FitPos(x, y) + eng::Vec2{dx, dy};
}

std::string Numbered(const char* stem, int k) {
    return stem + std::to_string(k) + ".png";
}

using Kit::Frames;
using Kit::Seq;

// A node snaps to the fit scale after `delay` seconds.
eng::ActionPtr StandUpAfter(float delay) {
    return Seq({eng::DelayTime::create(delay), eng::ScaleTo::create(0.f, Fx(), Fy())});
}

// The first-run tutorial's pictures.
constexpr const char* kTutorialDimPicture = "BlackBG.png";
constexpr const char* kRoomDimPicture = "BlackBG2.png";
constexpr const char* kZoomHandStem = "LS_Zoom_Hand_Ani_";
constexpr const char* kArrowPicture = "LS_Arrow.png";
constexpr const char* kContinuePicture = "LS_Continue.png";
constexpr const char* kFirstInstruction = "LS_Instruction_1.png";
constexpr const char* kMarkerInstruction = "LS_Instruction_2.png";
constexpr const char* kPriceInstruction = "LS_Instruction_3.png";
constexpr const char* kBoughtInstruction = "LS_Instruction_4.png";
constexpr const char* kPlayInstruction = "LS_Instruction_5.png";
// The item the tutorial buys: the floor.
constexpr int kTutorialItem = 1;
// The design arrow shows at this level with at least this many coins.
constexpr int kDesignArrowLevel = 3;
constexpr int kDesignArrowCoins = 600;
constexpr uint8_t kDimOpacity = 180;

}  // namespace

PlayArea_1::PlayArea_1() : AreaScreen(Area1Descriptor()) {}

// --- event buttons (opening steps 4 to 8) ------------------------------------------------------

void PlayArea_1::BuildEventButtons() {
    const eng::Vec2 spinBase = At(1080, 603, 0, -88);
    for (int k = 1; k <= 6; ++k) {
        eng::Sprite* s = AddHubSprite("MLS_Spin_Ani_1.png", {1080, 603}, 10);
        s->setPosition(spinBase);
        s->setVisible(false);
        spin_[static_cast<size_t>(k - 1)] = s;
    }
    const char* wheel[4] = {"Spin_BackPart.png", "Spin_Round.png", "Spin_Light_1.png",
                            "SpinUppart.png"};
    for (int k = 2; k <= 5; ++k) {
        eng::Sprite* s = spin_[static_cast<size_t>(k - 1)];
        s->setPicture(wheel[k - 2]);
        s->setScale(Fx() * 0.27f, Fy() * 0.27f);
        s->setPosition(spinBase + eng::Vec2{0, 12});
    }
    spin_[5]->setPicture("MLS_Spin_Ani_2.png");
    spin_[5]->setPosition(spinBase + eng::Vec2{0, -40});
    // The plates' names: white in a brown rim, which reads on their oranges and pinks.
    spinLabel_ = eng::Label::createWithTTF("Spin", kAreaFont, 15);
    spinLabel_->setTextColor({255, 255, 255, 255});
    spinLabel_->enableOutline(kEventBrown, 2);
    spinLabel_->setPosition(43, 16);
    spinLabel_->setVisible(false);
    spin_[5]->addChild(spinLabel_, 10);

    const eng::Vec2 halloweenBase = At(1080, 603, 0, -218);
    for (int k = 1; k <= 4; ++k) {
        eng::Sprite* s = AddHubSprite(Numbered("MLS_Halloween_Ani_", k), {1080, 603}, 10);
        s->setPosition(halloweenBase);
        s->setVisible(false);
        halloween_[static_cast<size_t>(k - 1)] = s;
    }
    halloween_[3]->setPosition(halloweenBase + eng::Vec2{0, -40});
    halloweenLabel_ = eng::Label::createWithTTF("Halloween", kAreaFont, 14);
    halloweenLabel_->setTextColor({255, 255, 255, 255});
    halloweenLabel_->enableOutline(kEventBrown, 2);
    halloweenLabel_->setPosition(40, 13);
    halloweenLabel_->setVisible(false);
    halloween_[3]->addChild(halloweenLabel_, 10);

    const eng::Vec2 carnivalBase = At(58, 603, 0, -443);
    for (int k = 1; k <= 3; ++k) {
        eng::Sprite* s = AddHubSprite(Numbered("MLS_Carnival_Ani_", k), {58, 603}, 10);
        s->setPosition(carnivalBase);
        s->setVisible(false);
        carnival_[static_cast<size_t>(k - 1)] = s;
    }
    carnival_[2]->setPosition(carnivalBase + eng::Vec2{0, -40});
    carnivalLabel_ = eng::Label::createWithTTF("Carnival", kAreaFont, 14);
    carnivalLabel_->setTextColor({255, 255, 255, 255});
    carnivalLabel_->enableOutline(kEventBrown, 2);
    carnivalLabel_->setPosition(37, 11);
    carnivalLabel_->setVisible(false);
    carnival_[2]->addChild(carnivalLabel_, 10);

    // The second pictures of the ladders stand on their bottom edge.
    for (eng::Sprite* s : {halloween_[1], carnival_[1]}) {
        s->setAnchorPoint({0.5f, 0.f});
        s->setPositionY(s->getPositionY() - s->getContentSize().height / 2);
    }
    StartEventAnimations();

    if (GameGlobals::SelectedPlayArea >= 13) SpinCooldownAtOpening();
    FirstOpens();
    EventVisibility();
}

void PlayArea_1::StartEventAnimations() {
    eng::Sprite* wheel = spin_[2];
    wheel->setRotation(26.f);
    wheel->runAction(Kit::WheelSpinLoop());
    spin_[3]->runAction(Kit::WheelLightsLoop());

    // The ladders' second pictures grow in and move about.
    for (eng::Sprite* s : {halloween_[1], carnival_[1]}) s->setScale(0);
    halloween_[1]->runAction(eng::RepeatForever::create(Seq({
        eng::DelayTime::create(0.2f),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, Fx(), Fy())),
        eng::DelayTime::create(2.f),
    })));
    halloween_[1]->runAction(Kit::BoxBlinkLoop());
    // Here the pause before each sway belongs to the loop.
    std::vector<eng::ActionPtr> sway{eng::DelayTime::create(2.f)};
    for (auto& a : Kit::SwayAndJump()) sway.push_back(a);
    sway.push_back(eng::DelayTime::create(2.2f));
    halloween_[1]->runAction(eng::RepeatForever::create(Seq(sway)));
    std::vector<eng::ActionPtr> hop{eng::DelayTime::create(2.f)};
    for (auto& a : Kit::SwayJumpAndHop()) hop.push_back(a);
    halloween_[2]->runAction(eng::RepeatForever::create(Seq(hop)));

    carnival_[1]->runAction(eng::RepeatForever::create(Seq({
        eng::DelayTime::create(0.2f),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, Fx(), Fy())),
        eng::DelayTime::create(2.f),
        eng::ScaleTo::create(1.f, Fx() * 0.9f, Fy() * 0.9f),
        eng::ScaleTo::create(1.f, Fx(), Fy()),
        eng::DelayTime::create(2.f),
    })));
    carnival_[1]->runAction(Kit::ClaimBlinkLoop());
}

void PlayArea_1::SpinCooldownAtOpening() {
    spinCooldown_.Attach(this, spinLabel_, spin_);
    spinCooldown_.AtOpening();
}

void PlayArea_1::AfterResume() {
    AreaScreen::AfterResume();
    spinCooldown_.AfterResume();
}

void PlayArea_1::ScheduleSpinTimeMethod() {
    spinCooldown_.Tick();
}

void PlayArea_1::FirstOpens() {
    switch (GameGlobals::SelectedPlayArea) {
        case 13:
            if (!Persist::ReadBool(Keys::FirstTimeSpinOpen)) {
                Persist::WriteBool(Keys::FirstTimeSpinOpen, true);
                SetSpinVisible(true);
                AreaLinks::OpenSpin(this);
            }
            break;
        case 14:
            if (!Persist::ReadBool(Keys::FirstTimeHalloweenOpen)) {
                Persist::WriteBool(Keys::FirstTimeHalloweenOpen, true);
                SetHalloweenVisible(true);
                AreaLinks::OpenHalloween(this);
            }
            break;
        case 18:
            if (!Persist::ReadBool(Keys::FirstTimeCarnivalOpen)) {
                Persist::WriteBool(Keys::FirstTimeCarnivalOpen, true);
                AreaLinks::OpenSequence(this);
            }
            break;
        default:
            break;
    }
}

void PlayArea_1::EventVisibility() {
    const int level = GameGlobals::SelectedPlayArea;
    if (Persist::ReadBool(Keys::FirstTimeSpinOpen)) SetSpinVisible(true);
    if (Persist::ReadBool(Keys::FirstTimeHalloweenOpen)) SetHalloweenVisible(true);
    if (Persist::ReadBool(Keys::FirstTimeCarnivalOpen)) SetCarnivalVisible(true);
    if (level >= 13) {
        SetSpinVisible(true);
        if (level >= 14) {
            SetHalloweenVisible(true);
            if (level >= 18) SetCarnivalVisible(true);
        }
    }
    // The box ladder is used up for the day.
    if (Persist::ReadInt(Keys::SelectedHalloween) >= 5)
        for (eng::Sprite* s : halloween_) s->setVisible(false);
}

void PlayArea_1::SetSpinVisible(bool on) {
    Kit::ShowStack(spin_, spinLabel_, on);
}

void PlayArea_1::SetHalloweenVisible(bool on) {
    Kit::ShowStack(halloween_, halloweenLabel_, on);
}

void PlayArea_1::SetCarnivalVisible(bool on) {
    Kit::ShowStack(carnival_, carnivalLabel_, on);
}

void PlayArea_1::EventButtonsIn() {
    MoveEventButtons(0, 0);
}

void PlayArea_1::EventButtonsOut() {
    MoveEventButtons(300, -300);
}

void PlayArea_1::MoveEventButtons(float dx, float dxCarnival) {
    SlideTo(spin_[0], At(1080, 603, dx, -88));
    SlideTo(spin_[5], At(1080, 603, dx, -128));
    for (int k = 2; k <= 5; ++k) SlideTo(spin_[static_cast<size_t>(k - 1)], At(1080, 603, dx, -76));
    SlideTo(halloween_[0], At(1080, 603, dx, -218));
    // The swaying pieces slide by the bar's move from where they rest, so their sway goes
    // with them.
    const eng::Vec2 by = At(1080, 603, dx, -218) - At(1080, 603, eventDx_, -218);
    for (eng::Sprite* s : {halloween_[1], halloween_[2]})
        s->runAction(eng::EaseBackOut::create(eng::MoveBy::create(0.5f, by)));
    eventDx_ = dx;
    SlideTo(halloween_[3], At(1080, 603, dx, -258));
    SlideTo(carnival_[0], At(58, 603, dxCarnival, -443));
    SlideTo(carnival_[1],
            At(58, 603, dxCarnival, -443 - carnival_[1]->getContentSize().height / 2));
    SlideTo(carnival_[2], At(58, 603, dxCarnival, -483));
}

// Group H2 of the hit chain: the event buttons, then play (which ends the chain).
bool PlayArea_1::EventButtonsTouch(eng::Vec2 s) {
    eng::Sprite* spinTop = spin_[0];
    if (spinTop->isVisible() && spinTop->getOpacity() == 255 && Hit(spinTop, s)) {
        for (int k = 2; k <= 5; ++k) {
            eng::Sprite* part = spin_[static_cast<size_t>(k - 1)];
            part->runAction(
                Kit::PressTo(part, {Fx() * 0.17f, Fy() * 0.17f}, {Fx() * 0.27f, Fy() * 0.27f}));
        }
        // The plate on top of the button carries the press and its action.
        AreaPress({spin_[5]}, 0.9f, 1.0f, [this] {
            Touch_Enable();
            AreaLinks::OpenSpin(this);
        });
    } else if (halloween_[0]->isVisible() && Hit(halloween_[0], s)) {
        AreaPress(std::vector<eng::Node*>(halloween_.begin(), halloween_.end()), 0.9f, 1.0f,
                  [this] {
                      Touch_Enable();
                      AreaLinks::OpenHalloween(this);
                  });
    } else if (carnival_[0]->isVisible() && Hit(carnival_[0], s)) {
        AreaPress(std::vector<eng::Node*>(carnival_.begin(), carnival_.end()), 0.9f, 1.0f, [this] {
            Touch_Enable();
            AreaLinks::OpenSequence(this);
        });
    } else if (Hit(playBtn_, s)) {
        PlayButtonTouch();
        return true;
    }
    return false;
}

// --- the water of item 2 ------------------------------------------------------------------------

void PlayArea_1::BuildDecorations() {
    size_t k = 0;
    for (const WaterDirt& d : Area1WaterDirt()) {
        eng::Sprite* s = eng::Sprite::create(Numbered("PA1_Dirty_Water_Obj_", d.picture));
        s->setPosition(d.pos);
        room_->addChild(s, 0);
        s->runAction(eng::RepeatForever::create(Seq({
            eng::DelayTime::create(1.f + R()),
            eng::JumpBy::create(1.f + R(), {0, 0}, 2.f + 1.5f * R(), 1),
        })));
        if (d.drift == 1) {
            s->runAction(eng::RepeatForever::create(Seq({
                eng::MoveBy::create(5.f + 2.f * R(), {-100, 0}),
                eng::MoveBy::create(5.f + 3.f * R(), {100, 0}),
                eng::DelayTime::create(2.f + 2.f * R()),
            })));
        } else if (d.drift == 2) {
            s->runAction(eng::RepeatForever::create(Seq({
                eng::MoveBy::create(10.f + R(), {-150, 0}),
                eng::MoveBy::create(10.f + 2.f * R(), {150, 0}),
                eng::DelayTime::create(2.f + 2.f * R()),
            })));
        }
        dirt_[k++] = s;
    }
    k = 0;
    for (const WaterFish& f : Area1Fish()) {
        eng::Sprite* s = eng::Sprite::create(Numbered("PA1_Fish_No_", f.picture));
        s->setVisible(false);
        s->setPosition(f.start);
        room_->addChild(s, 0);
        s->runAction(eng::RepeatForever::create(eng::JumpBy::create(1.f, {0, 0}, 3.f, 1)));
        std::vector<eng::ActionPtr> swim;
        if (f.wait > 0) swim.push_back(eng::DelayTime::create(f.wait));
        swim.push_back(eng::FlipX::create(f.flipFirst));
        swim.push_back(eng::Place::create(f.start));
        swim.push_back(eng::MoveTo::create(f.turnTime, f.turn));
        swim.push_back(eng::FlipX::create(!f.flipFirst));
        swim.push_back(eng::MoveTo::create(f.backTime, f.back));
        s->runAction(eng::RepeatForever::create(Seq(swim)));
        fish_[k++] = s;
    }
    for (eng::Vec2 at : {FitPos(800, 300), FitPos(450, 300)}) {
        eng::ParticleSystem* bubbles = eng::ParticleSystem::create("bubble.plist");
        bubbles->setPosition(at);
        room_->addChild(bubbles, 0);
    }
}

void PlayArea_1::ChangeTextureExtras(int item) {
    if (item != 2 || !Persist::ReadBool(Persist::Key(area().doneKey, 2))) return;
    // The water turns clean.
    for (eng::Sprite* s : fish_)
        if (s) s->setVisible(true);
    for (eng::Sprite* s : dirt_)
        if (s) s->setVisible(false);
}

// --- the purchase of the floor
// ------------------------------------------------------------------------

void PlayArea_1::PurchaseItemMethod(int item) {
    if (item == 1) {
        // The floor: no design chooser. The hub comes back half a second later.
        ItemNodes& it = items_[1];
        longPressItem_ = 1;
        selectedVariant_ = 1;
        it.newPic->setVisible(true);
        it.oldPic->runAction(eng::FadeTo::create(0.f, 0));
        // The tutorial's instruction praises the new floor, with its continue sign.
        if (instruction_ && continueSign_) {
            instruction_->setScale(Fx(), 0);
            instruction_->setPicture(kBoughtInstruction);
            continueSign_->setVisible(true);
            continueSign_->setScale(0);
            instruction_->runAction(StandUpAfter(1.5f));
            continueSign_->runAction(StandUpAfter(1.5f));
        }
        scheduleOnce(
            [this](float) {
                HidePanelObject();
                ShowFlatIcon();
            },
            0.5f, "FirstItemDone");
        HoldInputFor(0.5f, kTouchEnableKey);
        return;
    }
    AreaScreen::PurchaseItemMethod(item);
}

// --- the new day's pointer and the tutorial -----------------------------------------------------

void PlayArea_1::DailyBonusPointer() {
    dailyBonusHint_ = true;
    if (bonusDim_) bonusDim_->setVisible(true);
    if (bonusHand_) bonusHand_->setVisible(true);
}

void PlayArea_1::OpeningTutorial() {
    FirstRunTutorial();                                                    // 22
    Screen::OpenPopup<Banner_Hide>(this, 100);                             // 23
    if (Persist::ReadInt(Keys::PAFirstTimeOpen) == 1) ZoomTutorialStep();  // 24
    if (GameGlobals::SelectedPlayArea == kDesignArrowLevel &&
        GameGlobals::Total_Coin >= kDesignArrowCoins)
        DesignArrowStep();  // 25
}

// The hints' share of a touch's start: while the second hint is up a touch only closes it, the
// first touch after the zoom step brings the hub back a second later, and while the first-run
// tutorial runs only the touch's end counts.
bool PlayArea_1::TutorialTouchBegan() {
    if (Persist::ReadBool(Keys::FirstTimeLSIndication2)) return true;
    if (Persist::ReadInt(Keys::PAFirstTimeOpen) == 2) {
        tutorialDim_->setOpacity(0);
        zoomHand_->setOpacity(0);
        Persist::WriteInt(Keys::PAFirstTimeOpen, 3);
        scheduleOnce([this](float) { PanelIn(); }, 1.0f, "PanelIn");
        return true;
    }
    return tutorialRunning_;
}

// The touch that closes the second hint does nothing else.
bool PlayArea_1::HintTouchEnded() {
    if (!Persist::ReadBool(Keys::FirstTimeLSIndication2)) return false;
    HideTutorialNodes();
    Persist::WriteBool(Keys::FirstTimeLSIndication2, false);
    return true;
}

// --- the first-run tutorial ---------------------------------------------------------------------

void PlayArea_1::Hop(eng::Sprite* arrow) {
    arrow->runAction(eng::RepeatForever::create(eng::JumpBy::create(0.5f, {0, 0}, 20.f, 1)));
}

void PlayArea_1::BuildTutorialNodes() {
    eng::Node* holder = variant_.holder;  // at the screen centre: its origin is the centre
    const eng::Vec2 roomCentre{room_->getContentSize().width / 2,
                               room_->getContentSize().height / 2};

    tutorialDim_ = eng::Sprite::create(kTutorialDimPicture);
    tutorialDim_->setOpacity(kDimOpacity);
    holder->addChild(tutorialDim_, 0);
    CoverVisibleArea(tutorialDim_, Cover::Stretch);

    roomDim_ = eng::Sprite::create(kRoomDimPicture);
    roomDim_->setPosition(roomCentre);
    roomDim_->setOpacity(kDimOpacity);
    roomDim_->setVisible(false);
    room_->addChild(roomDim_, 0);

    zoomHand_ = eng::Sprite::create(Numbered(kZoomHandStem, 1));
    zoomHand_->setOpacity(0);
    holder->addChild(zoomHand_, 0);
    eng::Animation pinch;
    for (int k = 1; k <= 4; ++k) pinch.frames.push_back(Numbered(kZoomHandStem, k));
    pinch.delayPerFrame = 0.2f;
    zoomHand_->runAction(eng::RepeatForever::create(eng::Animate::create(pinch)));

    itemArrow_ = eng::Sprite::create(kArrowPicture);
    itemArrow_->setAnchorPoint({0.5f, 0.f});
    itemArrow_->setPosition(items_[kTutorialItem].marker->getPosition() + eng::Vec2{0, 70});
    room_->addChild(itemArrow_, 11);
    Hop(itemArrow_);

    instruction_ = eng::Sprite::create(kFirstInstruction);
    instruction_->setAnchorPoint({0.5f, 0.f});
    instruction_->setPosition(0, -270);
    instruction_->setScale(Fx(), 0);  // flat until it stands up
    holder->addChild(instruction_, 0);

    // The sign stands at (50, -290) from the holder but over the hub's buttons: its picture
    // shows the button raised clear of the design button, which must never cut it off.
    continueSign_ = eng::Sprite::create(kContinuePicture);
    continueSign_->setPosition(holder->getPosition() +
                               eng::Vec2{50 * holder->getScaleX(), -290 * holder->getScaleY()});
    continueSign_->setScale(0);
    addChild(continueSign_, 11);

    designArrow_ = eng::Sprite::create(kArrowPicture);
    designArrow_->setAnchorPoint({0.5f, 0.f});
    designArrow_->setPosition(Kit::FarAway());
    addChild(designArrow_, 11);

    tutorialStep_ = 0;
}

void PlayArea_1::HideTutorialNodes() {
    for (eng::Sprite* s : {tutorialDim_, itemArrow_, instruction_, continueSign_}) s->setOpacity(0);
}

void PlayArea_1::FirstRunTutorial() {
    BuildTutorialNodes();
    tutorialRunning_ = false;
    bool done = Persist::ReadBool(Keys::FirstTimeLSIndication);
    if (!done && Persist::ReadBool(Persist::Key(area().doneKey, kTutorialItem))) {
        // The floor is bought, so its marker never shows again: a tutorial waiting for it would
        // hold every touch of the area. The purchase stores the tutorial's end with it; a store
        // that has only the floor (written before that, or edited) counts as a finished one.
        eng::logf(eng::LogLevel::Warning,
                  "PlayArea_1: item %d is bought but \"%s\" is false; the first-run tutorial "
                  "counts as done",
                  kTutorialItem, Keys::FirstTimeLSIndication);
        Persist::WriteBool(Keys::FirstTimeLSIndication, true);
        done = true;
    }
    if (done) {
        HideTutorialNodes();
        return;
    }
    // The lesson waits for the floor's marker, which shows only while the flat counter stands at
    // the floor's flat. The floor's own key says it isn't bought, so its flat isn't done: a
    // counter ahead of it (an edited store) would hide the marker and hold every touch of the
    // area. The count starts again from the floor's flat; items bought since keep their keys.
    int floorFlat = -1;
    for (int k = 0; k < area().flatCount() && floorFlat < 0; ++k)
        for (int i : area().flats[static_cast<size_t>(k)].items)
            if (i == kTutorialItem) floorFlat = k;
    const int counter = Persist::ReadInt(area().flatCounterKey);
    if (floorFlat >= 0 && counter > floorFlat) {
        eng::logf(eng::LogLevel::Warning,
                  "PlayArea_1: stored \"%s\" %d is ahead of item %d, which is not bought; "
                  "counting the flats again from %d",
                  area().flatCounterKey, counter, kTutorialItem, floorFlat);
        Persist::WriteInt(area().flatCounterKey, floorFlat);
    }
    tutorialRunning_ = true;
    ShowFlatIcon();
    GameGlobals::isPanelOpen = true;  // the room stays still
    itemArrow_->setVisible(false);
    instruction_->runAction(StandUpAfter(1.5f));
    continueSign_->runAction(StandUpAfter(2.0f));
    tutorialDim_->setOpacity(1);
    // Only the tutorial's own pointers: the secondary hub buttons wait.
    for (eng::Sprite* s : theme_) s->setOpacity(0);
    for (eng::Sprite* s : challenge_) s->setOpacity(0);
    stageLabel_->setScale(0);
    for (eng::Sprite* s : bonus_) s->setOpacity(0);
}

void PlayArea_1::ZoomTutorialStep() {
    tutorialDim_->setOpacity(kDimOpacity);
    zoomHand_->setOpacity(255);
    Persist::WriteInt(Keys::PAFirstTimeOpen, 2);
    scheduleOnce([this](float) { PanelOut(); }, 1.0f, "PanelOut");
}

void PlayArea_1::DesignArrowStep() {
    designArrow_->setPosition(DesignButtonHubPlace() + eng::Vec2{0, 50});
    Hop(designArrow_);
}

void PlayArea_1::FlattenInstruction(const char* picture) {
    instruction_->setScale(Fx(), 0);
    instruction_->setPicture(picture);
    instruction_->runAction(StandUpAfter(0.5f));
}

// The tutorial takes every touch's end while it runs; only the touch its step waits for moves
// it on.
bool PlayArea_1::TutorialTouchEnded(eng::Vec2 roomPoint) {
    if (!tutorialRunning_) return false;
    ItemNodes& floor = items_[kTutorialItem];
    switch (tutorialStep_) {
        case 0:  // any touch: the arrow points at the floor's marker
            continueSign_->setVisible(false);
            itemArrow_->setVisible(true);
            tutorialDim_->setOpacity(0);
            tutorialStep_ = 1;
            HoldInputFor(1.0f, kTouchEnableKey);
            FlattenInstruction(kMarkerInstruction);
            continueSign_->setScale(0);
            continueSign_->runAction(StandUpAfter(1.0f));
            roomDim_->setVisible(true);
            break;
        case 1:  // the floor's marker: its price panel
            if (!floor.marker->isVisible() || !Hit(floor.marker, roomPoint)) break;
            tutorialStep_ = 2;
            HoldInputFor(1.0f, kTouchEnableKey);
            PlayTap();
            PanelOut();
            GameGlobals::isPanelOpen = true;
            floor.marker->setVisible(false);
            room_->reorderChild(floor.price.panel, floor.price.panel->getLocalZOrder());
            floor.price.panel->setVisible(true);
            floor.price.price->setString(std::to_string(floor.oldPic->getTag()));
            FlattenInstruction(kPriceInstruction);
            break;
        case 2: {  // the floor's price panel: the purchase
            if (!floor.price.panel->isVisible() || !Hit(floor.price.panel, roomPoint)) break;
            tutorialStep_ = 3;
            itemArrow_->setVisible(false);
            roomDim_->setVisible(false);
            PlayTap();
            GameGlobals::isPanelOpen = true;
            PanelOut();
            floor.marker->setVisible(false);
            if (GameGlobals::Total_Coin < floor.oldPic->getTag()) {
                AreaLinks::OpenNotEnoughCoins(this);
                break;
            }
            const eng::Vec2 screenPoint = convertToNodeSpace(room_->convertToWorldSpace(roomPoint));
            PayForItem(kTutorialItem, screenPoint, Keys::FirstTimeLSIndication);
            break;
        }
        case 3:  // any touch: on to the play button
            continueSign_->setVisible(false);
            FlattenInstruction(kPlayInstruction);
            tutorialStep_ = 4;
            designArrow_->setPosition(PlayButtonHubPlace() + eng::Vec2{0, 50});
            Hop(designArrow_);
            Persist::WriteBool(Keys::FirstTimeLSIndication, true);
            tutorialRunning_ = false;
            break;
        default:
            tutorialRunning_ = false;
            break;
    }
    return true;
}

// Play moves the tutorial's pointers out of the way.
void PlayArea_1::HideTutorialPointers() {
    for (eng::Sprite* s : {itemArrow_, instruction_}) {
        if (!s) continue;
        s->stopAllActions();  // a hop would bring it back
        s->setPosition(Kit::FarAway());
    }
}

void PlayArea_1::HideDesignArrow() {
    if (!designArrow_) return;
    designArrow_->stopAllActions();
    designArrow_->setOpacity(0);
    designArrow_->setVisible(false);
    designArrow_->setPosition(Kit::FarAway());
}
