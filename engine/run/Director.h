// The director: the running scene, scene replacement with an optional fade, the design
// resolution and the frame step.
//
// One frame is step(dt), in this order:
//   0. a scene replacement asked for during the last frame is applied;
//   1. queued input events are dispatched (touches, keys);
//   2. per-frame updates, in the order they were scheduled;
//   3. timers that are due;
//   4. actions advance by dt;
//   5. nodes removed during the frame are released.
// A second replacement asked for while one is pending or a fade runs is ignored (logged).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"
#include "engine/run/Input.h"
#include "engine/run/Scheduler.h"

namespace eng {

enum class ResolutionPolicy { ExactFit, FixedWidth, FixedHeight, ShowAll };

class Director {
  public:
    static Director& instance();

    // Window (frame) size in pixels and the design resolution that maps onto it.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The part of the design space that the window shows, in design units.
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSize() const { return visibleSize_; }
    // Design units per window pixel on each axis (window pixels = design * scale).
    Vec2 getViewScale() const { return viewScale_; }
    // Window pixel (origin top-left) to design point (origin bottom-left), and back.
    Vec2 windowToDesign(Vec2 pixel) const;
    Vec2 designToWindow(Vec2 design) const;
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    // Scenes.
    void runWithScene(Scene* scene);
    // Applied at the start of the next frame; fadeSeconds > 0 fades through `color`.
    void replaceScene(Scene* scene, float fadeSeconds = 0.f, Color3B color = colors::Black);
    Scene* getRunningScene() const { return running_; }
    bool isReplacementPending() const { return pending_ != nullptr; }
    bool isFading() const { return fadeOut_ != nullptr || fadeElapsed_ < fadeTime_; }
    // While fading: the scene being left (first half), the overlay colour and its alpha 0..1.
    Scene* getFadingOutScene() const { return fadeOut_; }
    Color3B getFadeColor() const { return fadeColor_; }
    float getFadeOverlayAlpha() const;
    // A node that stands over every scene, whichever runs: drawn last, its actions and timers
    // run every frame, it takes no input. For short notices that must outlive a scene change.
    // The director keeps a reference; nullptr drops it.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notification_; }
    // Names of the scenes that became the running scene, in order (tests read it).
    const std::vector<std::string>& sceneLog() const { return sceneLog_; }

    // The frame loop.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void step(float dt);
    bool isInFrame() const { return inFrame_; }
    double getTotalTime() const { return totalTime_; }
    uint64_t getFrameCount() const { return frames_; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // Drops every scene, timer, action, listener and queued event; the time starts at 0.
    // Window and design settings are kept.
    void reset();

  private:
    Director();
    void applyPending();
    void finishFade();
    void updateView();

    Size frameSize_{1136, 640};
    Size designSize_{1136, 640};
    Size visibleSize_{1136, 640};
    Vec2 viewScale_{1, 1};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float contentScale_ = 1.f;
    double interval_ = 1.0 / 60.0;

    Scene* running_ = nullptr;
    Scene* pending_ = nullptr;
    float pendingFade_ = 0.f;
    Color3B pendingColor_;
    Scene* fadeOut_ = nullptr;  // the scene being left, kept for drawing the first half
    Node* notification_ = nullptr;
    float fadeTime_ = 0.f, fadeElapsed_ = 0.f;
    Color3B fadeColor_;
    std::vector<std::string> sceneLog_;

    bool paused_ = false;
    bool inFrame_ = false;
    double totalTime_ = 0;
    uint64_t frames_ = 0;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;
};

}  // namespace eng
