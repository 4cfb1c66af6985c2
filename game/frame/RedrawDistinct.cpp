#include "game/frame/RedrawDistinct.h"

#include <algorithm>
#include <vector>

void RedrawUntilDistinctPlain(int* entries, int count, int range,
                              const std::function<uint32_t()>& draw) {
    if (count < 2 || range < 1) return;
    bool again = true;
    while (again) {
        again = false;
        for (int a = 0; a < count && !again; ++a) {
            for (int b = a + 1; b < count; ++b) {
                if (entries[a] == entries[b]) {
                    entries[b] = static_cast<int>(draw() % static_cast<uint32_t>(range)) + 1;
                    again = true;
                    break;
                }
            }
        }
    }
}

void RedrawUntilDistinct(int* entries, int count, int range,
                         const std::function<uint32_t()>& draw) {
    if (count < 2 || range < 1) return;
    // The first equal pair of the scan is (p1, p2) of the value whose first position p1 comes
    // first among the values that occur twice or more, p2 being that value's second position.
    // Keeping each value's positions in order finds it without rescanning all pairs.
    int lo = 1, hi = range;
    for (int i = 0; i < count; ++i) {
        lo = std::min(lo, entries[i]);
        hi = std::max(hi, entries[i]);
    }
    if (static_cast<long long>(hi) - lo > 65536) {
        RedrawUntilDistinctPlain(entries, count, range, draw);
        return;
    }
    std::vector<std::vector<int>> positions(static_cast<size_t>(hi - lo + 1));
    for (int i = 0; i < count; ++i) positions[static_cast<size_t>(entries[i] - lo)].push_back(i);
    for (;;) {
        int first = -1;
        for (int a = 0; a < count; ++a) {
            const auto& at = positions[static_cast<size_t>(entries[a] - lo)];
            if (at.size() >= 2 && at.front() == a) {
                first = a;
                break;
            }
        }
        if (first < 0) return;
        auto& at = positions[static_cast<size_t>(entries[first] - lo)];
        const int b = at[1];
        at.erase(at.begin() + 1);
        const int fresh = static_cast<int>(draw() % static_cast<uint32_t>(range)) + 1;
        entries[b] = fresh;
        auto& to = positions[static_cast<size_t>(fresh - lo)];
        to.insert(std::lower_bound(to.begin(), to.end(), b), b);
    }
}
