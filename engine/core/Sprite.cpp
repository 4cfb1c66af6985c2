/*
 * Keeps a sprite's content size matched to its picture or source rectangle, and finds the
 * picture's colour under a world point.
 */
#include "engine/core/Sprite.h"

#include "engine/services/Assets.h"

namespace eng {

bool Sprite::init(const std::string& picture) {
    setAnchorPoint({0.5f, 0.5f});
    setPicture(picture);
    return true;
}

void Sprite::setPicture(const std::string& picture) {
    picture_ = picture;
    // The old rectangle belonged to the previous picture, so a caller must set it again after
    // this.
    texRect_ = Rect();
    if (picture.empty()) {
        placeholder_ = false;
        setContentSize({0, 0});
        return;
    }
    auto& cat = AssetCatalog::instance();
    placeholder_ = !cat.knows(picture);
    setContentSize(cat.pictureSize(picture));  // unknown: warning once, default size
}

void Sprite::setTextureRect(const Rect& r) {
    texRect_ = r;
    setContentSize(r.size);
}

std::optional<Color4B> Sprite::pixelAtWorld(Vec2 world) const {
    if (picture_.empty()) return std::nullopt;
    Vec2 p = convertToNodeSpace(world);
    const Size& s = getContentSize();
    if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return std::nullopt;
    // Mirror inside the shown area before adding the rectangle's origin: with width 40 and origin
    // x 100, x 10 becomes 30, then 130.
    if (flipX_) p.x = s.width - p.x;
    if (flipY_) p.y = s.height - p.y;
    if (texRect_.size.width > 0) p = p + texRect_.origin;
    return AssetCatalog::instance().pixelAt(picture_, p);
}

}  // namespace eng
