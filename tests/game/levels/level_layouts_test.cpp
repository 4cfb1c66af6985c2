// The 300 layouts and tile counts, judged against the level tables and the layout rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "engine/services/Log.h"
#include "tests/game/levels/DesignTables.h"
#include "tests/game/levels/LevelView.h"

using namespace levels_test;

namespace {

// Keeps the order of the entries and drops the tile number. Comparing two results is therefore a
// comparison of lists: the same points listed in another order count as different.
std::vector<std::pair<int, int>> Points(int level) {
    std::vector<std::pair<int, int>> out;
    for (const LayoutEntry& e : GetLevelLayout(level).entries) out.push_back({e.x, e.y});
    return out;
}

// The four-iterator form of std::equal returns false when the lengths differ, so a layout that is
// only the beginning of another is not the same. Tile number and both coordinates must agree,
// entry by entry.
bool SameEntries(int a, int b) {
    auto ea = GetLevelLayout(a).entries, eb = GetLevelLayout(b).entries;
    return std::equal(ea.begin(), ea.end(), eb.begin(), eb.end(), [](auto& x, auto& y) {
        return x.tile == y.tile && x.x == y.x && x.y == y.y;
    });
}

// The fan steps each layout may use (offset of a fan tile from the one below it).
std::set<std::pair<int, int>> FanSteps(int owner) {
    // An empty result means the layout has no fan, and EntriesOnTheirLatticeAndInsideTheField uses
    // it as that flag. A layout may have several steps: 3 stands in two of the lists and gets both
    // {0, -15} and {0, -20}.
    std::set<std::pair<int, int>> out;
    for (int l : {5, 67, 88, 112, 115, 116}) {
        if (l == owner) out.insert({0, -10});
    }
    for (int l : {3, 56}) {
        if (l == owner) out.insert({0, -15});
    }
    for (int l : {3, 6, 84, 111}) {
        if (l == owner) out.insert({0, -20});
    }
    // The one layout whose fan runs sideways, to the right or to the left.
    if (owner == 4) out.insert({{20, 0}, {-20, 0}});
    return out;
}

// Gives a result in 0..step-1 for negative input too, where the plain % of C++ keeps the sign of
// the dividend. For v = -42, base 30, step 39: -72 % 39 is -33, adding 39 gives 6, and the last %
// leaves 6. Without this, points left of or below the base would seem to lie on another lattice.
int Residue(int v, int base, int step) {
    return ((v - base) % step + step) % step;
}

}  // namespace

TEST(LevelCounts, MatchTheTableAsMultiplesOfThree) {
    for (int level = 1; level <= kLevelsWithData; ++level) {
        const int n = LevelTileCount(level);
        EXPECT_EQ(n, design_tables::kTileCounts[size_t(level)]) << "level " << level;
        EXPECT_EQ(n % 3, 0) << "level " << level;
        EXPECT_GE(n, 9);
        EXPECT_LE(n, 144);
    }
}

TEST(LevelLayouts, ShareAsTabled) {
    struct Row {
        int level, owner;
    };
    // Sharing is one step deep: the owner is the level that holds the entries, never another
    // borrower. With the loops below, the list comes to 19 + 100 + 15 + 40 = 174 levels, which
    // leaves 126 of the 300 with a layout of their own.
    std::vector<Row> rows = {{74, 12},  {83, 40},  {114, 18}, {136, 18}, {118, 23},
                             {139, 23}, {120, 27}, {124, 52}, {134, 52}, {125, 56},
                             {126, 79}, {130, 87}, {131, 99}, {132, 97}, {133, 51},
                             {135, 17}, {138, 22}, {140, 24}, {184, 12}};
    // Goes through the owner of the earlier level, because that level may be a borrower itself:
    // 233 maps to 83, whose owner is 40.
    for (int l = 201; l <= 300; ++l) rows.push_back({l, GetLevelLayout(l - 150).owner});
    // Here the earlier level is expected to be the owner itself, so this also states that 36 to 50
    // borrow from nobody.
    for (int l = 186; l <= 200; ++l) rows.push_back({l, l - 150});
    for (int l = 141; l <= 185; ++l) {
        // 145, 147, 150 and 156 have their own layouts. 184 is left out because it already has a
        // row above; the rule would give the same answer, since 184 - 110 = 74 and level 74
        // belongs to 12.
        if (l == 145 || l == 147 || l == 150 || l == 156 || l == 184) continue;
        rows.push_back({l, GetLevelLayout(l - 110).owner});
    }
    for (const Row& r : rows) {
        EXPECT_EQ(GetLevelLayout(r.level).owner, r.owner) << "level " << r.level;
        EXPECT_TRUE(SameEntries(r.level, r.owner)) << "level " << r.level;
        // These levels share the entries but not the tile count. Level 83 uses 114 of the 126
        // entries it takes from level 40, and level 126 has 90 tiles though its layout has no
        // entry for 88 to 90. 233 and 276 are the same two levels 150 later.
        if (r.level != 83 && r.level != 233 && r.level != 126 && r.level != 276) {
            EXPECT_EQ(LevelTileCount(r.level), LevelTileCount(r.owner)) << "level " << r.level;
        }
    }
    // Every other level of 1 to 140 and 145, 147, 150, 156 has a layout of its own.
    const std::vector<int> owners = DistinctOwners();
    EXPECT_EQ(owners.size(), 126u);
    for (int owner : owners) EXPECT_EQ(GetLevelLayout(owner).owner, owner);
    // Compares each unordered pair once, 126 * 125 / 2 = 7875 in all, so a layout entered twice
    // under two owners is found.
    for (size_t i = 0; i < owners.size(); ++i) {
        for (size_t j = i + 1; j < owners.size(); ++j) {
            EXPECT_NE(Points(owners[i]), Points(owners[j]))
                << "levels " << owners[i] << " and " << owners[j];
        }
    }
}

TEST(LevelLayouts, AggregateFiguresHold) {
    // The first sum takes a shared layout once, the second takes it again for each level that
    // plays it. A change to one owner's entries therefore moves the second figure by as many times
    // as the layout is used.
    size_t distinct = 0, overAll = 0;
    for (int owner : DistinctOwners()) distinct += GetLevelLayout(owner).entries.size();
    for (int level = 1; level <= kLevelsWithData; ++level) {
        overAll += GetLevelLayout(level).entries.size();
    }
    EXPECT_EQ(distinct, 10328u);
    EXPECT_EQ(overAll, 24692u);
}

// Every entry stands on its layout's lattice (or is a fan step, or a tile on its own off the
// lattice), every tile lying on another stands at half a step from the one below, and all of
// it inside the field.
TEST(LevelLayouts, EntriesOnTheirLatticeAndInsideTheField) {
    // Half of a 78 x 72 cell is 39 x 36, so a tile covers a quarter of the one below, half of it,
    // or, with {0, 0}, all of it.
    const std::set<std::pair<int, int>> halfSteps = {
        {39, 36}, {39, -36}, {-39, 36}, {-39, -36}, {39, 0}, {-39, 0}, {0, 36}, {0, -36}, {0, 0}};
    for (int owner : DistinctOwners()) {
        SCOPED_TRACE("level " + std::to_string(owner));
        const auto entries = GetLevelLayout(owner).entries;
        const auto fanSteps = FanSteps(owner);
        std::map<std::pair<int, int>, int> residues;
        std::set<int> numbers;
        int fanTiles = 0;
        // Both flags are filled during the first pass over the entries. The flag in alone is final
        // only after that pass, because a later entry can still clear an earlier one, so the
        // lattice checks need loops of their own.
        std::vector<char> fan(entries.size(), 0), alone(entries.size(), 1);
        for (size_t i = 0; i < entries.size(); ++i) {
            const LayoutEntry& e = entries[i];
            // The second member is false when the number was already in the set, which is how a
            // tile listed twice shows up.
            EXPECT_TRUE(numbers.insert(e.tile).second) << "tile " << e.tile << " twice";
            EXPECT_GE(e.tile, 1);
            EXPECT_LE(e.tile, 144);
            EXPECT_GE(e.x, -282);
            EXPECT_LE(e.x, 501);
            EXPECT_GE(e.y, -275);
            EXPECT_LE(e.y, 270);
            // The tile directly below: the highest-numbered lower tile whose cell it overlaps.
            int below = -1;
            for (size_t j = 0; j < entries.size(); ++j) {
                // Goes by tile number and not by place in the list. Each overlapping pair is met
                // once, from its higher tile, so both flags have to be cleared then.
                if (entries[j].tile >= e.tile) continue;
                // The comparison is strict: tiles exactly 78 or 72 apart touch along an edge and
                // don't overlap.
                if (std::abs(entries[j].x - e.x) < 78 && std::abs(entries[j].y - e.y) < 72) {
                    alone[i] = alone[j] = 0;
                    if (below < 0 || entries[j].tile > entries[size_t(below)].tile) {
                        below = int(j);
                    }
                }
            }
            if (below >= 0) {
                const std::pair<int, int> d{e.x - entries[size_t(below)].x,
                                            e.y - entries[size_t(below)].y};
                // Fan steps are looked up first because none of them is a half step, and a fan
                // tile must also be kept out of the residue count below.
                if (fanSteps.count(d)) {
                    fan[i] = 1;
                    ++fanTiles;
                } else {
                    EXPECT_TRUE(halfSteps.count(d)) << "tile " << e.tile << " at (" << d.first
                                                    << ", " << d.second << ") from the tile below";
                }
            }
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            if (fan[i]) continue;
            // The base (30, 13) makes the field's centre tile at (108, 49) come out as {0, 0}: 108
            // - 30 is two steps of 39, and 49 - 13 is one step of 36. Points with equal residues
            // lie on one lattice.
            residues[{Residue(entries[i].x, 30, 39), Residue(entries[i].y, 13, 36)}]++;
        }
        if (!fanSteps.empty()) {
            EXPECT_GT(fanTiles, 0) << "a fan level without a fan";
        }
        // A step of 150 is no multiple of 39 or 36. The columns -42, 108 and 258 leave 6, 0 and
        // 33, and the rows leave three values as well, so the nine tiles have nine different
        // residues.
        if (owner == 1) continue;  // the 3 x 3 square at a step of 150
        // One lattice for the layout; tiles that lie on no other tile and under none may sit
        // on a second one.
        auto main = std::max_element(residues.begin(), residues.end(),
                                     [](auto& a, auto& b) { return a.second < b.second; });
        EXPECT_LE(residues.size(), 2u);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (fan[i]) continue;
            const std::pair<int, int> r{Residue(entries[i].x, 30, 39),
                                        Residue(entries[i].y, 13, 36)};
            // Layouts with a fan are exempt: a tile set half a step from a fan tile carries the
            // fan's offset along, so it can be off the main lattice and still lie on another tile.
            if (r != main->first && fanSteps.empty()) {
                EXPECT_TRUE(alone[i]) << "tile " << entries[i].tile << " off the lattice";
            }
        }
    }
}

TEST(LevelLayouts, NumberedBottomUpInOneToFifteenLayers) {
    std::set<int> complete;
    for (int owner : DistinctOwners()) {
        // Layers goes by position in the list, as does the sorted check below, so both speak of
        // tile numbers only while the entries are listed in ascending tile order.
        const std::vector<int> layer = Layers(GetLevelLayout(owner).entries);
        const int top = *std::max_element(layer.begin(), layer.end());
        EXPECT_GE(top, 1);
        EXPECT_LE(top, 15) << "level " << owner;
        // Layer numbers that never fall along the list mean that a layer is finished before the
        // next begins: 1, 1, 2, 2 passes, while 1, 2, 1 goes back to the first layer and fails.
        if (std::is_sorted(layer.begin(), layer.end())) complete.insert(owner);
    }
    // Only these number every layer completely before the next.
    EXPECT_EQ(complete, (std::set<int>{1, 2, 10, 11, 12, 21, 40, 51, 57, 92, 150}));
}

// How the piles stand: the number of layers of each layout, the tiles that lie on no lower
// tile, and the offset of every other tile from the tile directly below it (the
// highest-numbered lower tile whose cell it overlaps).
TEST(LevelLayouts, DepthFiguresHold) {
    std::map<int, int> byLayers;
    int uncovered = 0, diagonal = 0, sideways = 0, upright = 0, exact = 0, exactLayouts = 0;
    for (int owner : DistinctOwners()) {
        const auto entries = GetLevelLayout(owner).entries;
        const std::vector<int> layer = Layers(entries);
        byLayers[*std::max_element(layer.begin(), layer.end())]++;
        int exactHere = 0;
        for (const LayoutEntry& e : entries) {
            const LayoutEntry* below = nullptr;
            for (const LayoutEntry& o : entries) {
                if (o.tile >= e.tile || std::abs(o.x - e.x) >= 78 || std::abs(o.y - e.y) >= 72) {
                    continue;
                }
                // Keeps the highest-numbered tile among those overlapped, so a tile resting on
                // four others is measured against one of them and counted once.
                if (!below || o.tile > below->tile) below = &o;
            }
            if (!below) {
                ++uncovered;
                continue;
            }
            const int dx = std::abs(e.x - below->x), dy = std::abs(e.y - below->y);
            // Each comparison adds 0 or 1, and at most one of the four can hold. A fan step such
            // as (0, -10) matches none of them, so the counters need not add up to the number of
            // entries.
            diagonal += dx == 39 && dy == 36;
            sideways += dx == 39 && dy == 0;
            upright += dx == 0 && dy == 36;
            exactHere += dx == 0 && dy == 0;
        }
        exact += exactHere;
        // Counts the layout once, however many of its tiles lie exactly on another.
        exactLayouts += exactHere > 0;
    }
    // Most layouts are four to ten layers high; none is flat but the first two.
    int fourToTen = 0, total = 0;
    for (auto [layers, n] : byLayers) {
        total += n;
        if (layers >= 4 && layers <= 10) fourToTen += n;
    }
    // Every distinct layout must have landed in one of the groups; 126 is the number of owners
    // that ShareAsTabled expects.
    EXPECT_EQ(total, 126);
    EXPECT_GE(fourToTen, 100);
    // Looking up a missing group with [] would add it with a count of 0, which is harmless here
    // because the loop over the map has already ended.
    EXPECT_EQ(byLayers[1], 1);
    EXPECT_EQ(byLayers[2], 1);
    EXPECT_LE(byLayers[3], 6);
    // Within a tenth of the figures the level tables give.
    auto near = [](int got, int want) { return std::abs(got - want) * 10 <= want; };
    EXPECT_TRUE(near(uncovered, 3067)) << uncovered;
    EXPECT_TRUE(near(diagonal, 6406)) << diagonal;
    EXPECT_TRUE(near(sideways, 142)) << sideways;
    EXPECT_TRUE(near(upright, 146)) << upright;
    EXPECT_TRUE(near(exact, 90)) << exact;
    EXPECT_TRUE(near(exactLayouts, 35)) << exactLayouts;
}

TEST(LevelLayouts, FieldFiguresHold) {
    int mirror = 0, mirror108 = 0, centredX = 0, centredY = 0, sevenRows = 0, within = 0;
    int onLattice = 0, movedLattice = 0, mixed = 0;
    std::map<int, int> widths;
    // Maps the smallest and largest x to the number of 78-wide columns between them: (342 + 126) /
    // 78 + 1 = 7, and (498 + 282) / 78 + 1 = 11. Each pair adds up to 216, so these widths are all
    // centred on 108.
    const std::map<std::pair<int, int>, int> usualWidths = {
        {{-126, 342}, 7}, {{-165, 381}, 8}, {{-204, 420}, 9}, {{-243, 459}, 10}, {{-282, 498}, 11}};
    for (int owner : DistinctOwners()) {
        const auto entries = GetLevelLayout(owner).entries;
        // Starting values far outside the field, so the first entry replaces all four.
        int minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
        std::set<std::pair<int, int>> residues;
        for (const LayoutEntry& e : entries) {
            minX = std::min<int>(minX, e.x);
            maxX = std::max<int>(maxX, e.x);
            minY = std::min<int>(minY, e.y);
            maxY = std::max<int>(maxY, e.y);
            residues.insert({Residue(e.x, 30, 39), Residue(e.y, 13, 36)});
        }
        // Multisets ignore the order of the entries but keep repeats, which matter because two
        // tiles may lie exactly on one another. Tile numbers are left out, so a layout counts as
        // mirrored even if the two sides are numbered differently.
        std::multiset<std::pair<int, int>> points, mirrored;
        for (const LayoutEntry& e : entries) {
            points.insert({e.x, e.y});
            // Reflects x about the middle of the layout's own width. With an extent of -126 to 342
            // the sum is 216, and a tile at -87 goes to 303.
            mirrored.insert({minX + maxX - e.x, e.y});
        }
        if (points == mirrored) {
            ++mirror;
            // A sum of 216 puts the axis at 108, the x of the field's centre tile. Layouts
            // mirrored about another axis are counted in mirror alone.
            mirror108 += minX + maxX == 216;
        }
        centredX += minX + maxX == 216;
        // 98 is twice 49, the y of the centre tile. Level 1 meets both tests: -42 + 258 = 216 and
        // -101 + 199 = 98.
        centredY += minY + maxY == 98;
        // From -167 to 265 is 432, six steps of 72, hence seven rows.
        sevenRows += minY == -167 && maxY == 265;
        within += minX >= -282 && maxX <= 498 && minY >= -167 && maxY <= 265;
        if (auto it = usualWidths.find({minX, maxX}); it != usualWidths.end()) widths[it->second]++;
        // Fan tiles are not left out here, unlike in the lattice test. A layout with a fan
        // therefore has more than one residue and counts as mixed, as does level 1 with its nine.
        if (residues.size() == 1) {
            (*residues.begin() == std::pair<int, int>{0, 0} ? onLattice : movedLattice)++;
        } else {
            ++mixed;
        }
    }
    EXPECT_EQ(mirror, 49);
    EXPECT_EQ(mirror108, 38);
    EXPECT_EQ(centredX, 82);
    EXPECT_EQ(centredY, 73);
    EXPECT_EQ(sevenRows, 65);
    EXPECT_EQ(within, 90);
    // These add up to 75 of the 126 layouts; one whose extent is not among the five usual pairs is
    // left out of the map.
    EXPECT_EQ(widths, (std::map<int, int>{{7, 27}, {8, 28}, {9, 9}, {10, 7}, {11, 4}}));
    EXPECT_EQ(onLattice, 46);
    EXPECT_EQ(movedLattice, 29);
    // The last three figures divide up all the layouts: 46 + 29 + 51 = 126. A layout moved from
    // one group to another changes two of them.
    EXPECT_EQ(mixed, 51);
}

// Each tile 1..N has a home or is placed by a stack, but for the tabled exceptions.
TEST(LevelLayouts, EveryTileHasAHome) {
    for (int level = 1; level <= kLevelsWithData; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const int n = LevelTileCount(level);
        std::set<int> entries, stacked;
        int above = 0;
        for (const LayoutEntry& e : GetLevelLayout(level).entries) {
            entries.insert(e.tile);
            // Counts entries whose number is beyond the level's last tile; they are written to
            // TilePOS but belong to no tile in play.
            above += e.tile > n;
        }
        for (const TileMakerStack& s : GetLevelSpecials(level).stacks) {
            EXPECT_TRUE(entries.count(s.anchor)) << "anchor " << s.anchor;
            // Starts after the anchor, which needs an entry of its own because the whole stack is
            // placed at its point.
            for (int t = s.anchor + 1; t <= s.top(); ++t) {
                stacked.insert(t);
                // Level 88, and 238 which repeats it, have entries for tiles that a stack places
                // too.
                if (level != 88 && level != 238) {
                    EXPECT_FALSE(entries.count(t)) << "tile " << t;
                }
            }
        }
        std::set<int> homeless;
        for (int t = 1; t <= n; ++t) {
            if (!entries.count(t) && !stacked.count(t)) homeless.insert(t);
        }
        std::set<int> expected;
        // Level 124 borrows the layout of 52, where a stack places tiles 19 to 23. It has no stack
        // for them itself, so they are left without a place.
        if (level == 124 || level == 274) expected = {19, 20, 21, 22, 23};
        if (level == 126 || level == 276) expected = {88, 89, 90};
        EXPECT_EQ(homeless, expected);
        // Level 83 plays 114 tiles on a layout of 126 entries, which leaves 12 over. 233 and 252
        // are 83 and 102 again, 150 levels later.
        const int expectedAbove = level == 83 || level == 233    ? 12
                                  : level == 102 || level == 252 ? 6
                                                                 : 0;
        EXPECT_EQ(above, expectedAbove);
    }
}

TEST(LevelLayouts, EveryLevelStartsWithSevenFreeTiles) {
    for (int level = 1; level <= kLevelsWithData; ++level) {
        // freeCount leaves out the tiles still waiting in a stack, so a stack adds at most its
        // released top tile to the number.
        const LevelView v = ViewLevel(level);
        // The small given layouts of levels 2 and 3 open with fewer.
        if (level == 2) {
            EXPECT_EQ(v.freeCount(), 3);
        } else if (level == 3) {
            EXPECT_EQ(v.freeCount(), 6);
        } else {
            EXPECT_GE(v.freeCount(), 7) << "level " << level;
        }
    }
}

// A stack releases its tiles one row below its point: that spot is clear and on screen.
TEST(LevelLayouts, StacksReleaseOntoAClearSpot) {
    for (int level = 1; level <= kLevelsWithData; ++level) {
        const LevelView v = ViewLevel(level);
        for (const TileMakerStack& s : v.specials->stacks) {
            // ViewLevel has already moved the top tile 72 down from the anchor's point, so this is
            // the place of release and not the stack's own point.
            const eng::Vec2 spot = v.start[size_t(s.top())];
            // 36 is half a tile's height, so the tile's lower edge may reach -320 and the lowest
            // spot allowed is y = -284.
            EXPECT_GE(spot.y - 36, -320) << "level " << level;
            EXPECT_TRUE(v.free[size_t(s.top())]) << "level " << level;
            for (int t = 1; t <= v.tiles; ++t) {
                // Skips the tiles of the stacks, and tiles whose home is the zero point: that
                // value stands for having no entry, so it is no place to keep clear.
                if (v.stacked[size_t(t)] || v.home[size_t(t)] == eng::Vec2{}) continue;
                EXPECT_FALSE(std::abs(v.start[size_t(t)].x - spot.x) < 78 &&
                             std::abs(v.start[size_t(t)].y - spot.y) < 72)
                    << "level " << level << " tile " << t;
            }
        }
    }
}

TEST(LevelLayouts, TileBoxAndProbesReachTheRightNeighbours) {
    const Geometry g = BoardGeometry();
    // BoardGeometry gives 0 for a picture it doesn't find. The test stops here in that case, since
    // the checks below would otherwise compare boxes without a size.
    ASSERT_GT(g.tileHalfW, 0.f) << "CPA_Tile_Box_4.png missing from the manifest";
    ASSERT_GT(g.probeAHalfW, 0.f) << "PA_GrassDummy_1.png missing from the manifest";
    ASSERT_GT(g.probeBHalfW, 0.f) << "PA_GrassDummy_2.png missing from the manifest";
    const eng::Vec2 z{108, 49};
    // A tile of the next layer covers the four below it; tiles of one layer don't block.
    for (eng::Vec2 d : {eng::Vec2{39, 36}, {-39, 36}, {39, -36}, {-39, -36}, {0, 0}, {0, -10}}) {
        // The first point is the upper tile. A half step, an exact cover and a fan step of 10 all
        // leave the lower tile's centre inside the upper box.
        EXPECT_TRUE(Blocks(g, z + d, z)) << d.x << "," << d.y;
    }
    for (eng::Vec2 d : {eng::Vec2{78, 0}, {0, 72}, {39, 72}, {78, 36}}) {
        // One full step in either direction is enough to clear the centre, even with half a step
        // in the other: {39, 72} and {78, 36} don't block.
        EXPECT_FALSE(Blocks(g, z + d, z)) << d.x << "," << d.y;
    }
    // The probe stands at z and the tile box at z + d, so d is where the neighbour lies as seen
    // from the tile being asked about.
    auto meets = [&](bool a, eng::Vec2 d) {
        return a ? BoxesMeet(z, g.probeAHalfW, g.probeAHalfH, z + d, g.tileHalfW, g.tileHalfH)
                 : BoxesMeet(z, g.probeBHalfW, g.probeBHalfH, z + d, g.tileHalfW, g.tileHalfH);
    };
    // Probe A: left and right; probe B: above and below.
    EXPECT_TRUE(meets(true, {78, 0}));
    EXPECT_TRUE(meets(true, {-78, 0}));
    EXPECT_FALSE(meets(true, {0, 72}));
    // Two columns away must be out of reach, or a tile would count the neighbour of its neighbour;
    // {0, 144} below is the same limit for rows.
    EXPECT_FALSE(meets(true, {156, 0}));
    EXPECT_TRUE(meets(false, {0, 72}));
    EXPECT_TRUE(meets(false, {0, -72}));
    EXPECT_FALSE(meets(false, {78, 0}));
    EXPECT_FALSE(meets(false, {0, 144}));
}

// ---------------------------------------------------------------------------------------
TEST(LevelLayoutEdges, LevelOneIsTheNinePointSquare) {
    LoadLevelLayout(1);
    // Listed by tile number from 1, while the vector counts from 0, hence k - 1 in the loop.
    const std::vector<eng::Vec2> expected = {{108, -101}, {-42, 49},   {-42, 199},
                                             {108, 199},  {108, 49},   {258, 199},
                                             {-42, -101}, {258, -101}, {258, 49}};
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(TilePOS[size_t(k)], expected[size_t(k - 1)]) << k;
    EXPECT_EQ(TilePOS[5], (eng::Vec2{108, 49}));
    EXPECT_EQ(LevelTileCount(1), 9);
}

TEST(LevelLayoutEdges, LevelTwelveAndItsTwinsGiveTheSameHomes) {
    LoadLevelLayout(12);
    // Copied before the next load, which rewrites TilePOS.
    const auto twelve = TilePOS;
    for (int level : {74, 184, 224}) {
        LoadLevelLayout(level);
        EXPECT_EQ(LevelTileCount(level), 114);
        // 74 and 184 borrow from level 12 directly, and 224 repeats 74, so all three must end at
        // the same entries.
        for (int k = 1; k <= 114; ++k) EXPECT_EQ(TilePOS[size_t(k)], twelve[size_t(k)]) << k;
    }
    EXPECT_EQ(twelve[1], (eng::Vec2{-87, 265}));
    EXPECT_EQ(twelve[114], (eng::Vec2{225, -95}));
}

TEST(LevelLayoutEdges, Levels201To300RepeatLevels51To150) {
    for (int level = 201; level <= 300; ++level) {
        ASSERT_EQ(LevelTileCount(level), LevelTileCount(level - 150)) << level;
        LoadLevelLayout(level - 150);
        const auto earlier = TilePOS;
        LoadLevelLayout(level);
        // Compares the whole of TilePOS, including the places past the level's last tile, so
        // leftovers there would fail too.
        EXPECT_EQ(TilePOS, earlier) << "level " << level;
    }
    EXPECT_EQ(LevelTileCount(300), 132);
    EXPECT_EQ(GetLevelLayout(300).owner, 150);
}

// A level above 300 replays a level of the back catalogue 101..300, in turn: its tile count,
// group size, holder and home points, with the tiles its tile makers would lay standing on their
// anchor's point; none of its specials, key presets, creatures or introductions. A stored level
// of 0 or less plays level 1.
TEST(LevelLayoutEdges, LevelsAbove300ReplayTheBackCatalogue) {
    struct Case {
        int level, playedAs;
    };
    // Above 300 the expected values follow 101 + (level - 301) % 200. For 100000 that is 99699 %
    // 200 = 99, giving 200; for the largest int the remainder is 146, giving 247. The ends of the
    // int range are there to catch overflow in the arithmetic.
    for (Case c : {Case{300, 300},
                   {301, 101},
                   {302, 102},
                   {400, 200},
                   {401, 201},
                   {500, 300},
                   {501, 101},
                   {701, 101},
                   {100000, 200},
                   {std::numeric_limits<int>::max(), 247},
                   {0, 1},
                   {-1, 1},
                   {std::numeric_limits<int>::min(), 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(LevelPlayedAs(c.level), c.playedAs);
        // Levels of 0 or less count as having data, because they play level 1.
        EXPECT_EQ(LevelHasData(c.level), c.level <= kLevelsWithData);
        EXPECT_EQ(LevelTileCount(c.level), LevelTileCount(c.playedAs));
        EXPECT_EQ(LevelGroupSize(c.level), LevelGroupSize(c.playedAs));
        EXPECT_EQ(LevelHolderFor(c.level), LevelHolderFor(c.playedAs));
        EXPECT_EQ(GetLevelLayout(c.level).owner, GetLevelLayout(c.playedAs).owner);

        LoadLevelLayout(c.playedAs);
        const auto designed = TilePOS;
        LoadLevelLayout(5);  // something left over from an earlier level
        LoadLevelLayout(c.level);
        const int n = LevelTileCount(c.level);
        if (c.level <= kLevelsWithData) {
            EXPECT_EQ(TilePOS, designed);
            continue;
        }
        // Tile numbers start at 1, so 0 can mean that no stack places the tile.
        std::vector<int> anchorOf(size_t(n) + 1, 0);
        // The stacks are read from the level being replayed, since the level above 300 has no
        // specials of its own.
        for (const TileMakerStack& st : GetLevelSpecials(c.playedAs).stacks) {
            for (int t = st.anchor + 1; t <= st.top(); ++t) anchorOf[size_t(t)] = st.anchor;
        }
        for (int k = 1; k <= n; ++k) {
            // A tile that a stack would have laid is expected at its anchor's point, and any other
            // tile at its own.
            const int home = anchorOf[size_t(k)] != 0 ? anchorOf[size_t(k)] : k;
            EXPECT_EQ(TilePOS[size_t(k)], designed[size_t(home)]) << "tile " << k;
        }
        // Places past the last tile must match as well. Level 302 puts this to use: it replays
        // 102, whose layout has six entries beyond its tile count.
        for (int k = n + 1; k < kTilePosSize; ++k) {
            EXPECT_EQ(TilePOS[size_t(k)], designed[size_t(k)]) << "tile " << k;
        }

        EXPECT_TRUE(GetLevelSpecials(c.level).empty());
        EXPECT_FALSE(IsWildCardLevel(c.level));
        EXPECT_EQ(LevelKeyPreset(c.level), std::nullopt);
        EXPECT_EQ(LevelRedBugCount(c.level), 0);
        EXPECT_FALSE(IsSheepLevel(c.level));
        EXPECT_EQ(FindLevelIntroduction(c.level), nullptr);
    }
}

// One turn of 200 levels above 300 plays each catalogue level once, and the next turn again.
TEST(LevelLayoutEdges, EachTurnAbove300PlaysEveryCatalogueLevelOnce) {
    std::set<int> played;
    for (int level = kLevelsWithData + 1; level <= kLevelsWithData + 200; ++level) {
        played.insert(LevelPlayedAs(level));
        EXPECT_EQ(LevelPlayedAs(level + 200), LevelPlayedAs(level)) << level;
    }
    // 200 different values with 101 as the smallest and 300 as the largest leave no gap, so the
    // three checks together prove that every catalogue level is played.
    ASSERT_EQ(played.size(), 200u);
    EXPECT_EQ(*played.begin(), 101);
    EXPECT_EQ(*played.rbegin(), kLevelsWithData);
}

TEST(LevelLayoutEdges, LevelZeroOrLessPlaysLevelOne) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it must be taken out again before the test
    // returns.
    eng::setLogSink([&](eng::LogLevel, const std::string& text) { lines.push_back(text); });
    LoadLevelLayout(1);
    const auto one = TilePOS;
    for (int level : {0, -1, -300}) {
        EXPECT_EQ(LevelTileCount(level), 9);
        EXPECT_EQ(LevelGroupSize(level), 6);
        EXPECT_TRUE(GetLevelSpecials(level).empty());
        LoadLevelLayout(level);
        EXPECT_EQ(TilePOS, one);
    }
    // Done ahead of the ASSERT below, which leaves the function at once when it fails and would
    // otherwise leave a sink pointing at a dead vector.
    eng::setLogSink({});
    // Each of the three levels is passed to four functions, yet one line per level is expected.
    // Loading level 1 beforehand must add none, or lines[0] would not be the one for level 0.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("level number 0"), std::string::npos);
}

TEST(LevelLayoutEdges, NothingOfAnEarlierLevelStaysInTilePos) {
    // Level 124 suits this check because its tiles 19 to 23 have no entry: a point left by the
    // level before would stay visible there.
    LoadLevelLayout(124);
    const auto fresh = TilePOS;
    for (int before : {123, 128, 80, 301}) {
        LoadLevelLayout(before);
        LoadLevelLayout(124);
        EXPECT_EQ(TilePOS, fresh) << "after level " << before;
    }
    // Replaying rewrites the same values.
    LoadLevelLayout(124);
    EXPECT_EQ(TilePOS, fresh);
}

TEST(LevelLayoutEdges, TablesExceptionsStandAtTheCentre) {
    LoadLevelLayout(52);
    const auto fiftyTwo = TilePOS;
    for (int level : {124, 274}) {
        LoadLevelLayout(level);
        for (int t = 1; t <= LevelTileCount(level); ++t) {
            // The entries come from level 52, so all other tiles must match it exactly; these five
            // keep the zero point that loading starts from.
            if (t >= 19 && t <= 23) {
                EXPECT_EQ(TilePOS[size_t(t)], eng::Vec2{}) << level << " tile " << t;
            } else {
                EXPECT_EQ(TilePOS[size_t(t)], fiftyTwo[size_t(t)]) << level << " tile " << t;
            }
        }
    }
    // Level 52 itself: the stacked tiles 19 to 23 have no home of their own.
    for (int t = 19; t <= 23; ++t) EXPECT_EQ(fiftyTwo[size_t(t)], eng::Vec2{});
    // Tile 18 has an entry, as the anchor of the stack that holds 19 to 23 must.
    EXPECT_NE(fiftyTwo[18], eng::Vec2{});

    LoadLevelLayout(79);
    const auto seventyNine = TilePOS;
    for (int level : {126, 276}) {
        LoadLevelLayout(level);
        EXPECT_EQ(LevelTileCount(level), 90);
        // Up to 87 the homes are those of level 79; the three tiles after that have no entry in
        // the shared layout and stay at the zero point.
        for (int t = 1; t <= 87; ++t) EXPECT_EQ(TilePOS[size_t(t)], seventyNine[size_t(t)]);
        for (int t = 88; t <= 90; ++t) EXPECT_EQ(TilePOS[size_t(t)], eng::Vec2{});
    }

    LoadLevelLayout(40);
    const auto forty = TilePOS;
    for (int level : {83, 233}) {
        LoadLevelLayout(level);
        EXPECT_EQ(LevelTileCount(level), 114);
        EXPECT_EQ(GetLevelLayout(level).entries.size(), 126u);
        // Entries 115 to 126 are written, though no tile uses them.
        EXPECT_EQ(TilePOS, forty);
        EXPECT_NE(TilePOS[126], eng::Vec2{});
    }
    // Level 88 keeps entries for its stacked tiles.
    LoadLevelLayout(88);
    // These numbers belong to stacks in level 88, so a rule that stacked tiles have no home of
    // their own would be wrong for this level.
    for (int t : {56, 60, 62, 66}) EXPECT_NE(TilePOS[size_t(t)], eng::Vec2{}) << t;
}
