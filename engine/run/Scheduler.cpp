/*
 * Runs per-frame node updates and keyed timers. schedule() files a timer under its node and key,
 * and update() first calls the nodes' updates, then counts time off the timers and fires the due
 * ones. A killed timer leaves the key map at once, but its object stays until compact(), because
 * update() holds raw pointers while it fires. beginFrame() has to come before update(), as the
 * frame number decides which timers count the frame's time.
 */
#include "engine/run/Scheduler.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

namespace {
constexpr double kEps = 1e-6;
}

// An empty function or a count of 0 changes nothing, not even a pending timer under the same key.
// The interval is added to the delay, so delay 1 with interval 0.5 fires first after 1.5 seconds.
void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn,
                         float interval, unsigned count, float delay) {
    if (!fn || count == 0) return;
    auto k = std::make_pair(static_cast<const Node*>(target), key);
    Timer* t = nullptr;
    auto it = byKey_.find(k);
    if (it != byKey_.end()) {
        t = it->second;  // rescheduled while pending: moves to its new time, fires once
    } else {
        timers_.push_back(std::make_unique<Timer>());
        t = timers_.back().get();
        byKey_[k] = t;
    }
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval < 0 ? 0 : interval;
    t->remaining = static_cast<double>(delay < 0 ? 0 : delay) + t->interval;
    t->left = count;
    t->seq = ++seq_;
    t->skipFrame = inFrame_ && !timersDone_ ? frame_ : 0;
    // Set when a callback does the scheduling: if this timer already sits in the due list,
    // update() then passes over it for this frame.
    t->fresh = firing_;
    t->dead = false;
}

void Scheduler::kill(Timer* t) {
    if (t->dead) return;
    t->dead = true;
    t->fn = nullptr;
    byKey_.erase(std::make_pair(static_cast<const Node*>(t->target), t->key));
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    auto it = byKey_.find(std::make_pair(target, key));
    if (it != byKey_.end()) kill(it->second);
    // While timers fire, the dead object must outlive this call, since the due list may still
    // point to it; update() compacts at the end.
    if (!firing_) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return byKey_.count(std::make_pair(target, key)) != 0;
}

void Scheduler::unscheduleAll(const Node* target) {
    bool any = false;
    for (auto& t : timers_)
        if (!t->dead && t->target == target) {
            kill(t.get());
            any = true;
        }
    if (any && !firing_) compact();
}

void Scheduler::scheduleUpdate(Node* target) {
    if (std::find(updates_.begin(), updates_.end(), target) == updates_.end())
        updates_.push_back(target);
}

void Scheduler::unscheduleUpdate(const Node* target) {
    auto it = std::find(updates_.begin(), updates_.end(), target);
    if (it != updates_.end()) {
        *it = nullptr;
        updatesDirty_ = true;
    }
}

size_t Scheduler::timerCount() const {
    return byKey_.size();
}

void Scheduler::update(float dt) {
    // 1. Per-frame updates, in the order they were scheduled (new ones wait a frame).
    size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        Node* node = updates_[i];
        if (node && node->isRunning()) node->update(dt);
    }
    if (updatesDirty_) {
        updates_.erase(std::remove(updates_.begin(), updates_.end(), nullptr), updates_.end());
        updatesDirty_ = false;
    }

    // 2. Timers. Count the frame's time, then fire what is due in due-time order.
    firing_ = true;
    std::vector<Timer*> due;
    for (auto& up : timers_) {
        Timer* t = up.get();
        if (t->dead || !t->target || !t->target->isRunning()) continue;
        t->fresh = false;
        if (t->skipFrame != frame_) t->remaining -= dt;
        if (t->remaining <= kEps) due.push_back(t);
    }
    auto earlier = [](const Timer* a, const Timer* b) {
        if (std::abs(a->remaining - b->remaining) > kEps) return a->remaining < b->remaining;
        return a->seq < b->seq;
    };
    while (!due.empty()) {
        // The minimum is looked up anew for each firing, because repeating timers rejoin the list.
        // With interval 0.1 and dt 0.25, the remaining time goes from -0.15 to -0.05 to 0.05: two
        // firings.
        auto it = std::min_element(due.begin(), due.end(), earlier);
        Timer* t = *it;
        due.erase(it);
        if (t->dead || t->fresh) continue;  // gone, or rescheduled by an earlier callback
        uint64_t seqBefore = t->seq;
        std::function<void(float)> fn = t->fn;  // the callback may unschedule or reschedule
        bool lastShot = t->left == 1;
        if (lastShot) {
            // Killed before its call, so the callback finds the key free and can schedule it again
            // as a new timer.
            kill(t);
        } else if (t->left != kRepeatForever) {
            --t->left;
        }
        fn(static_cast<float>(t->interval > 0 ? t->interval : dt));
        if (t->dead || t->seq != seqBefore) continue;  // gone, or rescheduled from its callback
        if (t->interval <= 0) {
            t->remaining = 0;  // every frame: once per frame
            continue;
        }
        t->remaining += t->interval;
        if (t->remaining <= kEps) due.push_back(t);  // catching up after a long frame
    }
    firing_ = false;
    timersDone_ = true;
    for (auto& t : timers_) t->fresh = false;
    compact();
}

void Scheduler::beginFrame() {
    // The first frame is number 1, which keeps 0 free to mean that no frame is skipped.
    ++frame_;
    inFrame_ = true;
    timersDone_ = false;
}

void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                  timers_.end());
}

void Scheduler::clear() {
    timers_.clear();
    byKey_.clear();
    updates_.clear();
    updatesDirty_ = false;
}

}  // namespace eng
