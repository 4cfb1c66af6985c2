// Redraw until distinct: the one loop that turns a row of random draws into distinct values (the
// deal's tile order and kind permutation, the daily cards' layout, the mini game's layout).
#pragma once

#include <cstdint>
#include <functional>

// Turns entries[0..count) into distinct values. The scan takes pairs (a, b), a before b, a from
// the first entry and b after it in order; at the first pair with equal values it replaces the
// later entry with draw() % range + 1 and starts the scan again, until a whole scan finds no
// equal pair. With count == range the result is a permutation of 1..range. Nothing is drawn
// when the entries are already distinct. The result (and the sequence of draws) is the same as
// the plain rescanning loop's; this version only finds the next pair faster.
void RedrawUntilDistinct(int* entries, int count, int range, const std::function<uint32_t()>& draw);

// The same repair written as the plain rescanning loop; the tests compare the two.
void RedrawUntilDistinctPlain(int* entries, int count, int range,
                              const std::function<uint32_t()>& draw);
