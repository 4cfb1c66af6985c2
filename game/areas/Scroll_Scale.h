// The pan and zoom layer that holds an area's room: a transparent colour layer whose position
// stays inside its pan bounds and whose scale stays between its minimum and maximum zoom. The
// area keeps it in GameGlobals (pzLayer2, pzLayerPA2, pzLayerPA3) and puts its room holder in
// it. Dragging and pinching it in the design layout are its gesture handlers' work.
#pragma once

#include "engine/core/ColorLayer.h"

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

  private:
    eng::Rect bounds_;
    float minScale_ = 1.0f;
    float maxScale_ = 1.2f;
};
