/*
 * Sizes a new scene to the director's current visible area.
 */
#include "engine/core/Scene.h"

#include "engine/run/Director.h"

namespace eng {

bool Scene::init() {
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

}  // namespace eng
