/*
 * Hands the point test to PixelProbe::RedAt with drawn children included; the shared instance,
 * made on first request, keeps no state.
 */
#include "game/minigame/PixelCollision2.h"

#include "game/frame/PixelProbe.h"

PixelCollision2* PixelCollision2::s_instance = nullptr;

PixelCollision2* PixelCollision2::getInstance() {
    if (!s_instance) s_instance = new PixelCollision2();
    return s_instance;
}

bool PixelCollision2::collidesWithPoint(const eng::Node* sprite, eng::Vec2 point) const {
    return PixelProbe::RedAt(sprite, point, PixelProbe::Children::Drawn);
}
