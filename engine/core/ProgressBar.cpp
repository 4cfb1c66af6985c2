/*
 * Stores the picture a bar shows, sizes the node to it and keeps the fill level in range.
 */
#include "engine/core/ProgressBar.h"

#include <algorithm>

#include "engine/services/Assets.h"

namespace eng {

bool ProgressBar::init(const std::string& picture) {
    setAnchorPoint({0.5f, 0.5f});
    picture_ = picture;
    setContentSize(AssetCatalog::instance().pictureSize(picture));
    return true;
}

void ProgressBar::setPercentage(float p) {
    // For example, 130 is stored as 100.
    percentage_ = std::clamp(p, 0.f, 100.f);
}

}  // namespace eng
