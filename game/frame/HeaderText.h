// The counters on the header panels (coins, lives, diamonds) on every screen: cream letters
// with a brown rim, which read on the navy panels and on whatever a panel is drawn over, in a
// box between the panel's icon and its "+" so a long number draws smaller instead of running
// into the button.
#pragma once

#include "engine/core/Label.h"

inline constexpr eng::Color4B kHeaderText{255, 244, 214, 255};
inline constexpr eng::Color4B kHeaderRim{179, 75, 34, 255};
inline constexpr int kHeaderRimWidth = 2;
inline constexpr eng::Size kHeaderCounterBox{64, 40};

inline void StyleHeaderCounter(eng::Label* label, bool boxed = true) {
    if (!label) return;
    label->setTextColor(kHeaderText);
    label->enableOutline(kHeaderRim, kHeaderRimWidth);
    if (boxed) {
        label->setDimensions(kHeaderCounterBox);
        label->setOverflow(eng::TextOverflow::Shrink);
    }
}
