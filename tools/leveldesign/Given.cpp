/*
 * Holds the hand-entered input of the level designer: a table of per-level special counts, four
 * complete layouts (1, 2, 3 and 12) and eleven complete special records. The layouts and records
 * are built by helpers in the unnamed namespace and reached through accessors that construct them
 * once and hand out const references, while the summary table is constant text indexed by level
 * number. The data overlaps: a level with a fixed record also has a summary, and the two agree, so
 * a change to one needs the matching change in the other.
 */
#include "tools/leveldesign/Given.h"

namespace design {

namespace {

// Rows of ten levels, first level of the row first.
const char* const kSummaryRows[][10] = {
    /* 10 */ {"", "", "", "g9", "g8", "g8", "g5", "g10", "g4", "g7"},
    /* 20 */ {"g9", "g7", "g7 i5", "g6 i7", "g7 i6", "g2 i7", "g4 i4", "g1 i5", "g5 i5", "-"},
    /* 30 */
    {"i5", "g5 i4", "s5", "g7 i5 s5+4", "g5 i4 s4", "g6 i6 s5", "g4 i3 s4+5", "g6 i3 s4", "g4 s5+4",
     "g7 i4 s4"},
    /* 40 */
    {"-", "g2 b2 s4", "g4 b2 s5", "i2 b2 s5", "g2 b1 s5+5", "g5 i3 b1", "g3 i1 b2", "g5 i4 b2",
     "g4 b2 s5", "g6 i2 b2 s5+5"},
    /* 50 */
    {"i1 b2 s5+3", "g5 i2 k5", "g4 i2 k5 s6", "g5 i1 k5 s6", "g4 k5 s4", "k5", "g2 k5 s5",
     "g5 k5 b2", "g5 k5 b2", "g1 k5 b1"},
    /* 60 */
    {"-", "g5 r3", "g6 r4 k5", "g3 r2 k5", "g5 r4", "r2", "k5 b2", "g1 i2 r2 b1", "g4 i2 r3 b2",
     "g6 r3 k5 b2"},
    /* 70 */
    {"g3 r3 k5 b1", "g4 r1 c4", "c2 b2 s6", "g5 c3 b1", "g5 r2 c2 b1", "r2 b1", "g4 r2 c2 b1",
     "g1 r1 c1 b1 s5", "g4 i1 r3 c2", "g4 r2 c2 k5 b1"},
    /* 80 */
    {"c3", "g5 i3 c2 b2 f3", "g5 r2 c1 b1 f3 s5+4", "g3 i4 r3 b1 f4", "k5 b2 f3", "g5 c1 b2 f4",
     "g4 i4 k5 s6", "g5 c2 f3", "g3 b1 f4 s6+6", "g4 c2 k5 b1"},
    /* 90 */
    {"f4", "g5 c2 b1 f4", "g4 r2 c1 b1", "g5 b1 f4", "g5 b1 f4", "-", "g5 b1 u2", "g4 r3 b1 u4",
     "g4 r2 b2 u3", "-"},
    /* 100 */
    {"g5 r2 b1 u3", "g3 r1 u3", "g3 r1 b1 u3", "g2 i3 u3", "g2 r1 b1 u4", "g2 i1 u3", "g2 i1 b2 u4",
     "r3 u4", "g2 c2 b2 u4", "g2 b3 u3"},
    /* 110 */
    {"g3 i3 u4", "i4 r2 c1", "-", "g3 i8 s6+6", "i4 c2 b1 u3", "g1 b1", "-", "g2 r4 u4 s4+5",
     "g4 i8 r1 u3", "-"},
    /* 120 */
    {"i4 r2 b2", "g2 r3 u4", "g2 i8 u2", "g2 c2 b2", "g3 i3 r1 c1 b1", "s5", "g2 b2 m3",
     "i2 r1 b2 m2", "g2 r1 b2 m2", "g3 r3 m2"},
    /* 130 */
    {"g3 i3 m1", "g1 i3 b2 m2", "r4 b4 m1", "g5 i2 k5 m1", "g4 i2 k5 m1 s6", "g5 c3 m1",
     "g4 i1 b2 m1", "g5 r3 u2", "g7 i5 m2", "g6 i7"},
    /* 140 */
    {"g7 i6 m1", "g5 i4 w", "g2 r2 s5 w", "g3 i3 b1 s5+4 w", "g5 i4 s4", "g3 i2 u2 w", "g4 i3 s4+5",
     "g2 f3 w", "g4 b1 s5+4 w", "g4 u4 s4 w"},
    /* 150 */
    {"r1 f3 u3 w", "b2 u3 s4", "s5 w", "b2 u3 s5 w", "g2 b1 s5+5", "g2 i3 b1 w", "-", "g4 r3",
     "b2 u3 s5", "g6 i2 u2 s5+5"},
    /* 160 */
    {"i1 b2 s5+3", "g3 u5", "g2 i2 k5 b1 s6 w", "g5 i1 k5 s6", "g4 k5 s4", "g2 k5", "g2 s5",
     "g3 b2", "g5 r2 b2", "g1 k5 b1"},
    /* 170 */
    {"u4", "g5 p3 r3", "g4 p4 r4", "g3 p3 u3", "p1 r4", "g2 p4 r2", "p2 k5 b2", "g1 p2 r2 b1",
     "g4 p3 r2 b2", "g3 p3 r3 b2"},
    /* 180 */
    {"g3 p3 k5 b1", "g2 p3 c4", "p2 c2 b2 s6", "g3 p2 c3 b1", "g3 p2 c2 b1", "p2 r2 b1",
     "g4 i3 s4+5", "g6 i3 s4", "g4 s5+4", "g7 i4 s4"},
    /* 190 */
    {"-", "g2 b2 s4", "g4 b2 s5", "i2 b2 s5", "g2 b1 s5+5", "g5 i3 b1", "g3 i1 b2", "g5 i4 b2",
     "g4 b2 s5", "g6 i2 b2 s5+5"},
    /* 200 */
    {"i1 b2 s5+3", "g5 i2", "g4 i2 s6", "g5 i1 s6", "g4 s4", "-", "g2 s5", "g5 b2", "g5 b2",
     "g1 b1"},
    /* 210 */
    {"-", "g5 r3", "g6 r4 k5", "g3 r2 k5", "g5 r4", "r2", "k5 b2", "g1 i2 r2 b1", "g4 i2 r3 b2",
     "g6 r3 k5 b2"},
    /* 220 */
    {"g3 r3 k5 b1", "g4 r1 c4", "c2 b2 s6", "g5 c3 b1", "g5 r2 c2 b1", "r2 b1", "g4 r2 c2 b1",
     "g1 r1 c1 b1 s5", "g4 i1 r3 c2", "g4 r2 c2 b1"},
    /* 230 */
    {"c3", "g5 i3 c2 b2 f3", "g5 r2 c1 b1 f3 s5+4", "g3 i4 r3 b1 f4", "b2 f3", "g5 c1 b2 f4",
     "g4 i4 s6", "g5 c2 f3", "g3 b1 f4 s6+6", "g4 c2 b1"},
    /* 240 */
    {"f4", "g5 c2 b1 f4", "g4 r2 c1 b1", "g5 b1 f4", "g5 b1 f4", "-", "g5 b1 u2", "g4 r3 b1 u4",
     "g4 r2 b2 u3", "-"},
    /* 250 */
    {"g5 r2 b1 u3", "g3 r1 u3", "g3 r1 b1 u3", "g2 i3 u3", "g2 r1 b1 u4", "g2 i1 u3", "g2 i1 b2 u4",
     "r3 u4", "g2 c2 b2 u4", "g2 b3 u3"},
    /* 260 */
    {"g3 i3 u4", "i4 r2 c1", "-", "g3 i8 s6+6", "i4 c2 b1 u3", "g1 b1", "-", "g2 r4 u4 s4+5",
     "g4 i8 r1 u3", "-"},
    /* 270 */
    {"i4 r2 b2", "g2 r3 u4", "g2 i8 u2", "g2 c2 b2", "g3 i3 r1 c1 b1", "s5", "g2 b2 m3",
     "i2 r1 b2 m2", "g2 r1 b2 m2", "g3 r3 m2"},
    /* 280 */
    {"g3 i3 m1", "g1 i3 b2 m2", "r4 b4 m1", "g5 i2 m1", "g4 i2 m1 s6", "g5 c3 m1", "g4 i1 b2 m1",
     "g5 r3 u2", "g7 i5 m2", "g6 i7"},
    /* 290 */
    {"g7 i6 m1", "g5 i4 w", "g2 r2 s5 w", "g3 i3 b1 s5+4 w", "g5 i4 s4", "g3 i2 u2 w", "g4 i3 s4+5",
     "g2 f3 w", "g4 b1 s5+4 w", "g4 u4 s4 w"},
    /* 300 */ {"r1 f3 u3 w", "", "", "", "", "", "", "", "", ""},
};

// The casts are explicit because braced initialisation rejects an implicit narrowing from int to
// int16_t. Coordinates in this file run from -167 to 381, well inside the range; a value outside
// it would wrap without an error.
LayoutEntry E(int tile, int x, int y) {
    return {int16_t(tile), int16_t(x), int16_t(y)};
}

// Tile numbers start at 1 in each layout and follow the order of the entries, and the fixed
// records refer to tiles by such numbers. Inserting or reordering an entry therefore renumbers
// what comes after it.
std::vector<FixedLayout> BuildFixedLayouts() {
    std::vector<FixedLayout> out;
    // A three by three grid with a step of 150 both ways, numbered out of reading order, so it is
    // spelled out tile by tile.
    out.push_back({1,
                   {E(1, 108, -101), E(2, -42, 49), E(3, -42, 199), E(4, 108, 199), E(5, 108, 49),
                    E(6, 258, 199), E(7, -42, -101), E(8, 258, -101), E(9, 258, 49)}});
    // Tiles 1 to 12 form three blocks of two by two, with steps of 78 across and 72 down. Tiles 13
    // to 15 each sit at the centre of one block: 13 at (-48, 121) lies midway between x -87 and -9
    // and between y 157 and 85.
    out.push_back(
        {2,
         {E(1, -87, 157), E(2, -9, 157), E(3, 69, 13), E(4, 147, 13), E(5, 225, 157),
          E(6, 303, 157), E(7, -87, 85), E(8, -9, 85), E(9, 69, -59), E(10, 147, -59),
          E(11, 225, 85), E(12, 303, 85), E(13, -48, 121), E(14, 108, -23), E(15, 264, 121)}});
    // Two fans of three columns: rows 20 apart from the top, then rows 15 apart.
    FixedLayout three{3, {}};
    const int xs[] = {-9, 108, 225};
    const int ys[] = {157, 137, 117, 97, 77, -67, -82, -97, -112};
    int tile = 1;
    // Rows are the outer loop, so numbers run across a row before moving down: 1 to 3 at y 157, 13
    // to 15 at y 77, then 16 to 18 start the second fan at y -67. Nine rows of three give 27
    // tiles.
    for (int y : ys) {
        for (int x : xs) three.entries.push_back(E(tile++, x, y));
    }
    out.push_back(three);
    // Three layers, each row by row from the top, left to right.
    FixedLayout twelve{12, {}};
    tile = 1;
    // Captures tile by reference, so numbering continues from call to call and the order of the
    // calls below fixes every tile number. The end toX is inclusive: from -87 to 303 in steps of
    // 78 gives six tiles.
    auto row = [&](int y, int fromX, int toX, int step) {
        for (int x = fromX; x <= toX; x += step) twelve.entries.push_back(E(tile++, x, y));
    };
    row(265, -87, 303, 78);
    for (int y : {193, 121, 49, -23}) row(y, -165, 381, 78);
    // This row has a gap at x -87 and -9, which a constant step cannot express, so its six
    // positions are listed. They become tiles 39 to 44.
    for (int x : {-165, 69, 147, 225, 303, 381}) twelve.entries.push_back(E(tile++, x, -95));
    row(-167, -87, 303, 78);
    // The second layer starts here at tile 51, shifted by half a step (39 across, 36 down) so that
    // its tiles straddle those of the first. It ends at tile 88.
    row(229, -48, 264, 78);
    for (int y : {157, 85, 13, -59}) row(y, -126, 342, 78);
    row(-131, -48, 264, 78);
    // The third layer shifts by another half step, which puts it back in line with the first
    // layer's columns and rows. It takes tiles 89 to 114.
    row(193, -9, 225, 78);
    for (int y : {121, 49, -23}) row(y, -87, 303, 78);
    row(-95, -9, 225, 78);
    out.push_back(twelve);
    return out;
}

// Numbers the pairs from 1 in the order given, so the position in the list matters. The two tiles
// stay in the order written, as in {51, 50}, and need not be consecutive, as in {72, 74}.
std::vector<GluePair> Glue(std::initializer_list<std::pair<int, int>> pairs) {
    std::vector<GluePair> out;
    int n = 1;
    for (auto [a, b] : pairs) out.push_back({a, b, n++});
    return out;
}

// One record is reused for all levels: push_back stores a copy, and the reset to {} before the
// next level keeps specials such as ice or stacks from carrying over.
std::vector<FixedRecord> BuildFixedRecords() {
    using M = FogMode;
    std::vector<FixedRecord> out;
    Record r;
    r.glue = Glue(
        {{85, 86}, {68, 69}, {87, 88}, {6, 7}, {29, 30}, {10, 11}, {33, 34}, {51, 52}, {61, 62}});
    out.push_back({13, r});
    r = {};
    r.glue = Glue({{33, 34}, {17, 18}, {21, 22}, {38, 39}, {65, 66}, {81, 82}, {90, 91}});
    r.ice = {94, 89, 20, 80, 67};
    out.push_back({22, r});
    r = {};
    r.glue = Glue({{79, 80}, {18, 19}, {16, 17}, {54, 55}, {8, 9}, {34, 35}, {71, 72}});
    r.ice = {99, 33, 89, 75, 93};
    // The second number of each stack is what the summary lists after s: 5 and 4 here match "s5+4"
    // for level 33. The third counts the stacks from 1.
    r.stacks = {{20, 5, 1}, {95, 4, 2}};
    out.push_back({33, r});
    r = {};
    r.glue = Glue({{51, 50}, {64, 63}});
    r.bombs = {{69, 5}, {85, 4}};
    r.stacks = {{10, 4, 1}};
    out.push_back({41, r});
    r = {};
    r.glue = Glue({{3, 4}, {26, 27}, {29, 30}, {45, 46}, {72, 74}});
    r.ice = {76, 64};
    r.keys = {63, 50, 54, 33, 42};
    out.push_back({51, r});
    r = {};
    r.glue = Glue({{12, 13}, {36, 37}, {19, 20}, {61, 62}, {84, 85}});
    r.ice = {63, 64, 65};
    r.chain = {43, 44};
    r.bombs = {{72, 4}, {35, 5}};
    r.fog = {{79, M::Thick}, {90, M::Thick}, {89, M::Thick}};
    out.push_back({81, r});
    r = {};
    r.glue = Glue({{54, 55}, {60, 61}, {70, 71}});
    r.ice = {62, 69, 76, 83};
    r.grass = {56, 77, 14};
    r.bombs = {{51, 4}};
    r.fog = {{106, M::Light}, {107, M::Thick}, {108, M::Thick}, {109, M::Thick}};
    out.push_back({83, r});
    r = {};
    r.glue = Glue({{9, 10}, {29, 30}, {65, 66}});
    r.grass = {13};
    r.curtains = {{93, 1}, {37, 2}, {61, 1}};
    out.push_back({101, r});
    r = {};
    r.glue = Glue({{3, 4}, {5, 6}});
    r.bombs = {{21, 5}, {59, 5}};
    r.mystery = {78, 61, 29};
    out.push_back({126, r});
    r = {};
    r.glue = Glue({{72, 71}, {73, 74}, {16, 17}, {36, 37}, {48, 49}});
    r.ice = {80, 40, 45, 75};
    // A flag rather than a list of tiles, which is why the summary of this level has a bare w
    // without a count.
    r.wildCard = true;
    out.push_back({141, r});
    r = {};
    r.glue = Glue({{4, 5}, {21, 22}, {35, 36}, {56, 57}, {84, 85}});
    r.gift = {111, 90, 83};
    r.grass = {87, 93, 44};
    out.push_back({171, r});
    return out;
}

}  // namespace

// Row and column come from the tens and units of the level: 126 gives row 11, column 6, "g2 b2
// m3", matching that level's fixed record of two glue pairs, two bombs and three mystery tiles.
const char* SpecialSummary(int level) {
    // Keeps the index inside the 30 rows: level 9 would give row -1 and level 310 row 30.
    if (level < 10 || level > 309) return "";
    return kSummaryRows[level / 10 - 1][level % 10];
}

const std::vector<FixedLayout>& FixedLayouts() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // C++ makes this initialisation happen once even if several threads call together.
    static const std::vector<FixedLayout> layouts = BuildFixedLayouts();
    return layouts;
}

const std::vector<FixedRecord>& FixedRecords() {
    static const std::vector<FixedRecord> records = BuildFixedRecords();
    return records;
}

}  // namespace design
