// The fixed per-level tables: tile counts, shared layouts, group sizes, key presets, red bugs,
// sheep and the introduction levels.
#include "game/levels/LevelTables.h"

#include <algorithm>
#include <array>

namespace {

// Level n is at index n - 1, so the order of the numbers is the data; inserting one would shift
// the levels after it.
constexpr std::array<int16_t, kLevelsWithData> kTileCounts = {
    9,   15,  27,  30,  45,  54,  63,  60,  96,  81,   // 1..10
    54,  114, 90,  81,  90,  81,  108, 54,  90,  96,   // 11..20
    75,  96,  63,  66,  72,  54,  60,  84,  108, 93,   // 21..30
    81,  90,  105, 93,  105, 84,  60,  69,  99,  126,  // 31..40
    87,  72,  69,  54,  66,  63,  72,  69,  111, 72,   // 41..50
    81,  63,  69,  84,  69,  57,  126, 93,  63,  72,   // 51..60
    111, 102, 60,  75,  90,  72,  81,  69,  123, 72,   // 61..70
    66,  66,  87,  114, 66,  102, 75,  72,  87,  138,  // 71..80
    102, 120, 114, 126, 117, 99,  90,  99,  72,  126,  // 81..90
    102, 105, 129, 117, 102, 75,  81,  117, 105, 75,   // 91..100
    96,  120, 120, 93,  96,  84,  81,  96,  81,  87,   // 101..110
    54,  33,  72,  54,  39,  45,  90,  63,  42,  60,   // 111..120
    57,  66,  45,  63,  57,  90,  99,  144, 102, 90,   // 121..130
    105, 81,  81,  63,  108, 54,  135, 96,  63,  66,   // 131..140
    81,  90,  105, 93,  99,  84,  81,  69,  99,  132,  // 141..150
    87,  72,  69,  54,  66,  57,  72,  69,  111, 72,   // 151..160
    81,  63,  69,  84,  69,  57,  126, 93,  63,  72,   // 161..170
    111, 102, 60,  75,  90,  72,  81,  69,  123, 72,   // 171..180
    66,  66,  87,  114, 66,  84,  60,  69,  99,  126,  // 181..190
    87,  72,  69,  54,  66,  63,  72,  69,  111, 72,   // 191..200
    81,  63,  69,  84,  69,  57,  126, 93,  63,  72,   // 201..210
    111, 102, 60,  75,  90,  72,  81,  69,  123, 72,   // 211..220
    66,  66,  87,  114, 66,  102, 75,  72,  87,  138,  // 221..230
    102, 120, 114, 126, 117, 99,  90,  99,  72,  126,  // 231..240
    102, 105, 129, 117, 102, 75,  81,  117, 105, 75,   // 241..250
    96,  120, 120, 93,  96,  84,  81,  96,  81,  87,   // 251..260
    54,  33,  72,  54,  39,  45,  90,  63,  42,  60,   // 261..270
    57,  66,  45,  63,  57,  90,  99,  144, 102, 90,   // 271..280
    105, 81,  81,  63,  108, 54,  135, 96,  63,  66,   // 281..290
    81,  90,  105, 93,  99,  84,  81,  69,  99,  132,  // 291..300
};

bool InList(std::initializer_list<int> list, int level) {
    return std::find(list.begin(), list.end(), level) != list.end();
}

}  // namespace

// Takes catalogue numbers and answers 0 outside them. LevelTileCount maps the level first, so
// replayed levels still get a count.
int LevelTableTileCount(int level) {
    if (level < 1 || level > kLevelsWithData) return 0;
    return kTileCounts[level - 1];
}

// Follows the sharing rules until a level owns its layout. Level 291 goes to 141 by the first
// rule, then to 31 by the second, and 31 owns its layout. Level 184 goes to 74, which the share
// table sends to 12. Both recursive steps lower the number, so the recursion ends.
int LevelLayoutOwner(int level) {
    if (level < 1 || level > kLevelsWithData) return 0;
    // Levels 186 to 300 repeat the layouts of 36 to 150.
    if (level >= 186) return LevelLayoutOwner(level - 150);
    // The four listed levels are exceptions to the shift by 110 and fall through to own their
    // layouts. Level 295 therefore ends at 145, not at 35.
    if (level >= 141 && level <= 185 && !InList({145, 147, 150, 156}, level)) {
        return LevelLayoutOwner(level - 110);
    }
    struct Share {
        int level, owner;
    };
    // The owners here are returned without another lookup, so each must own its layout: a new row
    // must not name an owner that itself appears as a sharing level.
    static constexpr Share kShares[] = {
        {74, 12},  {83, 40},  {114, 18}, {136, 18}, {118, 23}, {139, 23},
        {120, 27}, {124, 52}, {134, 52}, {125, 56}, {126, 79}, {130, 87},
        {131, 99}, {132, 97}, {133, 51}, {135, 17}, {138, 22}, {140, 24},
    };
    for (const Share& s : kShares) {
        if (s.level == level) return s.owner;
    }
    return level;
}

// Maps the level first, so level 301 and up use the size of the catalogue level they replay. The
// lists do not overlap, and a level in none of them gets 9.
int LevelGroupSize(int level) {
    level = LevelPlayedAs(level);
    if (InList({1,   3,   4,   6,   8,   9,   11,  15,  17,  18,  20,  21,  23,  24,  26,  27,  31,
                37,  39,  40,  42,  46,  47,  51,  52,  54,  55,  56,  58,  60,  72,  74,  83,  116,
                119, 122, 124, 125, 127, 141, 149, 187, 189, 190, 192, 196, 197, 201, 202, 204, 205,
                206, 208, 210, 222, 233, 234, 266, 269, 272, 274, 275, 277, 291, 299},
               level)) {
        return 6;
    }
    if (InList({13, 35, 79, 80, 103, 229, 230, 253}, level)) return 12;
    if (InList({84, 93, 243}, level)) return 15;
    return 9;
}

// Goes by the level's own number, not by its layout or the level it replays: 205 shares the layout
// of 55 but has no preset, and neither has a level above 300. An empty result differs from 0,
// which is a preset value of its own.
std::optional<int> LevelKeyPreset(int level) {
    level = LevelNumberFor(level);
    if (InList({51, 55, 59, 69, 86}, level)) return 0;
    if (InList({52, 56, 62, 70, 89}, level)) return 5;
    if (InList({53, 57, 63, 79, 133}, level)) return 10;
    if (InList({54, 58, 66, 84, 134}, level)) return 15;
    return std::nullopt;
}

// Repeats of a layout need their own entry: 115 and 265 are both listed. Numbers above 300 are not
// mapped back, so they give 0.
int LevelRedBugCount(int level) {
    level = LevelNumberFor(level);
    if (InList({111, 112, 116, 152, 159, 165, 169, 174, 262}, level)) return 1;
    if (InList({115, 119, 265, 269}, level)) return 2;
    return 0;
}

bool IsSheepLevel(int level) {
    return InList({156, 157, 158, 161, 164, 166, 167, 168, 170}, LevelNumberFor(level));
}

namespace {

// These arrays are named constants at namespace scope because rows of kIntroductions refer to
// them; they have to live as long as that table does.
constexpr int kLift22[] = {94};
constexpr int kLift32[] = {89, 90};
constexpr int kLift41[] = {85};
constexpr int kLift61[] = {111};
constexpr int kLift71[] = {59};
constexpr int kLift81[] = {89, 90, 79};
constexpr int kLift96[] = {49};
constexpr int kLift126[] = {78};
constexpr int kLift171[] = {111};

using F = IntroducedFeature;
// One row per introduced feature, with the level that introduces it. The third value may be null,
// as for level 12, so users must check it before treating it as a string. The key strings are not
// derivable from the level number, as the row for 61 shows, so they should be read from here.
constexpr LevelIntroduction kIntroductions[] = {
    {6, F::Undo, "UndoUnLock", {}},
    {7, F::Shuffle, "ShuffleUnLock", {}},
    {9, F::Magnet, "HintUnLock", {}},
    {10, F::ThreeUndo, "3UndoUnLock", {}},
    {12, F::ExtraSlot, nullptr, {}},
    {13, F::Glue, "Tile_PlayAreaFirstIndication13", {}},
    {22, F::Ice, "Tile_PlayAreaFirstIndication22", kLift22},
    {32, F::TileMaker, "Tile_PlayAreaFirstIndication32", kLift32},
    {41, F::Bomb, "Tile_PlayAreaFirstIndication41", kLift41},
    // The grass introduction is remembered under the key with 66.
    {61, F::Grass, "Tile_PlayAreaFirstIndication66", kLift61},
    {71, F::Chain, "Tile_PlayAreaFirstIndication71", kLift71},
    {81, F::Fog, "Tile_PlayAreaFirstIndication81", kLift81},
    {96, F::Curtain, "Tile_PlayAreaFirstIndication96", kLift96},
    {111, F::RedBug, "Tile_PlayAreaFirstIndication111", {}},
    {126, F::MysteryBox, "Tile_PlayAreaFirstIndication126", kLift126},
    {141, F::WildCard, "Tile_PlayAreaFirstIndication141", {}},
    {156, F::Sheep, "Tile_PlayAreaFirstIndication156", {}},
    {171, F::Gift, "Tile_PlayAreaFirstIndication171", kLift171},
};

}  // namespace

// Returns a pointer into the static table, which the caller must not free, or null for a level
// that introduces nothing. Zero and negative numbers look up level 1, which has no row. Levels
// above 300 are not mapped to the one they replay, so an introduction is not found again there.
const LevelIntroduction* FindLevelIntroduction(int level) {
    level = LevelNumberFor(level);
    for (const LevelIntroduction& intro : kIntroductions) {
        if (intro.level == level) return &intro;
    }
    return nullptr;
}

std::span<const LevelIntroduction> LevelIntroductions() {
    return kIntroductions;
}
