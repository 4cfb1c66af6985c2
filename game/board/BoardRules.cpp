/*
 * The scans read only slots 1 to 14 of the rack list, which leaves 0 free to mean that no slot was
 * found.
 */
#include "game/board/BoardRules.h"

#include <algorithm>
#include <vector>

namespace board {

int SameKindSlot(const int* rackKinds, int searchLimit, int kind) {
    // Going down finds the highest match: kinds 5, 5, 7 with limit 4 and kind 5 give slot 3.
    for (int s = std::min(searchLimit - 1, kRackEntries - 2); s >= 1; --s) {
        if (rackKinds[s] == kind) return s + 1;
    }
    return 0;
}

int EmptySlot(const int* rackKinds, int searchLimit) {
    for (int s = 1; s <= std::min(searchLimit, kRackEntries - 1); ++s) {
        if (rackKinds[s] == 0) return s;
    }
    return 0;
}

int FirstEqualWindow(const int* rackKinds, int capacity) {
    // Stopping at 12 keeps s + 2 within the last entry, 14.
    for (int s = 1; s <= std::min(capacity, kRackEntries - 3); ++s) {
        if (rackKinds[s] == rackKinds[s + 1] && rackKinds[s] == rackKinds[s + 2]) return s;
    }
    return 0;
}

bool RackHoldsTriple(const int* rackKinds, int capacity) {
    const int s = FirstEqualWindow(rackKinds, capacity);
    return s != 0 && rackKinds[s] != 0;
}

}  // namespace board
