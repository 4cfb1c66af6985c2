#include "engine/core/ColorLayer.h"

#include <algorithm>

#include "engine/core/ProgressBar.h"
#include "engine/run/Director.h"
#include "engine/services/Assets.h"

namespace eng {

bool ColorLayer::init(Color4B color, float width, float height) {
    Layer::init();
    if (width > 0 || height > 0) setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

bool ProgressBar::init(const std::string& picture) {
    setAnchorPoint({0.5f, 0.5f});
    picture_ = picture;
    setContentSize(AssetCatalog::instance().pictureSize(picture));
    return true;
}

void ProgressBar::setPercentage(float p) {
    percentage_ = std::clamp(p, 0.f, 100.f);
}

}  // namespace eng
