// The screen skeleton: input gating of a newly opened popup, the press animation, the dim
// backdrop and the close variants, driven by taps and the back key.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "frame_test_support.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Screen.h"

namespace {

using frame_test::FrameTest;

// A full screen with one button at (200, 200).
class Base_Screen : public Screen {
  public:
    TILECOVE_SCREEN(Base_Screen)
    int presses = 0;

  protected:
    bool build() override {
        AddButton(this, "frame_test_button.png", FitPos(200, 200), [this] { ++presses; });
        return true;
    }
};

enum class CloseKind { Panel, PopOut, Swell };

// A popup: a panel with a button below its centre and a close button at its top right.
class Test_Popup : public Screen {
  public:
    TILECOVE_SCREEN(Test_Popup)
    Test_Popup() : Screen(ScreenStyle::Popup()) {}
    int presses = 0;
    CloseKind closeKind = CloseKind::Panel;
    eng::MenuItemImage* button = nullptr;

  protected:
    bool build() override {
        AddSprite(content(), "frame_test_panel.png", {0, 0});
        button = AddButton(content(), "frame_test_button.png", {0, -100}, [this] { ++presses; });
        AddItem(content(), "frame_test_button.png", {200, 150}, [this](eng::MenuItem* b) {
            switch (closeKind) {
                case CloseKind::Panel:
                    PanelClose();
                    break;
                case CloseKind::PopOut:
                    PopOutClose(b);
                    break;
                case CloseKind::Swell:
                    SwellClose(b);
                    break;
            }
        });
        return true;
    }
};

const eng::Vec2 kPopupButton{568, 220};
const eng::Vec2 kCloseButton{768, 470};
const eng::Vec2 kBaseButton{200, 200};

class SkeletonTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        GameApplication::FitScreen({1136, 640});
        d().run(Base_Screen::createScene());
        base = d().findOf<Base_Screen>();
        ASSERT_NE(base, nullptr);
        d().advance(2.5);
    }
    Test_Popup* open() {
        th->clearCalls();
        popup = Screen::OpenPopup<Test_Popup>(base);
        return popup;
    }
    int taps() const { return eng::Audio::instance().playCount(kTapSound); }
    Base_Screen* base = nullptr;
    Test_Popup* popup = nullptr;
};

TEST_F(SkeletonTest, BaseScreenButtonWorksWithoutAPopup) {
    d().tap(kBaseButton);
    d().advance(0.25);
    EXPECT_EQ(base->presses, 1);
    EXPECT_EQ(taps(), 1);
    const eng::Audio::Call& play = eng::Audio::instance().calls().back();
    EXPECT_EQ(play.name, kTapSound);
    EXPECT_FALSE(play.loop);
    EXPECT_FLOAT_EQ(play.pitch, 1.f);
    EXPECT_FLOAT_EQ(play.value, 1.f);
    // Input is back on after the action's step.
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
    EXPECT_TRUE(base->isKeyboardEnabled());
}

TEST_F(SkeletonTest, TapsInTheFirstSecondAreLost) {
    open();
    EXPECT_EQ(th->count("MultitouchDisable"), 1);
    d().advance(0.5);
    d().tap(kPopupButton);
    d().advance(0.5);
    EXPECT_EQ(popup->presses, 0);
    EXPECT_EQ(taps(), 0);
    // At 1.1 s the button takes the tap (and the lost one was not queued).
    d().advance(0.1 - 1.0 / 60);
    d().tap(kPopupButton);
    d().advance(0.25);
    EXPECT_EQ(popup->presses, 1);
    EXPECT_EQ(taps(), 1);
}

TEST_F(SkeletonTest, BackKeyTimeline) {
    open();
    d().advance(0.5);
    d().back();  // input is off: nothing
    EXPECT_FALSE(popup->isKeyboardEnabled());
    d().advance(0.55);
    EXPECT_TRUE(popup->isKeyboardEnabled());  // Touch_Enable at 1.0 s
    d().advance(0.45);
    d().back();  // 1.5 s: only the key input goes off
    EXPECT_FALSE(popup->isKeyboardEnabled());
    EXPECT_EQ(d().findOf<Test_Popup>(), popup);
    EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
    d().advance(0.5);  // 2.0 s: KeyBackOn
    EXPECT_TRUE(popup->isKeyboardEnabled());
}

TEST_F(SkeletonTest, SecondTapDuringAPressIsIgnored) {
    open();
    d().advance(1.5);
    d().tap(kPopupButton);
    d().advance(0.05);
    d().tap(kPopupButton);  // inside the 0.2 s press: input is off
    d().advance(0.25);
    d().tap(kPopupButton);
    d().advance(0.5);
    EXPECT_EQ(popup->presses, 2);
    EXPECT_EQ(taps(), 2);
    // The button is back at its full size after its presses.
    EXPECT_FLOAT_EQ(popup->button->getScale(), 1.f);
}

TEST_F(SkeletonTest, BackdropSwallowsTouchesOutsideThePanel) {
    open();
    d().advance(1.5);
    d().tap(kBaseButton);  // on the dim backdrop, over the base screen's button
    d().advance(0.5);
    EXPECT_EQ(base->presses, 0);
    EXPECT_EQ(popup->presses, 0);
    EXPECT_EQ(taps(), 0);
    ASSERT_NE(popup->backdrop(), nullptr);
    EXPECT_EQ(popup->backdrop()->getOpacity(), 200);
}

TEST_F(SkeletonTest, CloseVariantsEndInTheCloseStep) {
    struct Case {
        CloseKind kind;
        double seconds;
        int closeSounds;
    };
    for (Case c : {Case{CloseKind::Panel, 0.5, 0}, Case{CloseKind::PopOut, 0.2, 0},
                   Case{CloseKind::Swell, 0.4, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        th->clearCalls();
        eng::Audio::instance().clearCalls();
        open()->closeKind = c.kind;
        d().advance(1.5);
        d().tap(kCloseButton);
        EXPECT_EQ(taps(), 1);
        EXPECT_FALSE(eng::Director::instance().getEventDispatcher().isEnabled());
        d().advance(c.seconds - 3.0 / 60);
        EXPECT_EQ(d().findOf<Test_Popup>(), popup);
        d().advance(3.0 / 60 + 2.0 / 60);
        EXPECT_EQ(d().findOf<Test_Popup>(), nullptr);
        EXPECT_EQ(eng::Audio::instance().playCount(kPopupCloseSound), c.closeSounds);
        EXPECT_EQ(th->count("MultitouchEnable"), 1);
        EXPECT_TRUE(eng::Director::instance().getEventDispatcher().isEnabled());
        // The screen below works again at once.
        d().tap(kBaseButton);
        d().advance(0.25);
        EXPECT_EQ(base->presses, 1);
        base->presses = 0;
    }
}

TEST_F(SkeletonTest, TouchPointAndInputLock) {
    d().tap({700, 500});
    EXPECT_EQ(base->touchPoint(), (eng::Vec2{700, 500}));

    auto& dispatcher = eng::Director::instance().getEventDispatcher();
    base->HoldInput("Animation");
    dispatcher.setEnabled(true);  // someone switches input on during the animation
    d().step();
    EXPECT_FALSE(dispatcher.isEnabled());
    d().tap(kBaseButton);
    d().advance(0.3);
    EXPECT_EQ(base->presses, 0);
    base->ReleaseInput("Animation");
    base->Touch_Enable();
    d().tap(kBaseButton);
    d().advance(0.3);
    EXPECT_EQ(base->presses, 1);
    EXPECT_TRUE(d().missingAssets().empty());
}

TEST_F(SkeletonTest, AReEnablePendingWhenTheLockBeginsLetsNoFrameThrough) {
    auto& dispatcher = eng::Director::instance().getEventDispatcher();
    // A press's re-enable is due at 1.0 s; the lock starts before it and lasts 2.0 s.
    base->scheduleOnce([this](float) { base->Touch_Enable(); }, 1.0f, kTouchEnableKey);
    base->HoldInput("Animation");
    for (int frame = 0; frame < 120; ++frame) {
        d().step();
        ASSERT_FALSE(dispatcher.isEnabled()) << "frame " << frame;
    }
    base->ReleaseInput("Animation");
    base->Touch_Enable();
    EXPECT_TRUE(dispatcher.isEnabled());
}

// Holds across screens: a popup's hold keeps the base screen's own re-enable from letting a
// tap through; holds add up; a timed hold ends with input on; a screen's holds go with it.
TEST_F(SkeletonTest, InputHolds) {
    auto& dispatcher = eng::Director::instance().getEventDispatcher();
    auto pressAfter = [&](double seconds) {
        d().tap(kBaseButton);
        d().advance(seconds);
        const int n = base->presses;
        base->presses = 0;
        return n;
    };

    // Two holds: releasing one keeps input off; each re-enable in between is dropped.
    base->HoldInput("A");
    base->HoldInputFor(0.5f, "B", false);
    base->scheduleOnce([this](float) { base->Touch_Enable(); }, 0.2f, "Pending");
    EXPECT_EQ(pressAfter(0.6), 0);
    EXPECT_FALSE(dispatcher.isEnabled()) << "a hold's end without enable leaves input off";
    base->Touch_Enable();
    EXPECT_FALSE(dispatcher.isEnabled()) << "hold A still lasts";
    base->ReleaseInput("A");
    base->Touch_Enable();
    EXPECT_EQ(pressAfter(0.3), 1);

    // A timed hold ends with input on, unless another screen holds input by then.
    base->HoldInputFor(0.5f, "Timed");
    EXPECT_EQ(pressAfter(0.3), 0);
    d().advance(0.3);
    EXPECT_TRUE(dispatcher.isEnabled());
    EXPECT_EQ(pressAfter(0.3), 1);

    Test_Popup* p = open();
    d().advance(1.1);
    p->HoldInput("PopupAnimation");
    base->HoldInputFor(0.2f, "Short");
    d().advance(0.3);
    EXPECT_FALSE(dispatcher.isEnabled()) << "the popup's hold outlasts the base's";

    // The popup goes: its hold goes with it.
    p->removeFromParent();
    d().step();
    base->Touch_Enable();
    EXPECT_TRUE(dispatcher.isEnabled());
    EXPECT_EQ(dispatcher.holdCount(), 0);
    EXPECT_EQ(pressAfter(0.3), 1);
}

}  // namespace
