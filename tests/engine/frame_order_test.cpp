// The frame contract: input, per-frame updates, timers, actions, deferred release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Layer.h"
#include "engine/run/Director.h"
#include "engine/testing/Driver.h"

using namespace eng;
using eng::testing::Driver;

namespace {

// Writes one log entry for each frame in which its update runs. The log pointer is borrowed and
// update follows it without a null check, so it has to be set before scheduleUpdate is called.
struct Recorder : Layer {
    static Recorder* create() { return makeNode<Recorder>(); }
    std::vector<std::string>* log = nullptr;
    void update(float) override { log->push_back("update"); }
};

// Each test gets a fresh fixture with its own driver, running scene and empty log. The callbacks
// built below write into this log through the fixture, so the expected vectors give the order in
// which things ran.
struct FrameOrder : ::testing::Test {
    Driver driver;
    Scene* scene = nullptr;
    Recorder* layer = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        scene = Scene::create();
        layer = Recorder::create();
        layer->log = &log;
        scene->addChild(layer);
        driver.run(scene);
    }
    // The label is captured by value, so it stays valid after the temporary string passed by the
    // caller is gone. The elapsed time given to the callback is ignored.
    std::function<void(float)> note(const std::string& what) {
        return [this, what](float) { log.push_back(what); };
    }
};

TEST_F(FrameOrder, UpdateRunsBeforeTimersAndTimersBeforeActions) {
    layer->scheduleUpdate();
    // A delay of zero makes the timer due in the very next frame, the same frame in which the
    // instant action below runs, so a single step can show the order of all three phases.
    layer->scheduleOnce(note("timer"), 0.f, "t");
    layer->runAction(CallFunc::create([this] { log.push_back("action"); }));
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"update", "timer", "action"}));
}

TEST_F(FrameOrder, EqualTimeTimersFireFirstScheduledFirst) {
    // "a" and "b" are both due at 1.0 s; "a" was scheduled first. "c" is due a frame earlier.
    layer->scheduleOnce(note("a"), 1.0f, "a");
    // The clock stands at 0.5 s now, so "b" falls due at 0.5 + 0.5 = 1.0 s, level with "a", and
    // "c" at about 0.983 s. Although "c" is scheduled last, it has to fire first: due time
    // decides, and scheduling order only breaks ties.
    driver.advance(0.5);
    layer->scheduleOnce(note("b"), 0.5f, "b");
    layer->scheduleOnce(note("c"), 0.5f - 1.f / 60.f, "c");
    driver.advance(0.4);
    EXPECT_TRUE(log.empty());
    driver.advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(FrameOrder, RescheduledPendingTimerFiresOnceAtItsNewTime) {
    layer->scheduleOnce(note("x"), 1.0f, "x");
    driver.advance(0.5);
    // Using the key "x" again replaces the pending timer. The due time moves from 1.0 s to 0.5 +
    // 1.0 = 1.5 s, so the log is still empty at 1.4 s and holds one entry at 1.6 s.
    layer->scheduleOnce(note("x"), 1.0f, "x");
    driver.advance(0.9);
    EXPECT_TRUE(log.empty());
    driver.advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"x"}));
    // Two more seconds would bring out a leftover copy of the first timer or a repeat of the
    // second.
    driver.advance(2.0);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(FrameOrder, BigStepRunsEveryCallbackOfASequenceOnceInOrder) {
    auto n = Node::create();
    layer->addChild(n);
    n->runAction(Sequence::create(
        {MoveBy::create(0.2f, {10, 0}), CallFunc::create([&] { log.push_back("1"); }),
         DelayTime::create(0.3f), CallFunc::create([&] { log.push_back("2"); }),
         MoveBy::create(0.1f, {5, 0}), CallFunc::create([&] { log.push_back("3"); })}));
    // The empty step lets the sequence go through one frame without time passing. The 5 s step
    // then covers its whole length of 0.2 + 0.3 + 0.1 = 0.6 s at once, and the two moves must
    // still add up to 10 + 5 = 15.
    driver.step(0.f);
    driver.step(5.f);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FLOAT_EQ(n->getPositionX(), 15.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameOrder, ZeroLengthActionsFinishInTheirStep) {
    auto n = Node::create();
    layer->addChild(n);
    n->runAction(Sequence::create(
        {MoveTo::create(0.f, {7, 7}), CallFunc::create([&] { log.push_back("done"); })}));
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_EQ(n->getPosition(), Vec2(7, 7));
}

TEST_F(FrameOrder, RepeatWithTheForeverCountNeverEnds) {
    auto n = Node::create();
    layer->addChild(n);
    int laps = 0;
    n->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++laps; })}),
        kRepeatForever));
    driver.advance(100.0);
    // 100 s at 0.1 s a lap gives about 1000 laps; the lower bound leaves room for ten lost to
    // frame rounding.
    EXPECT_GE(laps, 990);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

}  // namespace

namespace {

TEST_F(FrameOrder, TimersAndDelaysSetFromCallbacksKeepTheirTime) {
    // A one-second timer set from an action callback at 0.5 s fires at 1.5 s, and a long
    // delay ends in the frame its time says (not one late from rounding).
    layer->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] {
                                           layer->scheduleOnce(note("timer"), 1.0f, "t");
                                       })}));
    Node* n = Node::create();
    layer->addChild(n);
    n->runAction(Sequence::create(
        {DelayTime::create(7.5f), CallFunc::create([this] { log.push_back("delay"); })}));
    // Stops one frame short of 1.5 s, so the next step is the exact frame in which the timer is
    // due. The same is done for the delay: 1.5 + 6.0 = 7.5 s, less one frame, then a single step.
    driver.advance(1.5 - 1.0 / 60);
    EXPECT_TRUE(log.empty());
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"timer"}));
    driver.advance(6.0 - 1.0 / 60);
    EXPECT_EQ(log.size(), 1u);
    driver.step();
    EXPECT_EQ(log.back(), "delay");
}

}  // namespace

namespace {

TEST_F(FrameOrder, TheNotificationNodeRunsOverEveryScene) {
    Node* notice = Node::create();
    Node* label = Node::create();
    notice->addChild(label);
    // The notice is handed to the director and not added to a scene, which is why its timer and
    // its label's actions can go on through the scene change below.
    Director::instance().setNotificationNode(notice);
    label->runAction(Sequence::create({DelayTime::create(3.0f), RemoveSelf::create()}));
    notice->scheduleOnce(note("notice timer"), 2.0f, "t");
    driver.advance(1.0);
    // A scene change does not stop it.
    driver.run(Scene::create());
    // The clock is now near 2.5 s: past the 2 s timer, but short of the 3 s delay, so the label is
    // still a child. The next 0.6 s carries it past 3 s and RemoveSelf takes it out.
    driver.advance(1.5);
    EXPECT_EQ(log, (std::vector<std::string>{"notice timer"}));
    EXPECT_EQ(notice->getChildrenCount(), 1u);
    driver.advance(0.6);
    EXPECT_EQ(notice->getChildrenCount(), 0u) << "its actions ran to their end";
    EXPECT_EQ(Director::instance().getNotificationNode(), notice);
    // A reset drops it.
    Director::instance().reset();
    EXPECT_EQ(Director::instance().getNotificationNode(), nullptr);
}

}  // namespace
