// Touch and key input: listeners and the one dispatcher.
//
// Events are queued by the window (or the test driver) and dispatched at the start of a
// frame. One global switch turns all dispatch off: queued events are then dropped.
// One-by-one touch listeners go first, in drawing order from the top: a listener whose
// began handler returns true claims the touch (moved/ended/cancelled go to it), and a
// claiming listener that swallows hides the touch from the listeners below. Intercepting
// listeners (scroll views) see every touch before the others and may take it over later,
// which cancels it for its other claimers. All-at-once listeners get the touches after that.
// A pinch is no tap: every touch that was down together with another one ends as cancelled
// for its one-by-one claimers (all-at-once listeners still see it end).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

class EventListener {
  public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard };
    explicit EventListener(Type t) : type(t) {}
    virtual ~EventListener() = default;
    const Type type;
    Node* owner = nullptr;  // set by Node::addEventListener; cleared when the node goes
    bool enabled = true;
};

class TouchListener : public EventListener {
  public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }
    TouchListener() : EventListener(Type::TouchOneByOne) {}
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    bool swallowTouches = false;
    bool intercept = false;
};

class MultiTouchListener : public EventListener {
  public:
    static std::shared_ptr<MultiTouchListener> create() {
        return std::make_shared<MultiTouchListener>();
    }
    MultiTouchListener() : EventListener(Type::TouchAllAtOnce) {}
    std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;
};

class KeyListener : public EventListener {
  public:
    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }
    KeyListener() : EventListener(Type::Keyboard) {}
    std::function<void(int code)> onKeyPressed;
    std::function<void(int code)> onKeyReleased;
};

// The back key (Esc / Backspace on the desktop).
inline constexpr int kKeyBack = 6;

class EventDispatcher {
  public:
    // The one switch. Switching it on does nothing while a hold lasts.
    void setEnabled(bool on) {
        if (on && holds_ > 0) return;
        enabled_ = on;
    }
    bool isEnabled() const { return enabled_; }

    // Holds: each switches input off and keeps it off until it is released, so a re-enable
    // that falls due during a hold lets nothing through. Releasing the last hold leaves the
    // switch off; whoever ends the wait switches it on. hold() returns a ticket for release();
    // clear() ends every hold, and a ticket from before it releases nothing.
    uint64_t hold() {
        ++holds_;
        enabled_ = false;
        return generation_;
    }
    void release(uint64_t ticket) {
        if (ticket == generation_ && holds_ > 0) --holds_;
    }
    int holdCount() const { return holds_; }

    void addListener(std::shared_ptr<EventListener> l);
    void removeListenersOf(const Node* owner);
    void removeListener(const EventListener* l);

    // Queue events (design coordinates); dispatched at the start of the next frame.
    void queueTouchBegan(int id, Vec2 p);
    void queueTouchMoved(int id, Vec2 p);
    void queueTouchEnded(int id, Vec2 p);
    void queueTouchCancelled(int id, Vec2 p);
    void queueKey(int code, bool pressed);
    void dispatchQueued(Node* root);
    // Drops what is queued as if the switch were off (a lifted finger still ends its touch).
    void dropQueued();

    // A listener that saw the touch begin takes it over; the other claimers get cancelled.
    void takeOver(int touchId, TouchListener* by);
    size_t listenerCount() const { return listeners_.size(); }
    void clear();
    // Events dropped because the switch was off (for tests and the stats overlay). A listener
    // that keeps touches of its own (a pinch) compares it with the count it last saw: a change
    // means a touch may have moved or ended without it being told.
    size_t droppedCount() const { return dropped_; }

  private:
    enum class Phase { Began, Moved, Ended, Cancelled, KeyDown, KeyUp };
    struct Queued {
        Phase phase;
        int id;
        Vec2 p;
    };
    struct Active {
        Touch touch;
        std::vector<std::weak_ptr<TouchListener>> claimers;
        std::vector<std::weak_ptr<MultiTouchListener>> multi;
        bool pinched = false;  // another touch was down at the same time
    };
    void dispatchTouch(Node* root, const Queued& q);
    void drop(const Queued& q);
    void dispatchKey(Node* root, const Queued& q);
    std::vector<std::shared_ptr<EventListener>> listenersInOrder(Node* root,
                                                                 EventListener::Type type);
    Active* active(int id);

    bool enabled_ = true;
    int holds_ = 0;
    uint64_t generation_ = 0;
    std::vector<Queued> queue_;
    std::vector<std::shared_ptr<EventListener>> listeners_;
    std::vector<Active> active_;
    size_t dropped_ = 0;
};

}  // namespace eng
