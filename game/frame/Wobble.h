// The wobble: the button feedback of the privacy and settings popups in place of the press
// animation. Three scale steps on the pressed button, to (0.9, 1), then (1, 0.9), then (1, 1)
// times the fit scale. It does not switch input off.
#pragma once

#include <memory>

#include "engine/action/Actions.h"
#include "game/frame/GameGlobals.h"

inline std::shared_ptr<eng::Sequence> MakeWobble(float stepSeconds = 0.1f) {
    const float fx = FitScaleX();
    const float fy = FitScaleY();
    return eng::Sequence::create({
        eng::ScaleTo::create(stepSeconds, 0.9f * fx, fy),
        eng::ScaleTo::create(stepSeconds, fx, 0.9f * fy),
        eng::ScaleTo::create(stepSeconds, fx, fy),
    });
}
