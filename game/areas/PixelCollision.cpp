#include "game/areas/PixelCollision.h"

#include "engine/core/Sprite.h"
#include "game/frame/PixelProbe.h"

PixelCollision* PixelCollision::s_instance = nullptr;

PixelCollision* PixelCollision::getInstance() {
    if (!s_instance) s_instance = new PixelCollision();
    return s_instance;
}

bool PixelCollision::collidesWithPoint(const eng::Sprite* picture, eng::Vec2 point) const {
    return PixelProbe::RedAt(picture, point, PixelProbe::Children::Ignored);
}
