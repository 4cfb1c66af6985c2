/*
 * Blends the pixels a node tree shows at one point into a single 8-bit colour. DrawnAt turns the
 * point into world space and starts an empty Mix, Draw walks the tree from back to front, and
 * DrawOwn adds a sprite's pixel on the way. RedAt reads only the red of that result.
 */
#include "game/frame/PixelProbe.h"

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

namespace PixelProbe {

namespace {

// Channels run from 0 to 255 with colour already weighted by alpha: red 200 at alpha 51 over
// nothing gives r = 40, a = 51.
struct Mix {
    float r = 0, g = 0, b = 0, a = 0;

    // Source-over: the new pixel by its alpha over what is there.
    void over(const eng::Color4B& c) {
        const float sa = c.a / 255.f;
        r = c.r * sa + r * (1.f - sa);
        g = c.g * sa + g * (1.f - sa);
        b = c.b * sa + b * (1.f - sa);
        a = c.a + a * (1.f - sa);
    }
};

void DrawOwn(const eng::Node* node, eng::Vec2 world, Mix& mix) {
    if (node->kind() != eng::Node::Kind::Sprite) return;
    const auto* sprite = static_cast<const eng::Sprite*>(node);
    if (auto pixel = sprite->pixelAtWorld(world)) mix.over(*pixel);
}

void Draw(const eng::Node* node, eng::Vec2 world, Children children, Mix& mix) {
    if (!node->isVisible()) return;
    if (children == Children::Ignored) {
        DrawOwn(node, world, mix);
        return;
    }
    bool ownDrawn = false;
    for (const eng::Node* child : node->sortedChildren()) {
        // The node's own picture goes in just before the first child of depth 0 or more, which
        // relies on children sorted by ascending depth.
        if (!ownDrawn && child->getLocalZOrder() >= 0) {
            DrawOwn(node, world, mix);
            ownDrawn = true;
        }
        Draw(child, world, children, mix);
    }
    // Still undrawn when there are no children or only negative depths.
    if (!ownDrawn) DrawOwn(node, world, mix);
}

uint8_t Byte(float v) {
    if (v <= 0.f) return 0;
    if (v >= 255.f) return 255;
    return static_cast<uint8_t>(v + 0.5f);
}

}  // namespace

eng::Color4B DrawnAt(const eng::Node* node, eng::Vec2 point, Children children) {
    if (!node || !node->getParent()) return {0, 0, 0, 0};
    const eng::Vec2 world = node->getParent()->convertToWorldSpace(point);
    Mix mix;
    Draw(node, world, children, mix);
    return {Byte(mix.r), Byte(mix.g), Byte(mix.b), Byte(mix.a)};
}

bool RedAt(const eng::Node* node, eng::Vec2 point, Children children) {
    // A faint red that rounds to 0 is no red, as an 8-bit read-back would see it.
    return DrawnAt(node, point, children).r != 0;
}

}  // namespace PixelProbe
