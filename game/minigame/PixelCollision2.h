// The mini game's pixel point test: does a point lie on a drawn pixel of a tile (its box and the
// picture on it)? One instance for the whole game, made on first use and never destroyed.
#pragma once

#include "engine/core/Geometry.h"

namespace eng {
class Node;
}

class PixelCollision2 {
  public:
    static PixelCollision2* getInstance();
    virtual ~PixelCollision2() = default;

    // `point` is in the space of the sprite's parent. True when the sprite, drawn alone with its
    // visible children over transparent black, shows a pixel with some red under the point; an
    // invisible sprite draws nothing. The sprite is left as it was.
    bool collidesWithPoint(const eng::Node* sprite, eng::Vec2 point) const;

  private:
    PixelCollision2() = default;
    static PixelCollision2* s_instance;
};
