// The board's plain rules, kept apart from the nodes so the tools and the tests can use them:
// the free-tile test, the duplicate repair of random draws, and the rack's slot rules.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/Geometry.h"
#include "game/frame/RedrawDistinct.h"

namespace board {

// Whether the circle of `radius` around `centre` meets `box`: the centre lies inside the box
// grown by `radius` with rounded corners. This is how an upper tile covers a lower tile's centre.
inline bool CircleMeetsBox(eng::Vec2 centre, const eng::Rect& box, float radius = 1.f) {
    const float w = box.size.width * 0.5f;
    const float h = box.size.height * 0.5f;
    const float dx = std::fabs(centre.x - box.midX());
    const float dy = std::fabs(centre.y - box.midY());
    if (dx > w + radius || dy > h + radius) return false;
    if (dx <= w || dy <= h) return true;
    const float ex = dx - w;
    const float ey = dy - h;
    return ex * ex + ey * ey <= radius * radius;
}

// The deal's redraw-until-distinct (game/frame/RedrawDistinct.h), under the board's names.
inline void RepairDuplicates(int* entries, int count, int range,
                             const std::function<uint32_t()>& draw) {
    RedrawUntilDistinct(entries, count, range, draw);
}
inline void RepairDuplicatesPlain(int* entries, int count, int range,
                                  const std::function<uint32_t()>& draw) {
    RedrawUntilDistinctPlain(entries, count, range, draw);
}

// Rack lists are 1-based: entry s belongs to slot s; 0 is an empty slot.
inline constexpr int kRackEntries = 15;

// Same-kind rule: slots (searchLimit - 1) down to 1; at the first that holds `kind` the new slot
// is the next one up. 0 when no slot holds it.
int SameKindSlot(const int* rackKinds, int searchLimit, int kind);

// Empty-slot rule: the lowest empty slot from 1 to searchLimit, or 0.
int EmptySlot(const int* rackKinds, int searchLimit);

// The first window of three equal entries starting at slots 1..capacity, or 0 when there is
// none. The window may hold three empty entries; callers tell that apart.
int FirstEqualWindow(const int* rackKinds, int capacity);

// Whether a triple of a kind stands in the rack by the window rule above (the first equal window
// holds a kind).
bool RackHoldsTriple(const int* rackKinds, int capacity);

}  // namespace board
