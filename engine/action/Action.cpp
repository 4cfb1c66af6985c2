/*
 * Turns frame time into progress for single actions and for the composites built from them. An
 * interval action adds up its time and passes update() a fraction, while the composites leave
 * update() empty and override advance() to drive their children. Starting an action resets its
 * progress, which is what lets a repeat run the same object again. After each child's advance the
 * composites look at stopped_ before anything else, because the child may have run a callback that
 * stopped them.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace eng {

namespace {
// Tolerance in seconds: steps whose sum falls a hair short of the duration through rounding still
// end the action in this frame instead of one frame later.
constexpr double kEps = 1e-6;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

float IntervalAction::advance(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // With a duration of 0.5, 0.4 elapsed and a dt of 0.25, the total is 0.65: update(1) sets the
    // end state and about 0.15 is returned. A zero duration ends here on its first advance, even
    // with a dt of 0.
    if (elapsed_ + kEps >= duration_) {
        double rest = elapsed_ - duration_;
        elapsed_ = duration_;
        done_ = true;
        update(1.f);
        // The remainder is slightly negative when only kEps ended the action, and time handed on
        // must not be.
        return rest > 0.0 ? static_cast<float>(rest) : 0.f;
    }
    update(duration_ > 0.f ? static_cast<float>(elapsed_ / duration_) : 1.f);
    return 0.f;
}

float InstantAction::advance(float dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    // Takes no time, so the whole step goes on to whatever follows.
    return dt;
}

// ---------------------------------------------------------------------------------------

static float totalDuration(const std::vector<std::shared_ptr<Action>>& v, bool sum) {
    float d = 0.f;
    for (auto& a : v) d = sum ? d + a->getDuration() : std::max(d, a->getDuration());
    return d;
}

std::shared_ptr<Sequence> Sequence::create(std::vector<std::shared_ptr<Action>> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

// The base is initialised before actions_, so the durations are added up before the vector is
// moved from.
Sequence::Sequence(std::vector<std::shared_ptr<Action>> actions)
    : IntervalAction(totalDuration(actions, true)), actions_(std::move(actions)) {
    actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    // Only the first child starts here. Each later one starts when its predecessor ends, so it
    // records its start values from the node as it is by then.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

// With children of 0.2 and 0.5 and a dt of 0.3, the first hands back 0.1 and the second starts and
// advances by that in the same call. An empty sequence is done at once and returns dt. elapsed_ is
// not moved on here, so getElapsed() stays 0.
float Sequence::advance(float dt) {
    if (done_) return dt;
    float rest = dt;
    while (current_ < actions_.size()) {
        std::shared_ptr<Action> a = actions_[current_];
        rest = a->advance(rest);
        // A callback may have stopped this sequence (for example by removing its node).
        if (stopped_) return 0.f;
        if (!a->isDone()) return 0.f;
        if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
    done_ = true;
    return rest;
}

std::shared_ptr<Action> Sequence::clone() const {
    std::vector<std::shared_ptr<Action>> v;
    for (auto& a : actions_) v.push_back(a->clone());
    return create(std::move(v));
}

std::shared_ptr<Spawn> Spawn::create(std::vector<std::shared_ptr<Action>> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<std::shared_ptr<Action>> actions)
    : IntervalAction(totalDuration(actions, false)), actions_(std::move(actions)) {
    actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    for (auto& a : actions_) a->startWithTarget(target);
}

// Gives every child the full dt, and the smallest remainder is that of the child that ends last:
// children of 0.2 and 0.5 with a dt of 0.6 leave 0.4 and 0.1, so 0.1 is returned. A child that
// ended in an earlier frame returns dt whole and does not lower the result.
float Spawn::advance(float dt) {
    if (done_) return dt;
    float rest = dt;
    bool all = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        std::shared_ptr<Action> a = actions_[i];
        float r = a->advance(dt);
        if (stopped_) return 0.f;
        if (a->isDone())
            rest = std::min(rest, r);
        else
            all = false;
    }
    if (!all) return 0.f;
    done_ = true;
    return rest;
}

std::shared_ptr<Action> Spawn::clone() const {
    std::vector<std::shared_ptr<Action>> v;
    for (auto& a : actions_) v.push_back(a->clone());
    return create(std::move(v));
}

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<Action> inner, unsigned times) {
    return std::make_shared<Repeat>(std::move(inner), times);
}

// An endless repeat reports a duration of 0, so it adds nothing to the length of a composite
// around it. proto_ and inner_ point to the same object.
Repeat::Repeat(std::shared_ptr<Action> inner, unsigned times)
    : IntervalAction(times == kRepeatForever || !inner ? 0.f : inner->getDuration() * times),
      proto_(inner),
      inner_(std::move(inner)),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    completed_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

float Repeat::advance(float dt) {
    if (done_) return dt;
    if (!inner_ || times_ == 0) {
        done_ = true;
        return dt;
    }
    float rest = dt;
    bool instantInner = inner_->getDuration() <= 0.f;
    while (true) {
        rest = inner_->advance(rest);
        if (stopped_) return 0.f;
        if (!inner_->isDone()) return 0.f;
        ++completed_;
        if (times_ != kRepeatForever && completed_ >= times_) {
            done_ = true;
            return rest;
        }
        // Starting again re-reads the node, so a relative move carries on from where the last run
        // left it.
        inner_->startWithTarget(target_);
        // A zero-length action repeated for ever runs once per frame, not in a tight loop.
        if (instantInner && times_ == kRepeatForever) return 0.f;
        // With no time left, the new run waits for the next frame. A counted inner action of zero
        // length goes on instead and gets through all its runs in this call.
        if (rest <= 0.f && !instantInner) return 0.f;
    }
}

std::shared_ptr<Action> Repeat::clone() const {
    return create(proto_ ? proto_->clone() : nullptr, times_);
}

}  // namespace eng
