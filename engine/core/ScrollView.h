// A horizontal scroll view: a clipped window onto an inner container. A drag of more than a
// few units takes the touch over, which cancels a tap on a child.
#pragma once

#include <memory>

#include "engine/core/Node.h"
#include "engine/run/Input.h"

namespace eng {

class ScrollView : public Node {
  public:
    static ScrollView* create(Size viewSize) { return makeNode<ScrollView>(viewSize); }
    bool init(Size viewSize);
    Kind kind() const override { return Kind::ScrollView; }
    void update(float dt) override;

    Node* getInnerContainer() const { return inner_; }
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const { return inner_->getContentSize(); }
    // 0: the left end, 100: the right end; over `seconds` (0: at once).
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated = true);
    void jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0.f); }
    float getScrolledPercentHorizontal() const;
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    void setTouchEnabled(bool on) { listener_->enabled = on; }
    bool isDragging() const { return dragging_; }
    // How far a touch must move before it becomes a drag.
    static constexpr float kDragThreshold = 10.f;

  private:
    float minX() const;
    void clampInner();
    Node* inner_ = nullptr;
    std::shared_ptr<TouchListener> listener_;
    bool clipping_ = true;
    bool dragging_ = false;
    int touchId_ = -1;
    // Auto-scroll.
    bool scrolling_ = false;
    float fromX_ = 0, toX_ = 0, scrollTime_ = 0, scrollElapsed_ = 0;
    bool attenuated_ = true;
};

}  // namespace eng
