#include "game/areas/PixelCollision.h"

#include "engine/core/Sprite.h"

PixelCollision* PixelCollision::s_instance = nullptr;

PixelCollision* PixelCollision::getInstance() {
    if (!s_instance) s_instance = new PixelCollision();
    return s_instance;
}

bool PixelCollision::collidesWithPoint(const eng::Sprite* picture, eng::Vec2 point) const {
    if (!picture || !picture->getParent()) return false;
    const eng::Vec2 world = picture->getParent()->convertToWorldSpace(point);
    auto pixel = picture->pixelAtWorld(world);
    return pixel && pixel->r != 0;
}
