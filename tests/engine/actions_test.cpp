// Actions and easings: end states, timing of composites, tags.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "engine/testing/Driver.h"

using namespace eng;
using eng::testing::Driver;

namespace {

// The scene is already running when the node joins it, so an action given to the node is timed
// from the driver's next frames. The tests share this one sprite and move time on by hand through
// the driver.
struct Actions : ::testing::Test {
    Driver driver;
    Scene* scene = nullptr;
    Sprite* node = nullptr;
    void SetUp() override {
        scene = Scene::create();
        driver.run(scene);
        node = Sprite::create("engine_test_button.png");
        scene->addChild(node);
    }
};

// Runs each row on the same sprite: put it back to a known state, start the action, let more than
// its whole length pass, then check the end state and that the action has removed itself.
TEST_F(Actions, EachActionReachesItsEndState) {
    struct Case {
        const char* name;
        std::function<ActionPtr()> make;
        std::function<void(Sprite*)> check;
    };
    std::vector<Case> cases = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.5f, {100, 50});
         },
         [](Sprite* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 50)); }},
        {"MoveBy twice",
         [] {
             // Each pass starts where the last one ended: (10, -5) twice gives (20, -10).
             return Repeat::create(MoveBy::create(0.25f, {10, -5}), 2);
         },
         [](Sprite* n) { EXPECT_EQ(n->getPosition(), Vec2(20, -10)); }},
        {"JumpTo lands",
         [] {
             return JumpTo::create(0.5f, {40, 0}, 30.f, 2);
         },
         [](Sprite* n) {
             EXPECT_NEAR(n->getPositionY(), 0.f, 1e-4);
             EXPECT_FLOAT_EQ(n->getPositionX(), 40.f);
         }},
        {"ScaleTo axes", [] { return ScaleTo::create(0.3f, 2.f, 0.5f); },
         [](Sprite* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 2.f);
             EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
         }},
        {"ScaleBy", [] { return ScaleBy::create(0.3f, 3.f); },
         [](Sprite* n) { EXPECT_FLOAT_EQ(n->getScale(), 3.f); }},
        {"RotateBy", [] { return RotateBy::create(0.3f, 450.f); },
         [](Sprite* n) { EXPECT_FLOAT_EQ(n->getRotation(), 450.f); }},
        {"RotateTo the short way",
         [] {
             // The zero-length turn puts the node at 350 first. From there 10 is 20 degrees
             // forward or 340 back, so the angle may end as 370 or 10; the check folds it into one
             // turn and accepts either.
             return Sequence::create({RotateBy::create(0, 350.f), RotateTo::create(0.3f, 10.f)});
         },
         [](Sprite* n) { EXPECT_NEAR(std::fmod(n->getRotation() + 360.f, 360.f), 10.f, 1e-3); }},
        {"TurnY", [] { return TurnY::create(0.4f, 0.f, 90.f); },
         [](Sprite* n) { EXPECT_FLOAT_EQ(n->getRotationY(), 90.f); }},
        {"FadeOut", [] { return FadeOut::create(0.2f); },
         [](Sprite* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo 254", [] { return FadeTo::create(0.2f, 254); },
         [](Sprite* n) { EXPECT_EQ(n->getOpacity(), 254); }},
        {"TintTo", [] { return TintTo::create(0.2f, 10, 20, 30); },
         [](Sprite* n) {
             EXPECT_EQ(n->getColor(), (Color3B{10, 20, 30}));
         }},
        {"Hide", [] { return Hide::create(); }, [](Sprite* n) { EXPECT_FALSE(n->isVisible()); }},
        {"FlipX", [] { return FlipX::create(true); },
         [](Sprite* n) { EXPECT_TRUE(n->isFlippedX()); }},
        {"Place",
         [] {
             return Place::create({3, 4});
         },
         [](Sprite* n) { EXPECT_EQ(n->getPosition(), Vec2(3, 4)); }},
        {"Animate",
         [] {
             // Two pictures at 0.1 s each: the last one stays when the animation is over, and the
             // sprite does not go back to its first picture.
             return Animate::create(
                 Animation{{"engine_test_button.png", "engine_test_frame.png"}, 0.1f});
         },
         [](Sprite* n) { EXPECT_EQ(n->getPicture(), "engine_test_frame.png"); }},
        {"eased move ends exactly",
         [] {
             // The back curve runs past its target on the way, so exact equality here shows that
             // the last step lands on the target itself and not on an overshot value.
             return EaseBackOut::create(MoveTo::create(0.5f, {7, 9}));
         },
         [](Sprite* n) { EXPECT_EQ(n->getPosition(), Vec2(7, 9)); }},
        {"bounce ends exactly", [] { return EaseBounceOut::create(ScaleTo::create(0.5f, 0.f)); },
         [](Sprite* n) { EXPECT_FLOAT_EQ(n->getScale(), 0.f); }},
        {"rate ease ends exactly",
         [] {
             return EaseInOut::create(MoveBy::create(0.5f, {5, 0}), 3.f);
         },
         [](Sprite* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 5.f); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows build on these defaults: ScaleBy expects 3 from a scale of 1, and FadeTo 254
        // follows a FadeOut that left the opacity at 0. Tint, flip, picture and Y turn are not
        // reset, because no later row reads them. A new row that does must reset them here.
        node->stopAllActions();
        node->setPosition(0, 0);
        node->setScale(1.f);
        node->setRotation(0);
        node->setOpacity(255);
        node->setVisible(true);
        node->runAction(c.make());
        // The longest action in the table lasts 0.5 s, so a row added with 1 s or more needs a
        // longer advance.
        driver.advance(1.0);
        c.check(node);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndBackOvershoots) {
    std::vector<std::pair<const char*, std::function<float(float)>>> curves = {
        {"backIn", ease::backIn},
        {"backOut", ease::backOut},
        {"backInOut", ease::backInOut},
        {"bounceOut", ease::bounceOut},
        {"sineIn", ease::sineIn},
        {"sineOut", ease::sineOut},
        {"in2", [](float t) { return ease::in(t, 2.f); }},
        {"out2", [](float t) { return ease::out(t, 2.f); }},
        {"inOut2", [](float t) { return ease::inOut(t, 2.f); }},
    };
    for (auto& [name, f] : curves) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(f(0.f), 0.f, 1e-5);
        EXPECT_NEAR(f(1.f), 1.f, 1e-5);
    }
    // A back curve leaves the 0 to 1 range in between: backOut goes above 1 before it settles, and
    // backIn dips below 0 before it sets off. Code that uses these curves must cope with such
    // values.
    EXPECT_GT(ease::backOut(0.7f), 1.f);
    EXPECT_LT(ease::backIn(0.2f), 0.f);
}

TEST_F(Actions, MoveIsHalfWayAtHalfTime) {
    // Started between frames: the next frame's time counts.
    node->runAction(MoveTo::create(1.f, {120, 0}));
    // Half of the 1 s move over 120 units is 60.
    driver.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3);
}

// A piece that sways or hops (relative moves) while its bar slides it by a relative move goes
// with the bar: the moves add up, and each lands exactly where they add up to.
TEST_F(Actions, RelativeMovesStack) {
    node->setPosition(0, 0);
    node->runAction(JumpBy::create(1.0f, {0, 0}, 10.f, 1));
    driver.advance(0.1);
    node->runAction(EaseBackOut::create(MoveBy::create(0.5f, {300, 0})));
    // The hop is now 0.6 s into its 1 s and the slide has ended. On a parabola 10 high that puts y
    // near 4 * 10 * 0.6 * 0.4 = 9.6, well above the 5 checked below.
    driver.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 300.f, 0.01f);
    EXPECT_GT(node->getPositionY(), 5.f);  // still hopping
    driver.advance(0.5);
    EXPECT_EQ(node->getPosition(), Vec2(300, 0));

    node->setPosition(0, 0);
    // One sway takes 1 s and adds up to nothing, so after whole sways any offset left over must
    // come from the slides.
    node->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5f, {5, 2}), MoveBy::create(0.5f, {-5, -2})})));
    driver.advance(0.25);
    node->runAction(MoveBy::create(0.5f, {300, 0}));
    driver.advance(0.25);
    // The first slide is half done, at 150 of 300, so for 0.25 s both run at once. A move that
    // wrote positions counted from its own start would wipe out the other's share; adding steps
    // brings the sum back to 0.
    node->runAction(MoveBy::create(0.5f, {-300, 0}));  // slid back before the first slide ended
    driver.advance(1.5);                               // two whole sways from its start
    EXPECT_NEAR(node->getPositionX(), 0.f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), 0.f, 0.01f);
}

TEST_F(Actions, SpawnRunsTogetherAndEndsWithTheLongest) {
    int done = 0;
    // The callback follows the whole spawn, so it waits for the 0.5 s fade and not for the 0.2 s
    // move.
    node->runAction(
        Sequence::create({Spawn::create({MoveTo::create(0.2f, {10, 0}), FadeOut::create(0.5f)}),
                          CallFunc::create([&] { ++done; })}));
    driver.step();
    driver.advance(0.3);
    // A little over 0.3 s has passed: the move is finished, the fade is not, and the callback must
    // not have run. The next 0.25 s takes the total past 0.5 s.
    EXPECT_EQ(node->getPositionX(), 10.f);
    EXPECT_EQ(done, 0);
    driver.advance(0.25);
    EXPECT_EQ(done, 1);
}

TEST_F(Actions, StopByTagLeavesTheOthers) {
    auto a = MoveBy::create(1.f, {100, 0});
    a->setTag(7);
    node->runAction(a);
    node->runAction(FadeOut::create(1.f));
    EXPECT_NE(node->getActionByTag(7), nullptr);
    // Stopped before a frame has passed, so the move leaves x at 0, while the untagged fade runs
    // to its end.
    node->stopActionByTag(7);
    driver.advance(1.1);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(Actions, ProgressToAnimatesTheBar) {
    ProgressBar* bar = ProgressBar::create("engine_test_button.png");
    scene->addChild(bar);
    bar->setPercentage(20);
    bar->runAction(ProgressTo::create(0.5f, 80.f));
    driver.advance(0.6);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80.f);
    // The bar stands at 80 here, but this action brings its own start value, 100, and runs down to
    // 0. ProgressTo above went on from the bar's current 20.
    bar->runAction(ProgressFromTo::create(0.5f, 100.f, 0.f));
    driver.advance(0.6);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
}

TEST_F(Actions, ActionsOfANodeOutsideTheRunningSceneWait) {
    Node* loose = Node::create();
    // No parent holds the node yet, so the test keeps it alive over the frames below, and lets go
    // once the scene has taken it.
    loose->retain();
    loose->runAction(MoveTo::create(0.1f, {5, 5}));
    driver.advance(0.5);
    // Half a second is five times the action's length, yet the node has not moved: time outside
    // the running scene does not count. The action is kept, and plays after addChild.
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    scene->addChild(loose);
    loose->release();
    driver.advance(0.5);
    EXPECT_EQ(loose->getPosition(), Vec2(5, 5));
}

TEST_F(Actions, UnknownPictureGivesAPlaceholderAndIsRecorded) {
    Sprite* s = Sprite::create("no_such_picture_anywhere.png");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaceholder());
    EXPECT_GT(s->getContentSize().width, 0.f);
    // The whole list is compared, so the name must be recorded once and the picture loaded in
    // SetUp must not be in it.
    EXPECT_EQ(driver.missingAssets(), (std::vector<std::string>{"no_such_picture_anywhere.png"}));
}

}  // namespace
