#include "game/areas/PixelCollision.h"

#include "engine/core/Sprite.h"
#include "game/frame/PixelProbe.h"

PixelCollision* PixelCollision::s_instance = nullptr;

PixelCollision* PixelCollision::getInstance() {
    if (!s_instance) s_instance = new PixelCollision();
    return s_instance;
}

bool PixelCollision::collidesWithPoint(const eng::Sprite* picture, eng::Vec2 point) const {
    if (!picture) return false;
    const eng::Color4B drawn = PixelProbe::DrawnAt(picture, point, PixelProbe::Children::Ignored);
    // The picture draws at its opacity: at 0 (a bought item's old picture) it leaves nothing.
    const int red = (drawn.r * picture->getDisplayedOpacity() + 127) / 255;
    return red != 0;
}
