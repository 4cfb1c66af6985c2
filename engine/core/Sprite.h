// A sprite: a picture from the asset catalog.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Node.h"

namespace eng {

class Sprite : public Node {
  public:
    // A name the catalog doesn't know logs one warning and gives a visible placeholder.
    static Sprite* create(const std::string& picture) { return makeNode<Sprite>(picture); }
    static Sprite* create() { return makeNode<Sprite>(std::string()); }
    bool init(const std::string& picture);
    Kind kind() const override { return Kind::Sprite; }

    // Changes the picture and the content size to the new picture's size.
    void setPicture(const std::string& picture);
    const std::string& getPicture() const { return picture_; }
    bool isPlaceholder() const { return placeholder_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    // Source rectangle inside the picture (design units); empty means the whole picture.
    void setTextureRect(const Rect& r);
    const Rect& getTextureRect() const { return texRect_; }

    // The picture's colour under a world point, through the node's transform; nullopt when
    // the point is outside the picture or there are no pixels for it.
    std::optional<Color4B> pixelAtWorld(Vec2 world) const;

  private:
    std::string picture_;
    bool placeholder_ = false;
    bool flipX_ = false, flipY_ = false;
    Rect texRect_;
};

}  // namespace eng
