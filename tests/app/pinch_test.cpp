// The desktop window's pinch (the mouse wheel, or a drag with Ctrl held) on the areas' pan and
// zoom layer: the wheel zooms the room in and out about the pointer, a Ctrl-drag zooms it about
// the window's middle, and the fingers it makes all leave the layer.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Scene.h"
#include "engine/sdl/InputMapper.h"
#include "engine/testing/Driver.h"
#include "game/areas/Scroll_Scale.h"
#include "game/frame/GameGlobals.h"

namespace {

class DesktopPinchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetModState(KMOD_NONE);
        GameGlobals::reset();
        GameGlobals::isPlayAreaPnlOpen = true;  // an area in its design layout
        eng::Scene* scene = eng::Scene::create();
        layer_ = Scroll_Scale::create();
        layer_->SetPanBoundsRect({-568, -320, 1136, 640});
        layer_->setScale(1.0f);
        scene->addChild(layer_);
        d_.run(scene);
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        GameGlobals::reset();
    }

    void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        map_.handle(e);
    }
    void Wheel(int notches, uint32_t atMs) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.timestamp = atMs;
        map_.handle(e);
        d_.step();
    }
    void Button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        map_.handle(e);
        d_.step();
    }

    eng::testing::Driver d_;
    eng::sdl::InputMapper map_;
    Scroll_Scale* layer_ = nullptr;
};

TEST_F(DesktopPinchTest, TheWheelZoomsInToTheMostAndOutToTheLeast) {
    Motion(700, 300);
    Wheel(1, 100);
    EXPECT_NEAR(layer_->getScale(), 1.1f, 1e-4f);
    EXPECT_FLOAT_EQ(GameGlobals::_scaleCommon, layer_->getScale());
    Wheel(3, 150);
    EXPECT_FLOAT_EQ(layer_->getScale(), 1.2f);
    map_.update(150 + eng::sdl::InputMapper::kWheelEndMs);
    d_.step();
    EXPECT_EQ(layer_->heldCount(), 0u);

    Wheel(-5, 1000);
    EXPECT_FLOAT_EQ(layer_->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(GameGlobals::_scaleCommon, 1.0f);
    EXPECT_EQ(layer_->getPosition(), eng::Vec2(568, 320)) << "zoom 1 pins the room";
    map_.update(1000 + eng::sdl::InputMapper::kWheelEndMs);
    d_.step();
    EXPECT_EQ(layer_->heldCount(), 0u);
}

TEST_F(DesktopPinchTest, ACtrlDragZoomsAboutTheMiddleAndAPlainDragThenPans) {
    SDL_SetModState(KMOD_LCTRL);
    Button(true, 468, 320);  // the mirrored finger lands at 668
    Motion(448, 320);        // 200 apart to 240
    d_.step();
    EXPECT_FLOAT_EQ(layer_->getScale(), 1.2f);
    EXPECT_NEAR(layer_->getPositionX(), 568, 0.5f) << "about the middle";
    Button(false, 448, 320);
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(layer_->heldCount(), 0u);

    d_.advance(1.0);  // any drift comes to rest
    const float x = layer_->getPositionX();
    Button(true, 500, 300);
    Motion(540, 300);
    d_.step();
    EXPECT_NEAR(layer_->getPositionX(), x + 40, 0.01f);
    EXPECT_FLOAT_EQ(layer_->getScale(), 1.2f);
    Button(false, 540, 300);
}

}  // namespace
