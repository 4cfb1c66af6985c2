// Names the level popups share.
#pragma once

namespace outcome {

inline constexpr const char* kSemiBoldFont = "MohrRoundedAlt-SemiBold.ttf";
inline constexpr const char* kBoldFont = "MOHRROUNDEDALT-BOLD.TTF";
inline constexpr const char* kCloseSmall = "Popup_Close_Small.png";

}  // namespace outcome
