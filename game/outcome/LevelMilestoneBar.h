// LevelMilestoneBar: the won popup's progress bar over fixed groups of levels. Each win fills one
// step of its group; the win on a group's last level shows the group's gift picture (a show
// only: nothing is granted or stored). Levels 1, 2 and 186 on belong to no group, and the bar
// is not shown for them.
//
//   const MilestoneSegment* s = LevelMilestoneBar::SegmentOf(14);   // levels 13..21, picture 2
//   LevelMilestoneBar::FillFrom(14, *s);                             // 11 (percent)
#pragma once

struct MilestoneSegment {
    int first, last;  // levels, both included
    int picture;      // the reveal's "LCS_P_Obj_%d.png"
    int levels() const { return last - first + 1; }
};

namespace LevelMilestoneBar {

inline constexpr int kSegmentCount = 15;
extern const MilestoneSegment kSegments[kSegmentCount];

// The group of `level`, searched from the first; null when none holds it.
const MilestoneSegment* SegmentOf(int level);
// The step the win of `level` reaches within its group (1..levels).
inline int Step(int level, const MilestoneSegment& s) {
    return level - s.first + 1;
}
// The fill before and after the win, in whole percent (remainders dropped).
inline int FillFrom(int level, const MilestoneSegment& s) {
    return 100 * (level - s.first) / s.levels();
}
inline int FillTo(int level, const MilestoneSegment& s) {
    return 100 * (level - s.first + 1) / s.levels();
}

}  // namespace LevelMilestoneBar
