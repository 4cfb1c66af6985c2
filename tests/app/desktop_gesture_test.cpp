// The desktop's stand-ins for a pinch (a wheel notch, a Ctrl-drag, a Ctrl-click, the wheel turned
// while the button holds a finger down) over the things a tap would act on: the area's home
// button, a marker and a price panel in the design layout, and a booster of the level screen.
// Each does nothing but zoom: no screen is left, no panel opens, nothing is bought or spent.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "engine/run/Director.h"
#include "engine/sdl/InputMapper.h"
#include "game/board/Tile_PlayArea.h"
#include "tests/game/areas/areas_test_support.h"
#include "tests/game/board/board_test_support.h"

namespace {

using eng::Vec2;
using eng::sdl::InputMapper;

class DesktopGestureTest : public areas_test::AreaTest {
  public:
    void SetUp() override {
        AreaTest::SetUp();
        SDL_SetModState(KMOD_NONE);
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        AreaTest::TearDown();
    }

    // Window pixels of a design point.
    static SDL_Point Pixel(Vec2 design) {
        const Vec2 w = eng::Director::instance().designToWindow(design);
        return {static_cast<int>(w.x), static_cast<int>(w.y)};
    }
    void Motion(Vec2 at) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = Pixel(at).x;
        e.motion.y = Pixel(at).y;
        map.handle(e);
        d().step();
    }
    void Button(bool down, Vec2 at) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = Pixel(at).x;
        e.button.y = Pixel(at).y;
        map.handle(e);
        d().step();
    }
    void Wheel(int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.timestamp = clockMs;
        map.handle(e);
        d().step();
    }
    // The wheel has been still long enough for its pinch to end.
    void WheelRests() {
        clockMs += InputMapper::kWheelEndMs;
        map.update(clockMs);
        d().step();
    }

    InputMapper map;
    uint32_t clockMs = 1000;
};

struct Gesture {
    const char* name;
    std::function<void(DesktopGestureTest&, Vec2)> run;
};

const Gesture kGestures[] = {
    {"wheel notch",
     [](DesktopGestureTest& t, Vec2 p) {
         t.Motion(p + Vec2{80, 0});  // the pinch's fingers land either side of the pointer
         t.Wheel(1);
         t.WheelRests();
     }},
    {"two wheel notches on it",
     [](DesktopGestureTest& t, Vec2 p) {
         t.Motion(p);
         t.Wheel(1);
         t.Wheel(1);
         t.WheelRests();
     }},
    {"Ctrl-drag",
     [](DesktopGestureTest& t, Vec2 p) {
         SDL_SetModState(KMOD_LCTRL);
         t.Button(true, p);
         t.Motion(p + Vec2{-30, 0});
         t.Button(false, p + Vec2{-30, 0});
         SDL_SetModState(KMOD_NONE);
     }},
    {"Ctrl-click",
     [](DesktopGestureTest& t, Vec2 p) {
         SDL_SetModState(KMOD_LCTRL);
         t.Button(true, p);
         t.Button(false, p);
         SDL_SetModState(KMOD_NONE);
     }},
    {"Ctrl-click mirrored onto it",
     [](DesktopGestureTest& t, Vec2 p) {
         // The mirrored finger lifts on the target (the window's middle is (568, 320)).
         const Vec2 mirror = Vec2{1136, 640} - p;
         SDL_SetModState(KMOD_LCTRL);
         t.Button(true, mirror);
         t.Button(false, mirror);
         SDL_SetModState(KMOD_NONE);
     }},
    {"a real finger pinched by the wheel",
     [](DesktopGestureTest& t, Vec2 p) {
         t.Button(true, p);
         t.Wheel(2);
         t.WheelRests();
         t.Button(false, p);
     }},
};

// The hub's home button: the area stays.
TEST_F(DesktopGestureTest, OverTheHomeButtonNothingButZoom) {
    for (const Gesture& g : kGestures) {
        SCOPED_TRACE(g.name);
        Start({});
        PlayArea_1* area = OpenArea(2.1);
        g.run(*this, eng::testing::Driver::centreOf(area->homeButton()));
        d().advance(1.0);
        EXPECT_EQ(driver->sceneName(), "PlayArea_1");
        EXPECT_FALSE(GameGlobals::isPanelOpen);
    }
}

// A marker and a price panel of the design layout: no panel opens, nothing is bought.
TEST_F(DesktopGestureTest, OverAMarkerOrAPricePanelNothingButZoom) {
    for (bool panel : {false, true}) {
        for (const Gesture& g : kGestures) {
            SCOPED_TRACE(std::string(g.name) +
                         (panel ? " over the price panel" : " over the marker"));
            Start({});
            Persist::WriteInt(Keys::Total_Coin, 5000);
            Inventory::reloadAll();
            PlayArea_1* area = OpenArea(2.1);
            EnterDesign();
            d().advance(1.0);
            const ItemNodes& item = area->itemNodes(1);
            ASSERT_TRUE(item.marker->isVisible());
            if (panel) {
                Tap(item.marker);
                d().advance(0.5);
                ASSERT_TRUE(item.price.panel->isVisible());
            }
            const eng::Node* target = panel ? static_cast<eng::Node*>(item.price.panel)
                                            : static_cast<eng::Node*>(item.marker);
            g.run(*this, eng::testing::Driver::centreOf(target));
            d().advance(2.5);
            EXPECT_EQ(Int(Keys::Total_Coin), 5000) << "bought";
            EXPECT_FALSE(Bool(ItemDone(1)));
            EXPECT_EQ(item.price.panel->isVisible(), panel) << "the price panel";
            EXPECT_EQ(driver->sceneName(), "PlayArea_1");
        }
    }
}

// A booster of the level screen, where the host asks for single touches (the desktop then makes
// no second finger): the booster is not used.
TEST_F(DesktopGestureTest, OverABoosterNothingHappens) {
    for (const Gesture& g : kGestures) {
        SCOPED_TRACE(g.name);
        Start({});
        board_test::MarkAidsShown();
        Inventory::store(Inventory::TotalShuffle, 2);
        GameGlobals::SelectedPlayArea = 20;
        d().run(Tile_PlayArea::createScene());
        Tile_PlayArea* board = d().findOf<Tile_PlayArea>();
        ASSERT_NE(board, nullptr);
        d().advance(board->entranceDelay() + 1.25);
        map.setMultitouchEnabled(false);
        const Vec2 at =
            board->boardNode()->convertToWorldSpace(board->shuffleButton()->getPosition());
        g.run(*this, at);
        d().advance(1.5);
        map.setMultitouchEnabled(true);
        EXPECT_EQ(Int(Keys::TotalShuffle), 2) << "the shuffle was used";
        EXPECT_EQ(driver->sceneName(), "Tile_PlayArea");
    }
}

}  // namespace
