// Timed actions: the base classes and the composites (sequence, spawn, repeat).
//
// Time flows into an action through advance(dt), which returns the part of dt the action did
// not use (0 while it runs on). A sequence hands that remainder to its next action, so one big
// step crosses every boundary it covers and each end callback runs exactly once, in order.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class Action {
  public:
    virtual ~Action() = default;

    // Binds the action to its node and records start values; called when it starts.
    virtual void startWithTarget(Node* target);
    // Moves the action on by dt seconds; returns the unused remainder once it is done.
    virtual float advance(float dt) = 0;
    virtual bool isDone() const { return done_; }
    virtual float getDuration() const { return 0.f; }
    // A fresh copy that has not started.
    virtual std::shared_ptr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    // Stopped actions never advance again (the manager drops them).
    void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  protected:
    Node* target_ = nullptr;
    bool done_ = false;
    bool stopped_ = false;
    int tag_ = -1;
};

// An action that spreads over a duration; subclasses implement update(t) with t in [0, 1].
class IntervalAction : public Action {
  public:
    explicit IntervalAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    float getDuration() const override { return duration_; }
    float getElapsed() const { return static_cast<float>(elapsed_); }
    virtual void update(float t) = 0;

  protected:
    float duration_;
    double elapsed_ = 0.0;  // double, so long actions end in the right frame
};

// An action that happens at once when it starts.
class InstantAction : public Action {
  public:
    float advance(float dt) override;
    virtual void execute() = 0;
};

class Sequence : public IntervalAction {
  public:
    static std::shared_ptr<Sequence> create(std::vector<std::shared_ptr<Action>> actions);
    static std::shared_ptr<Sequence> create(std::initializer_list<std::shared_ptr<Action>> a) {
        return create(std::vector<std::shared_ptr<Action>>(a));
    }
    explicit Sequence(std::vector<std::shared_ptr<Action>> actions);
    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    void update(float) override {}
    std::shared_ptr<Action> clone() const override;

  private:
    std::vector<std::shared_ptr<Action>> actions_;
    size_t current_ = 0;
};

class Spawn : public IntervalAction {
  public:
    static std::shared_ptr<Spawn> create(std::vector<std::shared_ptr<Action>> actions);
    static std::shared_ptr<Spawn> create(std::initializer_list<std::shared_ptr<Action>> a) {
        return create(std::vector<std::shared_ptr<Action>>(a));
    }
    explicit Spawn(std::vector<std::shared_ptr<Action>> actions);
    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    void update(float) override {}
    std::shared_ptr<Action> clone() const override;

  private:
    std::vector<std::shared_ptr<Action>> actions_;
};

// Runs the inner action `times` times; 4294967295 (kRepeatForever) means for ever.
class Repeat : public IntervalAction {
  public:
    static std::shared_ptr<Repeat> create(std::shared_ptr<Action> inner, unsigned times);
    Repeat(std::shared_ptr<Action> inner, unsigned times);
    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    void update(float) override {}
    std::shared_ptr<Action> clone() const override;
    unsigned getCompleted() const { return completed_; }

  private:
    std::shared_ptr<Action> proto_;
    std::shared_ptr<Action> inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

class RepeatForever : public Repeat {
  public:
    static std::shared_ptr<Repeat> create(std::shared_ptr<Action> inner) {
        return Repeat::create(std::move(inner), kRepeatForever);
    }
};

}  // namespace eng
