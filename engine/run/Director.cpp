/*
 * Advances the program one frame at a time, holds the scenes and maps window pixels to design
 * units. A replacement waits in pending_ until the next step() makes it the running scene; the old
 * scene then goes to fadeOut_ or straight to the autorelease pool. Each of these slots owns one
 * reference, which is handed along rather than counted again. The size setters go through
 * updateView(), which computes the visible size and scale that both point conversions depend on.
 */
#include "engine/run/Director.h"

#include "engine/core/Ref.h"
#include "engine/services/Log.h"

namespace eng {

Director& Director::instance() {
    // Never destroyed: nodes released during exit may still reach it.
    static Director* d = new Director();
    return *d;
}

Director::Director() {
    updateView();
}

void Director::setFrameSize(Size pixels) {
    // A zero size would end up as a zero divisor in the view calculations.
    if (pixels.width <= 0 || pixels.height <= 0) return;
    frameSize_ = pixels;
    updateView();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = {width, height};
    policy_ = policy;
    updateView();
}

void Director::updateView() {
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            // The width fits exactly and the height follows the window: a 1136x640 design in a
            // 2272x1536 frame has scale 2 and shows 1136x768.
            visibleSize_ = {designSize_.width, frameSize_.height / sx};
            break;
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            visibleSize_ = {frameSize_.width / sy, designSize_.height};
            break;
        case ResolutionPolicy::ShowAll:
            // The smaller scale lets the whole design fit; the remainder becomes equal borders.
            sx = sy = std::min(sx, sy);
            visibleSize_ = designSize_;
            break;
        case ResolutionPolicy::ExactFit:
            visibleSize_ = designSize_;
            break;
    }
    viewScale_ = {sx, sy};
}

Vec2 Director::windowToDesign(Vec2 pixel) const {
    // ShowAll letterboxes: centre the design area in the window.
    float offX = (frameSize_.width - visibleSize_.width * viewScale_.x) * 0.5f;
    float offY = (frameSize_.height - visibleSize_.height * viewScale_.y) * 0.5f;
    // Y is flipped as well as shifted: in an 840 pixel high frame showing 640 units at scale 1,
    // offY is 100, so pixel y 100 maps to 640, the top edge.
    return {(pixel.x - offX) / viewScale_.x, (frameSize_.height - pixel.y - offY) / viewScale_.y};
}

Vec2 Director::designToWindow(Vec2 design) const {
    float offX = (frameSize_.width - visibleSize_.width * viewScale_.x) * 0.5f;
    float offY = (frameSize_.height - visibleSize_.height * viewScale_.y) * 0.5f;
    return {design.x * viewScale_.x + offX, frameSize_.height - (design.y * viewScale_.y + offY)};
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        // With a scene already running, the new one takes over only at the next step().
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    sceneLog_.push_back(scene->getName());
    scene->onEnter();
}

void Director::replaceScene(Scene* scene, float fadeSeconds, Color3B color) {
    if (!scene) return;
    if (pending_ || isFading()) {
        logf(LogLevel::Warning, "scene replacement ignored: another one is %s",
             pending_ ? "pending" : "fading in");
        return;
    }
    // The caller's scene may be held only by the pool, which drains before the next frame applies
    // the replacement.
    scene->retain();
    pending_ = scene;
    pendingFade_ = fadeSeconds;
    pendingColor_ = color;
}

void Director::setNotificationNode(Node* node) {
    if (node == notification_) return;
    if (node) node->retain();
    if (notification_) {
        notification_->onExit();
        notification_->cleanup();
        // Not released at once, because the call may come from the node's own action or timer; it
        // lives until the pool drains.
        notification_->autorelease();
    }
    notification_ = node;
    if (node) node->onEnter();
}

float Director::getFadeOverlayAlpha() const {
    if (fadeTime_ <= 0.f) return 0.f;
    float t = fadeElapsed_ / fadeTime_;
    if (t >= 1.f) return 0.f;
    // The alpha rises and falls evenly: for a one second fade it is 0.5 at 0.25 s, 1 at 0.5 s and
    // 0.5 again at 0.75 s.
    return t < 0.5f ? t * 2.f : (1.f - t) * 2.f;
}

void Director::applyPending() {
    Scene* next = pending_;
    pending_ = nullptr;
    Scene* old = running_;
    running_ = next;  // the pending reference becomes the running one
    if (old) {
        // The old scene leaves before the new one enters, so the two are not active together.
        old->onExit();
        old->cleanup();
    }
    if (pendingFade_ > 0.f) {
        // The new scene runs from the start of the fade; the old one is only drawn, dimming,
        // in the first half. Input waits until the fade is over.
        fadeOut_ = old;
        fadeTime_ = pendingFade_;
        fadeElapsed_ = 0.f;
        fadeColor_ = pendingColor_;
    } else if (old) {
        old->autorelease();
    }
    sceneLog_.push_back(next->getName());
    next->onEnter();
}

void Director::finishFade() {
    if (fadeOut_) {
        fadeOut_->autorelease();
        fadeOut_ = nullptr;
    }
    fadeTime_ = fadeElapsed_ = 0.f;
}

void Director::step(float dt) {
    // A handler that calls step() during a frame returns here instead of running a nested frame.
    if (paused_ || inFrame_) return;
    inFrame_ = true;
    scheduler_.beginFrame();
    if (dt < 0) dt = 0;
    totalTime_ += dt;
    ++frames_;

    if (pending_) applyPending();
    if (isFading()) {
        fadeElapsed_ += dt;
        // At half time the overlay is opaque, so the old scene can go unseen.
        if (fadeOut_ && fadeElapsed_ >= fadeTime_ * 0.5f) {
            fadeOut_->autorelease();
            fadeOut_ = nullptr;
        }
        if (fadeElapsed_ >= fadeTime_) finishFade();
        // Input is also dropped in the frame that completes the fade, since the branch was chosen
        // before finishFade() ran.
        dispatcher_.dropQueued();
    } else {
        dispatcher_.dispatchQueued(running_);
    }
    scheduler_.update(dt);
    actions_.update(dt);
    // Draining after updates and actions keeps objects autoreleased during the frame valid until
    // its callbacks are done.
    AutoreleasePool::instance().drain();
    scheduler_.endFrame();
    inFrame_ = false;
}

void Director::reset() {
    AutoreleasePool::instance().drain();
    if (pending_) {
        // A pending scene has not entered, so it needs no onExit() or cleanup().
        pending_->release();
        pending_ = nullptr;
    }
    if (fadeOut_) {
        fadeOut_->release();
        fadeOut_ = nullptr;
    }
    fadeTime_ = fadeElapsed_ = 0.f;
    setNotificationNode(nullptr);
    if (running_) {
        running_->onExit();
        running_->cleanup();
        running_->release();
        running_ = nullptr;
    }
    // The notification node was only autoreleased above, so a second drain is needed to let it go
    // before the managers are cleared.
    AutoreleasePool::instance().drain();
    scheduler_.clear();
    actions_.clear();
    dispatcher_.clear();
    sceneLog_.clear();
    totalTime_ = 0;
    frames_ = 0;
    paused_ = false;
}

}  // namespace eng
