// Runs the actions of every node, once per frame.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

class ActionManager {
  public:
    // Starts the action on the target now; its first advance comes in this frame's action
    // phase with no time, so instant and zero-length actions finish in the frame they start.
    Action* add(std::shared_ptr<Action> action, Node* target);
    void remove(Action* action);
    void removeAllFromTarget(const Node* target);
    void removeByTag(int tag, const Node* target);
    Action* getByTag(int tag, const Node* target) const;
    size_t count(const Node* target) const;
    size_t totalRunning() const;
    // Advances the actions of running nodes by dt.
    void update(float dt);
    void clear();

  private:
    struct Running {
        std::shared_ptr<Action> action;
        bool fresh = true;
    };
    struct Entry {
        Node* target = nullptr;
        std::vector<Running> actions;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> index_;
    bool updating_ = false;
};

}  // namespace eng
