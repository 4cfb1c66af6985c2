/*
 * Keeps one entry per node that has actions, in the order the nodes first got one, with index_ as
 * the lookup by node. Removal only marks an action as stopped; compact() does the erasing. While
 * update() is walking the lists, erasing waits until its end, so callbacks can add and remove
 * actions without shifting the positions it is using. The lookups and counts skip stopped actions,
 * so a removed one is gone for callers at once.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/run/Director.h"

namespace eng {

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

// Returns null without an action or a target. The returned pointer does not own the action: it
// lasts only as long as the manager or another holder keeps it.
Action* ActionManager::add(std::shared_ptr<Action> action, Node* target) {
    if (!action || !target) return nullptr;
    Entry* e = find(target);
    if (!e) {
        // Each entry is allocated on its own, so the pointers in index_ stay valid when the vector
        // grows.
        entries_.push_back(std::make_unique<Entry>());
        e = entries_.back().get();
        e->target = target;
        index_[target] = e;
    }
    action->startWithTarget(target);
    Action* raw = action.get();
    // Started between frames: the next frame's time counts in full, as for timers.
    e->actions.push_back({std::move(action), Director::instance().isInFrame()});
    return raw;
}

// Writes to the action, so the pointer must still refer to a live one.
void ActionManager::remove(Action* action) {
    if (!action) return;
    action->stop();
    if (!updating_) compact();
}

void ActionManager::removeAllFromTarget(const Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& r : e->actions) r.action->stop();
    if (!updating_) compact();
}

void ActionManager::removeByTag(int tag, const Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& r : e->actions)
        if (!r.action->isStopped() && r.action->getTag() == tag) {
            r.action->stop();
            // Only the first match in start order is stopped; others with the same tag run on.
            break;
        }
    if (!updating_) compact();
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    const Entry* e = find(target);
    if (!e) return nullptr;
    for (auto& r : e->actions)
        if (!r.action->isStopped() && r.action->getTag() == tag) return r.action.get();
    return nullptr;
}

size_t ActionManager::count(const Node* target) const {
    const Entry* e = find(target);
    if (!e) return 0;
    size_t n = 0;
    for (auto& r : e->actions)
        if (!r.action->isStopped()) ++n;
    return n;
}

size_t ActionManager::totalRunning() const {
    size_t n = 0;
    for (auto& e : entries_)
        for (auto& r : e->actions)
            if (!r.action->isStopped()) ++n;
    return n;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Actions started by callbacks during this phase get their first (zero) advance in a
    // further pass, so they too complete in this frame when they take no time.
    for (int pass = 0; pass < 8; ++pass) {
        bool anyFresh = false;
        // Loops by index and reads the size anew each time, because a callback may add entries or
        // actions and make the vectors reallocate.
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry* e = entries_[i].get();
            // Actions of a node that is not running keep their progress and go on when it runs
            // again.
            if (!e->target || !e->target->isRunning()) continue;
            for (size_t j = 0; j < e->actions.size(); ++j) {
                Running& r = e->actions[j];
                if (r.action->isStopped()) continue;
                // Later passes touch only fresh actions, so none receives dt twice in a frame.
                if (pass > 0 && !r.fresh) continue;
                float step = r.fresh ? 0.f : dt;
                // Cleared before advance(), after which r may dangle: a callback that adds an
                // action to this node can reallocate the vector. keep holds the action itself
                // alive through the call.
                r.fresh = false;
                std::shared_ptr<Action> keep = e->actions[j].action;
                keep->advance(step);
                if (keep->isDone()) keep->stop();
                // A callback may have taken the node off the running scene, so its remaining
                // actions must not advance.
                if (!e->target || !e->target->isRunning()) break;
            }
            for (auto& r : e->actions)
                if (r.fresh && !r.action->isStopped()) anyFresh = true;
        }
        // Should callbacks go on starting actions through all eight passes, those still fresh get
        // their zero step in the next frame.
        if (!anyFresh) break;
    }
    updating_ = false;
    compact();
}

// Must not run during update(), whose loops hold positions in these vectors. Entries left without
// actions go too, and their index_ keys are erased first, while the entry can still supply its
// target.
void ActionManager::compact() {
    for (auto& e : entries_)
        e->actions.erase(std::remove_if(e->actions.begin(), e->actions.end(),
                                        [](const Running& r) { return r.action->isStopped(); }),
                         e->actions.end());
    auto dead = [](const std::unique_ptr<Entry>& e) { return e->actions.empty(); };
    if (std::any_of(entries_.begin(), entries_.end(), dead)) {
        for (auto& e : entries_)
            if (e->actions.empty()) index_.erase(e->target);
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
    }
}

void ActionManager::clear() {
    // Marked before being dropped, so a holder elsewhere sees the action as stopped.
    for (auto& e : entries_)
        for (auto& r : e->actions) r.action->stop();
    entries_.clear();
    index_.clear();
}

}  // namespace eng
