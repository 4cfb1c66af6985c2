/*
 * Sizes a layer to the visible screen and routes key and touch events to its virtual handlers.
 * Each listener is created when first enabled and then reused, with later calls only changing its
 * flags.
 */
#include "engine/core/Layer.h"

#include "engine/run/Director.h"

namespace eng {

bool Layer::init() {
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

void Layer::setKeyboardEnabled(bool on) {
    if (!keyboard_) {
        if (!on) return;
        keyboard_ = KeyListener::create();
        keyboard_->onKeyPressed = [this](int code) { onKeyPressed(code); };
        keyboard_->onKeyReleased = [this](int code) { onKeyReleased(code); };
        addEventListener(keyboard_);
    }
    keyboard_->enabled = on;
}

// The swallow flag is set anew on each call: (true, true) followed by (true) turns swallowing off.
void Layer::setTouchEnabled(bool on, bool swallow) {
    if (!touch_) {
        if (!on) return;
        touch_ = TouchListener::create();
        touch_->onTouchBegan = [this](Touch& t) { return onTouchBegan(t); };
        touch_->onTouchMoved = [this](Touch& t) { onTouchMoved(t); };
        touch_->onTouchEnded = [this](Touch& t) { onTouchEnded(t); };
        touch_->onTouchCancelled = [this](Touch& t) { onTouchCancelled(t); };
        addEventListener(touch_);
    }
    touch_->enabled = on;
    touch_->swallowTouches = swallow;
}

}  // namespace eng
