// A layer: a full-screen node that can take key input (the back key) and touches.
#pragma once

#include <memory>

#include "engine/core/Node.h"
#include "engine/run/Input.h"

namespace eng {

class Layer : public Node {
  public:
    static Layer* create() { return makeNode<Layer>(); }
    bool init() override;
    Kind kind() const override { return Kind::Layer; }

    // Key input of this layer; while on, key events reach onKeyPressed / onKeyReleased.
    void setKeyboardEnabled(bool on);
    bool isKeyboardEnabled() const { return keyboard_ && keyboard_->enabled; }
    virtual void onKeyPressed(int keyCode) {}
    virtual void onKeyReleased(int keyCode) {}

    // One-by-one touches routed to the virtual handlers below.
    void setTouchEnabled(bool on, bool swallow = false);
    bool isTouchEnabled() const { return touch_ && touch_->enabled; }
    virtual bool onTouchBegan(Touch& t) { return false; }
    virtual void onTouchMoved(Touch& t) {}
    virtual void onTouchEnded(Touch& t) {}
    virtual void onTouchCancelled(Touch& t) {}

  private:
    std::shared_ptr<KeyListener> keyboard_;
    std::shared_ptr<TouchListener> touch_;
};

}  // namespace eng
