// The pan and zoom layer that holds an area's room, through the driver's touches: one-finger drags
// and two-finger pinches against the bounds and the zoom range, coasting after the finger lifts,
// the gates (panel, level, hub layout), and fingers the layer never saw lift.
#include <cmath>
#include <string>
#include <vector>

#include "areas_test_support.h"
#include "engine/core/Scene.h"
#include "engine/run/Director.h"
#include "game/areas/Scroll_Scale.h"

namespace {

using eng::Vec2;

// The layer as the areas set it up, alone in a scene: bounds of the 1136 x 640 frame, zoom 1.
class PanLayerTest : public game_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameGlobals::isPlayAreaPnlOpen = true;  // the design layout
        Fresh(1.0f);
    }

    Scroll_Scale* Fresh(float zoom) {
        eng::Scene* scene = eng::Scene::create();
        layer_ = Scroll_Scale::create();
        layer_->SetPanBoundsRect({-568, -320, 1136, 640});
        layer_->setScale(1.0f);  // the opening's zoom: the middle of the frame
        layer_->setScale(zoom);
        GameGlobals::_scaleCommon = zoom;
        scene->addChild(layer_);
        d().run(scene);
        return layer_;
    }

    struct Event {
        enum Kind { Down, Move, Up } kind;
        int id;
        Vec2 at;
    };
    void Play(const std::vector<Event>& events) {
        for (const Event& e : events) {
            if (e.kind == Event::Down) d().touchDown(e.at, e.id);
            if (e.kind == Event::Move) d().touchMove(e.at, e.id);
            if (e.kind == Event::Up) d().touchUp(e.at, e.id);
        }
    }
    // A finger down at `from`, then `steps` moves to `to` (still down).
    static std::vector<Event> Drag(Vec2 from, Vec2 to, int steps, int id = 0) {
        std::vector<Event> out{{Event::Down, id, from}};
        for (int i = 1; i <= steps; ++i)
            out.push_back({Event::Move, id, from + (to - from) * (float(i) / float(steps))});
        return out;
    }
    // Finger 0 stays at `still`; finger 1 goes from `from` to `to` in `steps` moves.
    static std::vector<Event> Spread(Vec2 still, Vec2 from, Vec2 to, int steps) {
        std::vector<Event> out{{Event::Down, 0, still}};
        for (const Event& e : Drag(from, to, steps, 1)) out.push_back(e);
        return out;
    }

    Scroll_Scale* layer_ = nullptr;
};

// Zoom 1 pins the layer at the middle of the frame; at 1.2 it may go from 454.4 to 681.6 across
// and from 256 to 384 up.
TEST_F(PanLayerTest, DragsAndPinchesKeepToTheBoundsAndTheZoomRange) {
    struct Case {
        const char* name;
        float zoom;
        std::vector<Event> gesture;
        Vec2 position;
        float scale;
    };
    const Case cases[] = {
        {"a drag at zoom 1 leaves the room in place",
         1.0f,
         Drag({300, 300}, {500, 400}, 10),
         {568, 320},
         1.0f},
        {"a drag at 1.2 follows the finger",
         1.2f,
         Drag({300, 300}, {350, 340}, 5),
         {618, 360},
         1.2f},
        {"a drag past the right and lower bounds stops at them",
         1.2f,
         Drag({300, 300}, {700, 100}, 10),
         {681.6f, 256},
         1.2f},
        {"a drag past the left and upper bounds stops at them",
         1.2f,
         Drag({600, 200}, {200, 500}, 10),
         {454.4f, 384},
         1.2f},
        // 200 apart to 220: zoom 1.1 about the fingers' middle (578, 320), which moved by 10.
        {"a spread zooms about the fingers' middle and follows it",
         1.0f,
         Spread({468, 320}, {668, 320}, {688, 320}, 1),
         {568 - 10 / 1.1f * 0.1f + 10, 320},
         1.1f},
        // 200 apart to 300 would be 1.5: 1.1, then 1.2 with the middle 10 on, then 10 more per
        // step at 1.2.
        {"a spread that would reach 1.5 stops at 1.2",
         1.0f,
         Spread({468, 320}, {668, 320}, {768, 320}, 5),
         {568 - 10 / 1.1f * 0.1f + 10 - (588 - (578 - 10 / 1.1f * 0.1f)) / 1.2f * 0.1f + 40, 320},
         1.2f},
        {"a pinch that would reach 0.72 stops at 1.0, pinned in the middle",
         1.2f,
         Spread({468, 320}, {668, 320}, {588, 320}, 4),
         {568, 320},
         1.0f},
        {"two fingers on one spot keep the zoom",
         1.2f,
         {{Event::Down, 0, {500, 300}}, {Event::Down, 1, {500, 300}}, {Event::Move, 1, {500, 300}}},
         {568, 320},
         1.2f},
        {"a finger leaving the other's spot gives no zoom",
         1.0f,
         {{Event::Down, 0, {500, 300}}, {Event::Down, 1, {500, 300}}, {Event::Move, 1, {540, 300}}},
         {568, 320},
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scroll_Scale* layer = Fresh(c.zoom);
        Play(c.gesture);
        ASSERT_TRUE(std::isfinite(layer->getScale()));
        EXPECT_NEAR(layer->getPosition().x, c.position.x, 0.05f);
        EXPECT_NEAR(layer->getPosition().y, c.position.y, 0.05f);
        EXPECT_FLOAT_EQ(layer->getScale(), c.scale);
        EXPECT_FLOAT_EQ(GameGlobals::_scaleCommon, c.scale);
        d().touchUp({0, 0}, 0);
        d().touchUp({0, 0}, 1);
        EXPECT_EQ(layer->heldCount(), 0u);
    }
}

TEST_F(PanLayerTest, AStraightDragCoastsOnAfterTheLiftAndComesToRestInsideTheBounds) {
    Scroll_Scale* layer = Fresh(1.2f);
    Play(Drag({300, 300}, {340, 300}, 4));
    // Each step is within 30 degrees of the one before: the drift is the last step alone.
    EXPECT_FLOAT_EQ(layer->driftDirection().x, 10.f / 1136.f);
    EXPECT_FLOAT_EQ(layer->driftDirection().y, 0.f);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 608);
    d().touchUp({340, 300});
    float x = layer->getPositionX();
    EXPECT_GT(x, 608);
    double speed = layer->driftSpeed();
    int moving = 0;
    for (int frame = 0; frame < 300 && layer->driftSpeed() > 0; ++frame) {
        d().step();
        if (layer->driftSpeed() == 0) break;
        // At 60 frames a second each frame keeps 0.99 (1 - 0.025 * 0.99) of the speed.
        EXPECT_NEAR(layer->driftSpeed(), speed * 0.9654975, 1e-9);
        EXPECT_GT(layer->getPositionX(), x);
        speed = layer->driftSpeed();
        x = layer->getPositionX();
        ++moving;
    }
    EXPECT_EQ(layer->driftSpeed(), 0.0);
    EXPECT_GT(moving, 20);
    d().advance(1.0);
    EXPECT_FLOAT_EQ(layer->getPositionX(), x) << "at rest";
    EXPECT_LE(x, 681.6f);
    EXPECT_FLOAT_EQ(layer->getPositionY(), 320);
}

TEST_F(PanLayerTest, ASlowDriftStopsBelowTheLeastSpeed) {
    // One move of dx: the drift speed is 4 dx / 1136, and the held frame keeps 40 x 0.95 x dt
    // of it; the lift frame then starts coasting from `atLift`.
    const double kept = 40.0 * 0.95 * double(eng::testing::Driver::kFrame);
    struct Case {
        double atLift;
        int movingFrames;  // the lift frame and those after it
    };
    for (const Case& c : {Case{0.0039, 0}, Case{0.005, 7}}) {
        SCOPED_TRACE(c.atLift);
        Scroll_Scale* layer = Fresh(1.2f);
        const float dx = float(c.atLift * 1136.0 / (4.0 * kept));
        Play(Drag({300, 300}, {300 + dx, 300}, 1));
        EXPECT_NEAR(layer->driftSpeed(), c.atLift, 1e-6);
        float x = layer->getPositionX();
        int moving = 0;
        d().touchUp({300 + dx, 300});
        for (int frame = 0; frame < 30; ++frame) {
            if (layer->getPositionX() != x) ++moving;
            x = layer->getPositionX();
            d().step();
        }
        EXPECT_EQ(moving, c.movingFrames);
        EXPECT_EQ(layer->driftSpeed(), 0.0);
    }
}

TEST_F(PanLayerTest, ALongFrameNeitherMovesNorSlowsTheDrift) {
    Scroll_Scale* layer = Fresh(1.2f);
    Play(Drag({300, 300}, {340, 300}, 4));
    d().touchUp({340, 300});
    const float x = layer->getPositionX();
    const double speed = layer->driftSpeed();
    d().step(0.02f);
    EXPECT_FLOAT_EQ(layer->getPositionX(), x);
    EXPECT_EQ(layer->driftSpeed(), speed);
    d().step();
    EXPECT_GT(layer->getPositionX(), x);
}

TEST_F(PanLayerTest, AZigZagAddsItsStepsUpAndAStraightDragDoesNot) {
    struct Case {
        const char* name;
        std::vector<Vec2> steps;
        Vec2 drift;  // in design units (times the content size)
    };
    const Case cases[] = {
        {"straight", {{10, 0}, {10, 0}, {10, 0}, {10, 0}}, {10, 0}},
        {"turning by 90 degrees a step", {{10, 10}, {10, -10}, {10, 10}, {10, -10}}, {40, 0}},
        {"turning by 20 degrees a step", {{10, 0}, {10, 3.64f}, {10, 0}}, {10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scroll_Scale* layer = Fresh(1.2f);
        Vec2 at{500, 300};
        d().touchDown(at);
        for (Vec2 s : c.steps) {
            at = at + s;
            d().touchMove(at);
        }
        EXPECT_NEAR(layer->driftDirection().x * 1136.f, c.drift.x, 1e-3f);
        EXPECT_NEAR(layer->driftDirection().y * 640.f, c.drift.y, 1e-3f);
        d().touchUp(at);
    }
}

TEST_F(PanLayerTest, NothingMovesUnderAPanelALevelOrInTheHubLayout) {
    struct Case {
        const char* name;
        bool panel, level, design;
    };
    const Case cases[] = {
        {"a panel is open", true, false, true},
        {"a level is open", false, true, true},
        {"the hub layout", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameGlobals::isPanelOpen = c.panel;
        GameGlobals::isPlayAreaOpen = c.level;
        GameGlobals::isPlayAreaPnlOpen = c.design;
        Scroll_Scale* layer = Fresh(1.2f);
        Play(Drag({300, 300}, {350, 340}, 5));
        d().touchUp({350, 340});
        Play(Spread({468, 320}, {668, 320}, {568, 320}, 4));
        d().touchUp({568, 320}, 1);
        d().touchUp({468, 320}, 0);
        d().advance(0.5);
        EXPECT_EQ(layer->getPosition(), Vec2(568, 320));
        EXPECT_FLOAT_EQ(layer->getScale(), 1.2f);
        EXPECT_FLOAT_EQ(GameGlobals::_scaleCommon, 1.2f);
        EXPECT_EQ(layer->heldCount(), 0u);
    }
}

TEST_F(PanLayerTest, ADriftGoesOnCoastingWhenAPanelOpens) {
    Scroll_Scale* layer = Fresh(1.2f);
    Play(Drag({300, 300}, {340, 300}, 4));
    d().touchUp({340, 300});
    GameGlobals::isPanelOpen = true;
    const float x = layer->getPositionX();
    d().advance(0.2);
    EXPECT_GT(layer->getPositionX(), x);
}

// A finger the layer never saw lift must not stay held: the next one-finger drag would be a
// pinch against the place it left.
TEST_F(PanLayerTest, AFingerLiftedUnseenLeavesTheLayerAndTheNextDragPans) {
    eng::EventDispatcher& input = eng::Director::instance().getEventDispatcher();
    struct Case {
        const char* name;
        bool behindPanel;  // else input is off while the finger lifts
    };
    for (const Case& c :
         {Case{"lifted under a panel", true}, Case{"lifted with input off", false}}) {
        SCOPED_TRACE(c.name);
        Scroll_Scale* layer = Fresh(1.2f);
        d().touchDown({700, 500}, 0);
        EXPECT_EQ(layer->heldCount(), 1u);
        if (c.behindPanel)
            GameGlobals::isPanelOpen = true;
        else
            input.setEnabled(false);
        d().touchMove({720, 480}, 0);
        d().touchUp({720, 480}, 0);
        GameGlobals::isPanelOpen = false;
        input.setEnabled(true);
        d().advance(0.1);

        Play(Drag({300, 300}, {350, 340}, 5, 1));
        EXPECT_EQ(layer->heldCount(), 1u);
        EXPECT_FLOAT_EQ(layer->getScale(), 1.2f);
        EXPECT_NEAR(layer->getPositionX(), 618, 0.01f);
        EXPECT_NEAR(layer->getPositionY(), 360, 0.01f);
        d().touchUp({350, 340}, 1);
    }
}

TEST_F(PanLayerTest, AFingerThatMovedWhileInputWasOffIsLetGo) {
    eng::EventDispatcher& input = eng::Director::instance().getEventDispatcher();
    Scroll_Scale* layer = Fresh(1.2f);
    d().touchDown({500, 300});
    input.setEnabled(false);
    d().touchMove({600, 350});  // dropped
    input.setEnabled(true);
    d().touchMove({610, 350});
    // Measured from where the layer last saw it, the finger would throw the room 110 units.
    EXPECT_EQ(layer->getPosition(), Vec2(568, 320));
    EXPECT_EQ(layer->heldCount(), 0u);
    d().touchUp({610, 350});
    Play(Drag({300, 300}, {320, 300}, 2));
    EXPECT_NEAR(layer->getPositionX(), 588, 0.01f);
    d().touchUp({320, 300});
}

}  // namespace
