// Per-frame updates and timers.
//
// Each frame: first the per-frame updates in the order they were asked for, then the timers
// that are due, by due time, first-scheduled first for equal times. A timer only counts time
// while its node is running (part of the running scene).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

class Scheduler {
  public:
    void schedule(Node* target, const std::string& key, std::function<void(float)> fn,
                  float interval, unsigned count, float delay);
    void unschedule(const Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    void unscheduleAll(const Node* target);
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const Node* target);
    void update(float dt);
    // Called by the director when a frame begins and ends: a timer scheduled in a frame before
    // its timer phase counts time from the next frame; one scheduled later in the frame, or
    // between frames, counts the next frame's time in full.
    void beginFrame();
    void endFrame() { inFrame_ = false; }
    void clear();
    size_t timerCount() const;

  private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> fn;
        double interval;
        double remaining;  // time to the next firing
        unsigned left;     // firings left (kRepeatForever: without end)
        uint64_t seq;
        uint64_t skipFrame;  // the frame whose time this timer does not count (0: none)
        bool fresh;          // rescheduled during this frame's firing: not due in it
        bool dead;
    };
    struct KeyHash {
        size_t operator()(const std::pair<const Node*, std::string>& k) const {
            return std::hash<const void*>()(k.first) ^ (std::hash<std::string>()(k.second) * 31u);
        }
    };
    void kill(Timer* t);
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_map<std::pair<const Node*, std::string>, Timer*, KeyHash> byKey_;
    std::vector<Node*> updates_;
    bool updatesDirty_ = false;
    uint64_t seq_ = 0;
    uint64_t frame_ = 0;
    bool inFrame_ = false;
    bool timersDone_ = false;
    bool firing_ = false;
};

}  // namespace eng
