/*
 * Counts won levels and, when the pacing rule says so, puts a looping picture pause between the
 * win and the area. LeaveWonLevel picks the way out. If it picks the pause, build starts the
 * animation and arms a one-shot timer, whose ReplaceScreen ends in the same AreaReturn::Home call
 * as the direct way.
 */
#include "game/frame/AdBreak.h"

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/run/Director.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/ReturnToArea.h"

namespace {

constexpr const char* kReplaceKey = "ReplaceScreen";

ScreenStyle AdBreakStyle() {
    ScreenStyle s = ScreenStyle::Full();
    s.multiTouchOff = false;  // the ad break leaves the host's touch mode as it is
    return s;
}

}  // namespace

AdBreak::AdBreak() : Screen(AdBreakStyle()) {}

bool AdBreak::build() {
    OpenPopup<Banner_Hide>(this, kNoticeDepth);

    eng::Sprite* black = AddSprite(this, kBackdropPicture, FitPos(568, 320));
    CoverVisibleArea(black, Cover::Stretch);

    // Moved and ended touches are stored in this node's space.
    eng::Node* space = eng::Node::create();
    space->setPosition(FitPos(568, 320));
    addChild(space);
    setContent(space);

    eng::Sprite* anim = AddSprite(this, "Ad_Break_Ani_1.png", FitPos(568, 320));
    anim->setName("Ad_Break_Ani");
    eng::Animation frames;
    for (int i = 1; i <= 4; ++i)
        frames.frames.push_back("Ad_Break_Ani_" + std::to_string(i) + ".png");
    frames.delayPerFrame = kFrameSeconds;
    // One round lasts 4 x 0.3 = 1.2 s, so the 2.5 s pause shows two rounds and just begins a
    // third.
    anim->runAction(eng::RepeatForever::create(eng::Animate::create(frames)));

    scheduleOnce([this](float) { ReplaceScreen(); }, kSeconds, kReplaceKey);
    return true;
}

void AdBreak::ReplaceScreen() {
    AreaReturn::Home(AreaTransition::None);
}

bool AdBreak::LeaveWonLevel() {
    ++GameGlobals::AdsCNT;
    // Wins below level 6 count too: a new count of 4 is due with next level 6, but goes straight
    // home with 5.
    if (IsDue(GameGlobals::AdsCNT, GameGlobals::SelectedPlayArea)) {
        eng::Director::instance().replaceScene(AdBreak::createScene());
        return true;
    }
    AreaReturn::Home(AreaTransition::None);
    return false;
}
