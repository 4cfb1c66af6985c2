// The shared motions: each is relative to the node's own scale when it is made, so a button
// drawn at twice its size, or at a fitted scale, presses and wobbles around that size and ends
// exactly where it began; the swell ends at nothing.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "frame_test_support.h"
#include "game/frame/PopupKit.h"

namespace {

class PopupKitTest : public frame_test::FrameTest {};

TEST_F(PopupKitTest, MotionsFollowTheNodesOwnScale) {
    struct Case {
        const char* name;
        float sx, sy;
        float seconds;
        // the scale half way through the first step, and where it ends
        float midX, midY, endX, endY;
    };
    const Case cases[] = {
        {"pulse at 1", 1, 1, 0.2f, 0.95f, 0.95f, 1, 1},
        {"pulse at 2 x 0.5", 2, 0.5f, 0.2f, 1.9f, 0.475f, 2, 0.5f},
        {"wobble at 2 x 0.5", 2, 0.5f, 0.3f, 1.9f, 0.5f, 2, 0.5f},
        {"swell at 2 x 0.5", 2, 0.5f, 0.4f, 2.2f, 0.55f, 0, 0},
    };
    eng::Scene* scene = eng::Scene::create();
    d().run(scene);
    for (const Case& c : cases) {
        eng::Sprite* node = eng::Sprite::create("frame_test_button.png");
        scene->addChild(node);
        node->setScale(c.sx, c.sy);
        const std::string name = c.name;
        if (name.rfind("pulse", 0) == 0)
            node->runAction(Kit::Pulse(node));
        else if (name.rfind("wobble", 0) == 0)
            node->runAction(Kit::Wobble(node));
        else
            node->runAction(Kit::SwellOut(node, 1.2f, 0.2f, 0.2f));
        // Half of the first step (0.1 s; the swell's first step is 0.2 s).
        d().advance(name.rfind("swell", 0) == 0 ? 0.1 : 0.05);
        EXPECT_NEAR(node->getScaleX(), c.midX, 0.02f) << c.name;
        EXPECT_NEAR(node->getScaleY(), c.midY, 0.02f) << c.name;
        d().advance(c.seconds);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.endX) << c.name;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.endY) << c.name;
        node->removeFromParent();
    }
}

}  // namespace
