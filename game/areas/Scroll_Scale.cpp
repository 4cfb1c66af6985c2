#include "game/areas/Scroll_Scale.h"

Scroll_Scale* Scroll_Scale::create(const char*) {
    return eng::makeNode<Scroll_Scale>();
}

bool Scroll_Scale::init() {
    // Red at opacity 0: it draws nothing.
    if (!eng::ColorLayer::init({255, 0, 0, 0}, 0, 0)) return false;
    setAnchorPoint({0, 0});
    maxScale_ = 1.2f;
    minScale_ = 1.0f;
    return true;
}

void Scroll_Scale::SetPanBoundsRect(eng::Rect bounds) {
    bounds_ = bounds;
    minScale_ = 1.0f;
}

void Scroll_Scale::setScale(float s) {
    if (!(minScale_ < s)) s = minScale_;
    if (!(s < maxScale_)) s = maxScale_;
    eng::Node::setScale(s);
    setPosition(getPosition());
}

void Scroll_Scale::setPosition(eng::Vec2 p) {
    eng::Node::setPosition(p);
    const eng::Rect& b = bounds_;
    if (b.origin.x == 0 && b.origin.y == 0 && b.size.width == 0 && b.size.height == 0) return;
    const float s = getScale();
    const eng::Size cs = getContentSize();
    // Each test reads the requested coordinate; when the two limits of an axis cross, the later
    // rule of that axis wins.
    float x = p.x, y = p.y;
    if (p.x < b.origin.x * s + cs.width) x = b.origin.x * s + cs.width;
    if (p.x > (b.origin.x + b.size.width) * s) x = (b.origin.x + b.size.width) * s;
    if (p.y > (b.origin.y + b.size.height) * s) y = (b.origin.y + b.size.height) * s;
    if (p.y < b.origin.y * s + cs.height) y = b.origin.y * s + cs.height;
    eng::Node::setPosition(x, y);
}
