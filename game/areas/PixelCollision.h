// The pixel-exact hit test of the areas' long press: does a picture cover a point with a pixel
// that has some red? One instance for the whole game, made on first use and never destroyed.
#pragma once

#include "engine/core/Geometry.h"

namespace eng {
class Sprite;
}

class PixelCollision {
  public:
    static PixelCollision* getInstance();
    virtual ~PixelCollision() = default;

    // `point` is in the coordinates of the picture's parent (the room for the area items); the
    // picture must have a parent. True when the picture, drawn alone at its opacity over
    // transparent black, leaves a red byte above 0 under the point: a transparent pixel misses,
    // and so does any pixel of a picture at opacity 0. The picture is read through its full
    // transform, so the pan layer's zoom and position are included, and left as it was. Its
    // pixels come from the asset catalog, which reads each picture once.
    bool collidesWithPoint(const eng::Sprite* picture, eng::Vec2 point) const;

  private:
    PixelCollision() = default;
    static PixelCollision* s_instance;
};
