/*
 * Sizes the layer, then splits the colour into a tint and an opacity.
 */
#include "engine/core/ColorLayer.h"

namespace eng {

bool ColorLayer::init(Color4B color, float width, float height) {
    Layer::init();
    if (width > 0 || height > 0) setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

}  // namespace eng
