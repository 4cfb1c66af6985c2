// Small pieces the level popups share.
#pragma once

#include <memory>

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace eng {
class Node;
}  // namespace eng

namespace outcome {

// Sound names shared by several popups.
inline constexpr const char* kTapSound = "tap button.mp3";
inline constexpr const char* kSemiBoldFont = "MohrRoundedAlt-SemiBold.ttf";
inline constexpr const char* kBoldFont = "MOHRROUNDEDALT-BOLD.TTF";
inline constexpr const char* kCloseSmall = "Popup_Close_Small.png";

void PlayOnce(const char* sound);

// Somewhere far off screen (9000 + 0..999 on each axis), for a piece that must vanish for good.
eng::Vec2 FarAway();

// A button's pop: ease-back-out to 1.2 in 0.1 s, then ease-back-out to 1.0 in 0.1 s.
std::shared_ptr<eng::Action> ButtonPop();
// Scale from 0 to 1 in `seconds` with an ease-back-out, after `delay`.
std::shared_ptr<eng::Action> PopIn(float delay, float seconds);

}  // namespace outcome
