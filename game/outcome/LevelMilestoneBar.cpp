/*
 * Holds the table of level groups and looks up the one containing a level.
 */
#include "game/outcome/LevelMilestoneBar.h"

namespace LevelMilestoneBar {

// The pictures of groups 3 to 7 run backwards (7 down to 3).
const MilestoneSegment kSegments[kSegmentCount] = {
    {3, 12, 1},     {13, 21, 2},    {22, 31, 7},    {32, 40, 6},    {41, 50, 5},
    {51, 60, 4},    {61, 70, 3},    {71, 80, 8},    {81, 95, 9},    {96, 110, 10},
    {111, 125, 11}, {126, 140, 12}, {141, 155, 13}, {156, 170, 14}, {171, 185, 15},
};

const MilestoneSegment* SegmentOf(int level) {
    // Both ends count and ranges don't overlap: 21 closes one group, 22 opens the next.
    for (const MilestoneSegment& s : kSegments)
        if (level >= s.first && level <= s.last) return &s;
    return nullptr;
}

}  // namespace LevelMilestoneBar
