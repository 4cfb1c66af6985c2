/*
 * Shows one picture and, through a one-shot timer set in build(), swaps the splash for the title
 * scene after 2 s.
 */
#include "game/frame/Splace_Screen.h"

#include "engine/run/Director.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/MainScreen.h"

namespace {
ScreenStyle splashStyle() {
    ScreenStyle s = ScreenStyle::Full();
    s.multiTouchOff = false;
    s.gating = InputGating::TouchesOffOnly;
    return s;
}
}  // namespace

Splace_Screen::Splace_Screen() : Screen(splashStyle()) {}

bool Splace_Screen::build() {
    eng::Sprite* picture = AddSprite(this, kPicture, FitPos(568, 320));
    CoverVisibleArea(picture, Cover::Fill);
    scheduleOnce([this](float) { Goto_MainScreen(); }, 2.0f, "Goto_MainScreen");
    return true;
}

void Splace_Screen::Goto_MainScreen() {
    // createScene() runs first, so the splash has its leave hook called before the title is built.
    eng::Director::instance().replaceScene(MainScreen::createScene());
}
