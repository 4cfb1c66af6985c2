// The pan and zoom layer that holds an area's room: a transparent colour layer the player drags
// with one finger and pinches with two while the area shows its design layout. Its position stays
// inside its pan bounds and its zoom between 1.0 and 1.2; a drag coasts to a stop after the finger
// lifts; the zoom is published in GameGlobals::_scaleCommon. The area keeps it in GameGlobals
// (pzLayer2, pzLayerPA2, pzLayerPA3) and puts its room holder in it; the area's own touch handlers
// get the same touches (taps on the room).
//
// The gestures act only while no panel or popup stands over the area (isPanelOpen), no level or
// daily reward is open over it (isPlayAreaOpen) and the design layout is shown
// (isPlayAreaPnlOpen). A lifted finger always leaves the held list, whatever the gates say, and
// when the dispatcher dropped events (input was off) the held list starts afresh, so a finger
// that went unseen never turns the next drag into a pinch.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/ColorLayer.h"
#include "engine/run/Input.h"

class Scroll_Scale : public eng::ColorLayer {
  public:
    // The picture argument is not used.
    static Scroll_Scale* create(const char* picture = nullptr);
    bool init();

    // Stores the bounds (x, y, width, height; all zero: no clamping) and sets the minimum zoom
    // to 1.0.
    void SetPanBoundsRect(eng::Rect bounds);
    const eng::Rect& panBounds() const { return bounds_; }
    // Clamps s to [minimum, maximum], applies it and places the layer again, so the bounds
    // follow the new zoom.
    void setScale(float s);
    // Every move of the layer goes through here: set p, then clamp it to the bounds.
    void setPosition(eng::Vec2 p);
    float minimumScale() const { return minScale_; }
    float maximumScale() const { return maxScale_; }

    void onEnter() override;
    void onExit() override;
    // Coasting after a drag (every frame, not gated).
    void update(float dt) override;

    // The all-at-once touch handlers (the engine hands them one touch at a time).
    void onTouchesBegan(const std::vector<eng::Touch*>& touches);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches);

    // What the gestures left (for the window's statistics and tests).
    size_t heldCount() const { return held_.size(); }
    eng::Vec2 driftDirection() const { return drift_; }
    double driftSpeed() const { return speed_; }

  private:
    struct Held {
        int id = 0;
        eng::Vec2 location;
    };
    // True while a panel, a level or the hub layout keeps the gestures off.
    static bool Gated();
    // Forgets every held touch when the dispatcher dropped events since the last look: a
    // finger lifted (or moved) while input was off was never seen to.
    void CatchUpWithDispatcher();
    Held* Find(int id);
    void Pan(const eng::Touch& touch);
    void Pinch(const eng::Touch& moved);
    void Coast(float dt);

    eng::Rect bounds_;
    float minScale_ = 1.0f;
    float maxScale_ = 1.2f;

    std::vector<Held> held_;
    eng::Vec2 drift_;     // accumulated drag, per content width and height
    eng::Vec2 lastDrag_;  // the previous one-finger delta
    double speed_ = 0;    // coasting speed
    size_t seenDropped_ = 0;
    std::shared_ptr<eng::MultiTouchListener> listener_;
};
