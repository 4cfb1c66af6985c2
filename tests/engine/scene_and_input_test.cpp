// Removal from callbacks, scene replacement and input dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/testing/Driver.h"

using namespace eng;
using eng::testing::Driver;

namespace {

// The name is what the replacement tests compare, both on the running scene and in the driver's
// list of scenes.
Scene* namedScene(const std::string& name) {
    Scene* s = Scene::create();
    s->setName(name);
    return s;
}

// Starts every test with a scene named "first" already running. The suites below that have no
// setup of their own are aliases of this type, so a change here reaches all of them.
struct WithScene : ::testing::Test {
    Driver driver;
    Scene* scene = nullptr;
    void SetUp() override {
        scene = namedScene("first");
        driver.run(scene);
    }
};

// --- removal inside callbacks ------------------------------------------------------------

using Removal = WithScene;

TEST_F(Removal, NodeRemovingItselfFromItsOwnCallbackRunsNothingLater) {
    Node* n = Node::create();
    scene->addChild(n);
    int after = 0;
    n->runAction(
        Sequence::create({CallFunc::create([n] { n->removeFromParent(); }),
                          CallFunc::create([&] { ++after; }), MoveBy::create(1.f, {5, 5})}));
    // The timer belongs to the same node as the sequence and shares its counter, so zero at the
    // end covers both ways of running late. The 2 s advance goes well past its 0.5 s.
    n->scheduleOnce([&](float) { ++after; }, 0.5f, "later");
    driver.advance(2.0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Removal, NodeRemovingItsParentFromItsOwnCallback) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* sibling = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    parent->addChild(sibling);
    // Shared by the child's last step and by the sibling's callback at 0.2 s, so zero after a full
    // second means that neither ran once their parent had left the scene.
    int later = 0;
    child->runAction(Sequence::create({DelayTime::create(0.1f),
                                       CallFunc::create([parent] { parent->removeFromParent(); }),
                                       CallFunc::create([&] { ++later; })}));
    sibling->runAction(
        Sequence::create({DelayTime::create(0.2f), CallFunc::create([&] { ++later; })}));
    parent->runAction(RemoveSelf::create());  // a second removal in the same frame is harmless
    driver.advance(1.0);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Removal, RemovedNodesAreReleasedAfterTheFrame) {
    // Taken after the fixture has built its scene, so only nodes made in this test change the
    // difference: one parent and ten children make 11.
    size_t before = Node::liveCount();
    Node* n = Node::create();
    for (int i = 0; i < 10; ++i) n->addChild(Node::create());
    scene->addChild(n);
    driver.step();
    EXPECT_EQ(Node::liveCount(), before + 11);
    n->runAction(RemoveSelf::create());
    // The removal and the release both have to be complete when this one step returns. A reference
    // kept on any of the 11 nodes would leave the count above its starting value.
    driver.step();
    EXPECT_EQ(Node::liveCount(), before);
}

// --- scene replacement ------------------------------------------------------------------

using Replacement = WithScene;

TEST_F(Replacement, HappensAtTheStartOfTheNextFrameAndASecondRequestIsIgnored) {
    Director& d = Director::instance();
    d.replaceScene(namedScene("second"));
    d.replaceScene(namedScene("third"));  // pending: ignored
    // Asking for a scene changes nothing until a frame begins, so the old scene is still the
    // running one here.
    EXPECT_EQ(d.getRunningScene(), scene);
    driver.step();
    EXPECT_EQ(d.getRunningScene()->getName(), "second");
    EXPECT_EQ(driver.scenes(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(driver.logContains("ignored"));
}

TEST_F(Replacement, RequestsDuringAFadeAreIgnored) {
    Director& d = Director::instance();
    d.replaceScene(namedScene("second"), 0.5f);
    // This frame brings in "second" and begins the fade. The request for "third" comes right after
    // it and "fourth" 0.3 s later, both inside the 0.5 s fade; the next 0.5 s takes the clock past
    // its end.
    driver.step();
    EXPECT_TRUE(d.isFading());
    d.replaceScene(namedScene("third"));
    driver.advance(0.3);
    d.replaceScene(namedScene("fourth"));
    driver.advance(0.5);
    EXPECT_FALSE(d.isFading());
    EXPECT_EQ(driver.scenes(), (std::vector<std::string>{"first", "second"}));
    // With the fade over, requests count again, and one without a fade time needs just one step.
    d.replaceScene(namedScene("fifth"));
    driver.step();
    EXPECT_EQ(d.getRunningScene()->getName(), "fifth");
}

TEST_F(Replacement, ReplacingFromACallbackOfTheOldScene) {
    Director& d = Director::instance();
    scene->runAction(CallFunc::create([&] { d.replaceScene(namedScene("next")); }));
    // The request is made while this frame is under way, so the old scene stays to the end of it
    // and the swap falls to the following step. Code running in the callback can therefore still
    // use its own scene.
    driver.step();
    EXPECT_EQ(d.getRunningScene(), scene);
    driver.step();
    EXPECT_EQ(d.getRunningScene()->getName(), "next");
}

// --- input ------------------------------------------------------------------------------

struct Input : WithScene {
    // Adds a menu with one button at (200, 200) to the running scene. Taps at that point are meant
    // to hit the button, and the counter tells how often its callback ran.
    Menu* menu = nullptr;
    MenuItemImage* button = nullptr;
    int pressed = 0;
    void SetUp() override {
        // The base setup has to come first, because it creates the scene that the menu is added
        // to.
        WithScene::SetUp();
        menu = Menu::create();
        button = MenuItemImage::create("engine_test_button.png", [this](MenuItem*) { ++pressed; });
        button->setPosition(200, 200);
        menu->addChild(button);
        scene->addChild(menu);
    }
};

// Keeps the codes of released keys in order of arrival. It hears nothing until
// setKeyboardEnabled(true) is called on it.
struct KeyLayer : Layer {
    static KeyLayer* create() { return makeNode<KeyLayer>(); }
    std::vector<int> keys;
    void onKeyReleased(int code) override { keys.push_back(code); }
};

TEST_F(Input, MenuItemRunsOnReleaseOverTheItem) {
    driver.tap({200, 200});
    EXPECT_EQ(pressed, 1);
    // Released elsewhere: nothing.
    driver.touchDown({200, 200});
    // The item is marked as selected while the finger is down, before it is known whether the
    // press will count.
    EXPECT_TRUE(button->isSelected());
    driver.touchUp({600, 600});
    EXPECT_EQ(pressed, 1);
    // Pressed elsewhere, released over the item: nothing either.
    driver.touchDown({600, 600});
    driver.touchUp({200, 200});
    EXPECT_EQ(pressed, 1);
}

TEST_F(Input, HiddenOrVanishedItemsAreNotHit) {
    struct Case {
        const char* what;
        std::function<void()> apply;
    };
    // Joins the scene before the cases run, so that its visibility alone decides whether a menu
    // placed under it can be hit.
    Node* holder = Node::create();
    scene->addChild(holder);
    std::vector<Case> cases = {
        {"scale 0", [&] { button->setScale(0.f); }},
        {"invisible item", [&] { button->setVisible(false); }},
        {"invisible menu parent",
         [&] {
             // The extra reference keeps the menu alive between leaving one parent and joining the
             // next. It is given back once the holder has its own. The menu then stays under the
             // holder, so the case after this one runs with it there.
             menu->retain();
             menu->removeFromParent(false);
             holder->addChild(menu);
             menu->release();
             holder->setVisible(false);
         }},
        {"disabled item", [&] { button->setEnabled(false); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply();
        driver.tap({200, 200});
        EXPECT_EQ(pressed, 0);
        // Undoes every kind of change, whichever case was applied. The second tap must then hit,
        // which shows that the first one missed because of the case and not because the button was
        // out of reach.
        button->setScale(1.f);
        button->setVisible(true);
        button->setEnabled(true);
        holder->setVisible(true);
        driver.tap({200, 200});
        EXPECT_EQ(pressed, 1);
        pressed = 0;
    }
}

TEST_F(Input, MenuSwallowsTheTouchFromLayersBelow) {
    struct Below : Layer {
        static Below* create() { return makeNode<Below>(); }
        int began = 0;
        // Returning true claims the touch, but the count goes up before that, so it records each
        // touch that gets as far as this layer.
        bool onTouchBegan(Touch&) override { return ++began, true; }
    };
    Below* below = Below::create();
    // The z order of -1 puts the layer under the menu, so the menu is offered the touch first. A
    // tap on the button stops there, while one at (700, 500) misses the button and reaches the
    // layer.
    scene->addChild(below, -1);
    below->setTouchEnabled(true);
    driver.tap({200, 200});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(below->began, 0);
    driver.tap({700, 500});
    EXPECT_EQ(below->began, 1);
}

TEST_F(Input, GlobalSwitchOffDropsTapsAndKeys) {
    KeyLayer* keys = KeyLayer::create();
    scene->addChild(keys);
    keys->setKeyboardEnabled(true);
    auto& disp = Director::instance().getEventDispatcher();
    disp.setEnabled(false);
    driver.tap({200, 200});
    driver.back();
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(keys->keys.empty());
    // Input dropped while the switch was off must not be kept for later: after one more tap and
    // one more key the counts are 1, not 2.
    disp.setEnabled(true);
    driver.tap({200, 200});
    driver.back();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(keys->keys, (std::vector<int>{kKeyBack}));
    // This turns off a single layer, whereas the dispatcher's switch covers touches and keys
    // together. The count stays at 1 although the dispatcher is on.
    keys->setKeyboardEnabled(false);
    driver.back();
    EXPECT_EQ(keys->keys.size(), 1u);
}

TEST_F(Input, ADragInAScrollViewCancelsTheChildsTap) {
    // Held across the move into the scroll view, as the menu has no parent in between.
    menu->retain();
    menu->removeFromParent(false);
    ScrollView* view = ScrollView::create({1136, 640});
    // The content is wider than the view, 3000 against 1136, but just as high, so there is room to
    // scroll sideways only.
    view->setInnerContainerSize({3000, 640});
    view->getInnerContainer()->addChild(menu);
    menu->release();
    scene->addChild(view);
    // The finger goes down on the button and moves 80 units left. The view takes this as a scroll,
    // which shifts the container to a negative x and calls off the press.
    driver.drag({200, 200}, {120, 200});
    EXPECT_EQ(pressed, 0);
    EXPECT_LT(view->getInnerContainer()->getPositionX(), 0.f);
    // Brings the button back under (200, 200); after the drag it lies further left and the tap
    // would be aimed at the wrong place.
    view->jumpToPercentHorizontal(0);
    driver.tap({200, 200});
    EXPECT_EQ(pressed, 1);
}

}  // namespace

namespace {

TEST_F(Input, ATouchLiftedWhileInputIsOffDoesNotSwallowTheNextTap) {
    // The first press switches input off (as a screen does while it animates); the lift is
    // dropped, and the next tap with the same finger must still work.
    auto& disp = Director::instance().getEventDispatcher();
    button->setCallback([&](MenuItem*) { ++pressed; });
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch&) {
        disp.setEnabled(false);
        return false;
    };
    Node* top = Node::create();
    // At z order 10 this node is above the menu and hears the press first. Its listener turns
    // input off and returns false, so it doesn't claim the touch itself.
    scene->addChild(top, 10);
    top->addEventListener(listener);
    driver.tap({200, 200});
    EXPECT_EQ(pressed, 0);
    // Has to come before the second tap, or the listener would turn input off again and the button
    // could not be pressed.
    listener->enabled = false;
    disp.setEnabled(true);
    driver.tap({200, 200});
    EXPECT_EQ(pressed, 1);
}

TEST_F(Replacement, ATouchLiftedDuringAFadeEndsThere) {
    Director& d = Director::instance();
    // The finger goes down while the old scene runs and is lifted after the replacement has been
    // requested. The new scene's listener must count just the tap made after the fade; a finger
    // still taken as held would get in its way.
    driver.touchDown({10, 10});
    Scene* next = namedScene("next");
    int began = 0;
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch&) { return ++began, true; };
    Node* n = Node::create();
    next->addChild(n);
    n->addEventListener(listener);
    d.replaceScene(next, 0.5f);
    driver.touchUp({10, 10});
    driver.advance(0.6);
    driver.tap({10, 10});
    EXPECT_EQ(began, 1);
}

}  // namespace

// --- drawing order -------------------------------------------------------------------------

using DrawOrder = WithScene;

TEST_F(DrawOrder, AReorderedChildDrawsLastAmongItsZAndKeepsItsPlaceAboveLowerZ) {
    Node* low = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* high = Node::create();
    scene->addChild(low, 5);
    scene->addChild(a, 10);
    scene->addChild(b, 10);
    scene->addChild(high, 11);
    // The z order given is the one the child already has, yet the call still matters: "a" moves
    // behind "b" in the list, giving low, b, a, high, and so is drawn over it. It doesn't pass
    // "high" at 11.
    scene->reorderChild(a, 10);
    EXPECT_EQ(scene->sortedChildren(), (std::vector<Node*>{low, b, a, high}));
    // A stranger is left alone.
    Node* stranger = Node::create();
    // This node was never added to the scene, so the call must not even store the 99 on it.
    scene->reorderChild(stranger, 99);
    EXPECT_EQ(stranger->getLocalZOrder(), 0);
}
