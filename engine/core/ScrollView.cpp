/*
 * Slides an inner node sideways behind a fixed window, by finger or by a timed glide. The touch
 * callbacks and update() share the inner node's x, which runs from 0 at the left end to minX() at
 * the right end. A touch that lands in the window stops a running glide, so the two don't compete
 * for the position.
 */
#include "engine/core/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/run/Director.h"

namespace eng {

bool ScrollView::init(Size viewSize) {
    setContentSize(viewSize);
    inner_ = Node::create();
    inner_->setContentSize(viewSize);
    addChild(inner_);
    listener_ = TouchListener::create();
    // Interceptors are offered a touch before ordinary listeners, so the view can follow one that
    // a child also claims.
    listener_->intercept = true;
    listener_->onTouchBegan = [this](Touch& t) {
        if (!isVisibleInTree()) return false;
        Vec2 p = convertToNodeSpace(t.getLocation());
        const Size& s = getContentSize();
        if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
        touchId_ = t.id;
        dragging_ = false;
        scrolling_ = false;
        return true;
    };
    listener_->onTouchMoved = [this](Touch& t) {
        if (t.id != touchId_) return;
        // Measured from the start point, not the last move, so a slow drag counts too: 10 units
        // still wait, 11 begin the drag.
        if (!dragging_ && std::fabs(t.getLocation().x - t.getStartLocation().x) > kDragThreshold) {
            dragging_ = true;
            Director::instance().getEventDispatcher().takeOver(t.id, listener_.get());
        }
        if (dragging_) {
            inner_->setPositionX(inner_->getPositionX() + t.getDelta().x);
            clampInner();
        }
    };
    listener_->onTouchEnded = [this](Touch& t) {
        if (t.id == touchId_) touchId_ = -1;
        dragging_ = false;
    };
    // This copies the callback, so it must come after onTouchEnded is set.
    listener_->onTouchCancelled = listener_->onTouchEnded;
    addEventListener(listener_);
    scheduleUpdate();
    return true;
}

void ScrollView::setInnerContainerSize(Size s) {
    // The inner node is at least as large as the view, so small content cannot be scrolled.
    inner_->setContentSize(
        {std::max(s.width, getContentSize().width), std::max(s.height, getContentSize().height)});
    clampInner();
}

float ScrollView::minX() const {
    // A view 300 wide over content 800 wide gives -500; the upper limit of 0 keeps the bounds in
    // clampInner() ordered.
    return std::min(0.f, getContentSize().width - inner_->getContentSize().width);
}

void ScrollView::clampInner() {
    inner_->setPositionX(std::clamp(inner_->getPositionX(), minX(), 0.f));
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    float target = minX() * std::clamp(percent, 0.f, 100.f) / 100.f;
    if (seconds <= 0.f) {
        scrolling_ = false;
        inner_->setPositionX(target);
        return;
    }
    scrolling_ = true;
    fromX_ = inner_->getPositionX();
    toX_ = target;
    scrollTime_ = seconds;
    scrollElapsed_ = 0.f;
    attenuated_ = attenuated;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float m = minX();
    // With nothing to scroll, minX() is 0 and would be a zero divisor.
    return m == 0.f ? 0.f : inner_->getPositionX() / m * 100.f;
}

void ScrollView::update(float dt) {
    if (!scrolling_) return;
    scrollElapsed_ += dt;
    float t = std::min(1.f, scrollElapsed_ / scrollTime_);
    // Cubic ease-out: halfway through the time, 1 - 0.5^3 = 0.875 of the distance is covered.
    float e = attenuated_ ? 1.f - (1.f - t) * (1.f - t) * (1.f - t) : t;
    inner_->setPositionX(fromX_ + (toX_ - fromX_) * e);
    if (t >= 1.f) scrolling_ = false;
}

}  // namespace eng
