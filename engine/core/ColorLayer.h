// A plain coloured rectangle (dimmed backdrops, fades).
#pragma once

#include "engine/core/Layer.h"

namespace eng {

class ColorLayer : public Layer {
  public:
    // Width/height 0: the visible size.
    static ColorLayer* create(Color4B color, float width = 0, float height = 0) {
        return makeNode<ColorLayer>(color, width, height);
    }
    bool init(Color4B color, float width, float height);
    Kind kind() const override { return Kind::ColorLayer; }
};

}  // namespace eng
