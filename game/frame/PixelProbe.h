// What a picture draws under a point, read back from the asset catalog's pixels: the test behind
// every tap that must land on a drawn part of a picture rather than on its transparent margin
// (the areas' long press on an item, the mini game's tilted tiles).
//
//   if (PixelProbe::RedAt(tile, point, PixelProbe::Children::Drawn)) ...
//
// The node is drawn alone over transparent black, through its own transform (position, anchor,
// scale, rotation) and, when asked, with its visible children in drawing order (negative depths
// under it, the rest over it), each blended over what lies beneath by its picture's alpha. An
// invisible node draws nothing. Only sprites have pixels; other nodes pass their children on.
#pragma once

#include "engine/core/Geometry.h"

namespace eng {
class Node;
}

namespace PixelProbe {

enum class Children {
    Ignored,  // the node's own picture alone
    Drawn,    // the node with its visible children
};

// The colour drawn under `point`, given in the space of the node's parent. Transparent black
// (all 0) when nothing is drawn there, or when the node has no parent.
eng::Color4B DrawnAt(const eng::Node* node, eng::Vec2 point, Children children);

// The hit rule: the colour drawn under the point has a red component above 0. A transparent
// pixel is a miss, and so is a drawn pixel with no red at all (pure black, green or blue).
bool RedAt(const eng::Node* node, eng::Vec2 point, Children children);

}  // namespace PixelProbe
