/*
 * Queues touches and keys, then delivers them to listeners, frontmost node first. Keys go straight
 * to the keyboard listeners, while touches pass through active_, which has one entry per finger
 * down. A began event decides which listeners follow the finger; later phases reach only those,
 * until the touch ends or takeOver() narrows the set. Handlers can change listeners and touches
 * during delivery, so the loops work on copies, hold listeners through shared pointers and look up
 * active entries again by id.
 */
#include "engine/run/Input.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Node.h"

namespace eng {

void EventDispatcher::addListener(std::shared_ptr<EventListener> l) {
    if (l) listeners_.push_back(std::move(l));
}

void EventDispatcher::removeListenersOf(const Node* owner) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [owner](const std::shared_ptr<EventListener>& l) {
                                        if (l->owner != owner) return false;
                                        // A dispatch loop may still hold this listener in its own
                                        // list; the null owner tells it to skip the entry.
                                        l->owner = nullptr;
                                        return true;
                                    }),
                     listeners_.end());
}

void EventDispatcher::removeListener(const EventListener* l) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(),
                       [l](const std::shared_ptr<EventListener>& x) { return x.get() == l; }),
        listeners_.end());
}

void EventDispatcher::clear() {
    listeners_.clear();
    active_.clear();
    queue_.clear();
    enabled_ = true;
    holds_ = 0;
    ++generation_;
}

void EventDispatcher::queueTouchBegan(int id, Vec2 p) {
    queue_.push_back({Phase::Began, id, p});
}
void EventDispatcher::queueTouchMoved(int id, Vec2 p) {
    queue_.push_back({Phase::Moved, id, p});
}
void EventDispatcher::queueTouchEnded(int id, Vec2 p) {
    queue_.push_back({Phase::Ended, id, p});
}
void EventDispatcher::queueTouchCancelled(int id, Vec2 p) {
    queue_.push_back({Phase::Cancelled, id, p});
}
void EventDispatcher::queueKey(int code, bool pressed) {
    queue_.push_back({pressed ? Phase::KeyDown : Phase::KeyUp, code, {}});
}

// The result points into active_ and is invalid once entries are added or removed, so look it up
// again after running a handler.
EventDispatcher::Active* EventDispatcher::active(int id) {
    for (auto& a : active_)
        if (a.touch.id == id) return &a;
    return nullptr;
}

namespace {
// Assigns each node its place in drawing order (children below z 0, the node, the rest).
void drawOrder(Node* n, std::unordered_map<const Node*, int>& wanted, int& counter) {
    std::vector<Node*> kids = n->sortedChildren();
    size_t i = 0;
    // A node with one childless child at z -1 and one at z 2 gives the first child 0, itself 1 and
    // the second child 2, so a higher number means further in front.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        drawOrder(kids[i], wanted, counter);
    auto it = wanted.find(n);
    if (it != wanted.end()) it->second = counter;
    ++counter;
    for (; i < kids.size(); ++i) drawOrder(kids[i], wanted, counter);
}
}  // namespace

std::vector<std::shared_ptr<EventListener>> EventDispatcher::listenersInOrder(
    Node* root, EventListener::Type type) {
    std::vector<std::shared_ptr<EventListener>> out;
    if (!root) return out;
    std::unordered_map<const Node*, int> order;
    for (auto& l : listeners_)
        if (l->type == type && l->enabled && l->owner && l->owner->isRunning())
            order[l->owner] = -1;
    if (order.empty()) return out;
    int counter = 0;
    drawOrder(root, order, counter);
    std::vector<std::pair<int, size_t>> ranked;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        auto& l = listeners_[i];
        if (l->type != type || !l->enabled || !l->owner || !l->owner->isRunning()) continue;
        int o = order[l->owner];
        if (o >= 0) ranked.push_back({o, i});
    }
    // Descending order puts the front node first; the stable sort keeps listeners of the same node
    // in the order they were added.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& r : ranked) out.push_back(listeners_[r.second]);
    return out;
}

void EventDispatcher::dispatchQueued(Node* root) {
    std::vector<Queued> q;
    // Swapping the queue out means events queued by a handler wait for the next call instead of
    // extending this loop.
    q.swap(queue_);
    for (const Queued& e : q) {
        // Tested for each event, because a handler may switch input off halfway through the batch.
        if (!enabled_) {
            drop(e);
            continue;
        }
        if (e.phase == Phase::KeyDown || e.phase == Phase::KeyUp)
            dispatchKey(root, e);
        else
            dispatchTouch(root, e);
    }
}

void EventDispatcher::drop(const Queued& e) {
    ++dropped_;
    // A finger lifted while input is off still ends its touch (nobody is told), so the next
    // touch of the same id begins afresh instead of being taken for a live one.
    if (e.phase == Phase::Ended || e.phase == Phase::Cancelled) {
        // Subtracting the start of the array turns the pointer into the index that erase needs. A
        // dropped began leaves no entry, so later events of that touch find nothing and are
        // ignored.
        if (Active* a = active(e.id)) active_.erase(active_.begin() + (a - active_.data()));
    }
}

void EventDispatcher::dropQueued() {
    std::vector<Queued> q;
    q.swap(queue_);
    for (const Queued& e : q) drop(e);
}

void EventDispatcher::dispatchKey(Node* root, const Queued& q) {
    for (auto& l : listenersInOrder(root, EventListener::Type::Keyboard)) {
        // The cast relies on listenersInOrder() having filtered by type.
        auto* k = static_cast<KeyListener*>(l.get());
        if (!k->enabled || !k->owner) continue;  // switched off by an earlier handler
        if (q.phase == Phase::KeyDown && k->onKeyPressed) k->onKeyPressed(q.id);
        if (q.phase == Phase::KeyUp && k->onKeyReleased) k->onKeyReleased(q.id);
    }
}

void EventDispatcher::dispatchTouch(Node* root, const Queued& q) {
    if (q.phase == Phase::Began) {
        if (active(q.id)) return;  // a second began for a live touch is ignored
        Active a;
        a.touch.id = q.id;
        a.touch.location = a.touch.previousLocation = a.touch.startLocation = q.p;
        // A second finger makes every finger down a part of a pinch.
        if (!active_.empty()) {
            // The mark is not removed when the other finger lifts: with fingers 1 and 2 down,
            // lifting 2 and then 1 gives one-by-one listeners a cancel both times.
            a.pinched = true;
            for (Active& other : active_) other.pinched = true;
        }
        active_.push_back(a);
        auto ordered = listenersInOrder(root, EventListener::Type::TouchOneByOne);
        std::vector<std::shared_ptr<TouchListener>> interceptors, normal;
        for (auto& l : ordered) {
            auto t = std::static_pointer_cast<TouchListener>(l);
            (t->intercept ? interceptors : normal).push_back(t);
        }
        bool swallowed = false;
        auto offer = [&](const std::shared_ptr<TouchListener>& t) {
            // An earlier handler may have ended this touch or changed active_, so the entry is
            // looked up for each offer and again after the callback.
            Active* act = active(q.id);
            if (!act || !t->enabled || !t->owner || !t->onTouchBegan) return false;
            // The handler gets a copy, so its changes don't reach the stored touch.
            Touch copy = act->touch;
            bool claimed = t->onTouchBegan(copy);
            act = active(q.id);
            if (claimed && act) act->claimers.push_back(t);
            return claimed;
        };
        // Interceptors are all offered the touch and their results are ignored here, so claiming
        // it does not hide it from the nodes below.
        for (auto& t : interceptors) offer(t);
        for (auto& t : normal) {
            // A listener that claims without swallowing lets the next one see the touch too; the
            // first that does both ends the search.
            if (offer(t) && t->swallowTouches) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) {
            for (auto& l : listenersInOrder(root, EventListener::Type::TouchAllAtOnce)) {
                auto m = std::static_pointer_cast<MultiTouchListener>(l);
                Active* act = active(q.id);
                if (!act) break;
                // Multi-touch listeners have no claim result, so each is recorded before its
                // callback and receives the later phases.
                act->multi.push_back(m);
                Touch copy = act->touch;
                std::vector<Touch*> v{&copy};
                if (m->onTouchesBegan && m->enabled && m->owner) m->onTouchesBegan(v);
            }
        }
        return;
    }

    Active* act = active(q.id);
    if (!act) return;
    // The old location must be saved before it is overwritten, or the move would have no delta.
    act->touch.previousLocation = act->touch.location;
    act->touch.location = q.p;
    // Copies are taken because the entry is erased below for a final phase, and handlers may alter
    // it during a move.
    Touch touch = act->touch;
    auto claimers = act->claimers;
    auto multi = act->multi;
    // A finger of a pinch lifts without tapping what it lifted on.
    const Phase oneByOnePhase =
        q.phase == Phase::Ended && act->pinched ? Phase::Cancelled : q.phase;
    if (q.phase != Phase::Moved) {
        // Erased before the callbacks run, so a handler already sees the touch as over and
        // takeOver() does nothing for it.
        active_.erase(active_.begin() + (act - active_.data()));
        act = nullptr;
    }
    for (auto& w : claimers) {
        auto t = w.lock();
        if (!t || !t->owner || !t->enabled) continue;
        // Taken over by an interceptor in an earlier handler of this event.
        if (q.phase == Phase::Moved) {
            Active* now = active(q.id);
            if (!now) break;
            // A listener that lost the touch in takeOver() has already had its cancel and must not
            // receive this move as well.
            bool still =
                std::any_of(now->claimers.begin(), now->claimers.end(),
                            [&](const std::weak_ptr<TouchListener>& c) { return c.lock() == t; });
            if (!still) continue;
        }
        Touch copy = touch;
        switch (oneByOnePhase) {
            case Phase::Moved:
                if (t->onTouchMoved) t->onTouchMoved(copy);
                break;
            case Phase::Ended:
                if (t->onTouchEnded) t->onTouchEnded(copy);
                break;
            case Phase::Cancelled:
                if (t->onTouchCancelled) t->onTouchCancelled(copy);
                break;
            default:
                break;
        }
    }
    for (auto& w : multi) {
        auto m = w.lock();
        if (!m || !m->owner || !m->enabled) continue;
        Touch copy = touch;
        std::vector<Touch*> v{&copy};
        // Multi-touch listeners get the real phase, so the end of a pinch reaches them as ended,
        // not cancelled.
        switch (q.phase) {
            case Phase::Moved:
                if (m->onTouchesMoved) m->onTouchesMoved(v);
                break;
            case Phase::Ended:
                if (m->onTouchesEnded) m->onTouchesEnded(v);
                break;
            case Phase::Cancelled:
                if (m->onTouchesCancelled) m->onTouchesCancelled(v);
                break;
            default:
                break;
        }
    }
}

void EventDispatcher::takeOver(int touchId, TouchListener* by) {
    Active* act = active(touchId);
    if (!act) return;
    std::vector<std::shared_ptr<TouchListener>> others;
    std::shared_ptr<TouchListener> keep;
    for (auto& w : act->claimers) {
        auto t = w.lock();
        if (!t) continue;
        if (t.get() == by)
            keep = t;
        else
            others.push_back(t);
    }
    // The entry is reduced before any cancel callback runs, because a callback may change active_
    // and leave act dangling.
    auto multi = act->multi;
    act->claimers.clear();
    act->multi.clear();
    // If the new holder had not claimed the touch, no listener keeps it, yet the entry stays until
    // the finger lifts.
    if (keep) act->claimers.push_back(keep);
    Touch touch = act->touch;
    // There is no test of enabled here, so a listener switched off during the touch still hears
    // that it was cancelled.
    for (auto& t : others)
        if (t->owner && t->onTouchCancelled) {
            Touch copy = touch;
            t->onTouchCancelled(copy);
        }
    for (auto& w : multi)
        if (auto m = w.lock(); m && m->owner && m->onTouchesCancelled) {
            Touch copy = touch;
            std::vector<Touch*> v{&copy};
            m->onTouchesCancelled(v);
        }
}

}  // namespace eng
