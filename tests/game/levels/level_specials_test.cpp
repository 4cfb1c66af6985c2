// The special tiles of the 300 levels, judged against their summaries and the rules of the
// specials, and the given records.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/game/levels/DesignTables.h"
#include "tests/game/levels/LevelView.h"

using namespace levels_test;

namespace {

// The summary letters of a record, in the table's own form ("g5 i2 k5 s6").
std::string Summarise(const LevelSpecials& s) {
    // Builds the text piece by piece, so tellp() above zero means something is already written and
    // a space is due first. The calls below fix the letter order, and that order has to match the
    // table because the two are compared as whole strings.
    std::ostringstream o;
    auto add = [&](char letter, size_t n) {
        // A special with a zero count leaves no trace, not even its letter.
        if (n) o << (o.tellp() > 0 ? " " : "") << letter << n;
    };
    // Glue is counted in pairs, not tiles: "g5" stands for ten glued tiles.
    add('g', s.glue.size());
    add('i', s.ice.size());
    add('p', s.gift.size());
    add('r', s.grass.size());
    add('c', s.chain.size());
    add('k', s.keys.size());
    add('b', s.bombs.size());
    add('f', s.fog.size());
    add('u', s.curtains.size());
    add('m', s.mystery.size());
    if (!s.stacks.empty()) {
        o << (o.tellp() > 0 ? " " : "") << "s";
        // Stacks list the tile count of each stack rather than the number of stacks: one stack of
        // 6 gives "s6", stacks of 5 and 4 give "s5+4".
        for (size_t k = 0; k < s.stacks.size(); ++k) o << (k ? "+" : "") << s.stacks[k].count;
    }
    if (s.wildCard) o << (o.tellp() > 0 ? " " : "") << "w";
    // A record without specials becomes "-", which Expected also returns for an empty table entry,
    // so the two forms agree.
    return o.str().empty() ? "-" : o.str();
}

// The table is indexed by the level number itself, without subtracting one, so entry 0 belongs to
// no level in the loop.
std::string Expected(int level) {
    std::string s(design_tables::kSummaries[size_t(level)]);
    return s.empty() ? "-" : s;
}

bool In(std::initializer_list<int> list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Copies a span into a vector because std::span has no operator==. The vector comparison is
// sensitive to order as well as content.
std::vector<int> Vec(std::span<const int> s) {
    return {s.begin(), s.end()};
}

}  // namespace

TEST(LevelSpecials, MatchTheirSummaries) {
    for (int level = 1; level <= kLevelsWithData; ++level) {
        EXPECT_EQ(Summarise(GetLevelSpecials(level)), Expected(level)) << "level " << level;
    }
    // The first twelve levels carry no specials at all, which is why the rules test below starts
    // at level 13.
    for (int level = 1; level <= 12; ++level) EXPECT_TRUE(GetLevelSpecials(level).empty());
}

// Tile numbers exist, one special per tile, glue side by side, stacks well formed, bombs in
// reach, fog and curtains only as the tables allow.
TEST(LevelSpecials, FollowTheRulesOfTheSpecials) {
    const Geometry g = BoardGeometry();
    // Levels with creatures, kept here only for the rule that they have no fog.
    const std::set<int> creatureLevels = {111, 112, 115, 116, 119, 152, 156, 157, 158, 159, 161,
                                          164, 165, 166, 167, 168, 169, 170, 174, 262, 265, 269};
    for (int level = 13; level <= kLevelsWithData; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelView v = ViewLevel(level);
        const LevelSpecials& s = *v.specials;
        // Counts how many specials claim each tile. Every list below feeds it through use(), and
        // the total is judged once all lists have been read.
        std::map<int, int> uses;
        // Checks a tile number and books it. Expectations do not stop the test, so the range is
        // tested again before home is indexed. A home equal to a zero vector counts as having
        // none; needsHome is false for the tiles of a stack, where only the anchor must have one.
        auto use = [&](int t, bool needsHome = true) {
            EXPECT_GE(t, 1);
            EXPECT_LE(t, v.tiles);
            if (needsHome && t >= 1 && t <= v.tiles) {
                EXPECT_NE(v.home[size_t(t)], eng::Vec2{}) << "tile " << t << " has no home";
            }
            uses[t]++;
        };
        for (size_t k = 0; k < s.glue.size(); ++k) {
            const GluePair& p = s.glue[k];
            use(p.a);
            use(p.b);
            // Pair numbers count from 1 in list order, so the entry at index 8 must be pair 9.
            EXPECT_EQ(p.pair, int(k) + 1);
            // Partners side by side, the first on the left.
            EXPECT_EQ(v.start[size_t(p.b)].x - v.start[size_t(p.a)].x, 78.f) << p.a << "," << p.b;
            // Both coordinates are compared exactly, so partners share a row with no offset. The
            // order of a and b follows position, not tile number: on level 41 the first pair is
            // 51, then 50.
            EXPECT_EQ(v.start[size_t(p.b)].y, v.start[size_t(p.a)].y) << p.a << "," << p.b;
        }
        for (int t : s.ice) use(t);
        for (int t : s.gift) use(t);
        for (int t : s.keys) use(t);
        for (int t : s.mystery) use(t);
        for (int t : s.grass) {
            use(t);
            int n = 0;
            for (int u = 1; u <= v.tiles; ++u) {
                // Each other tile adds at most 1, even if it were a neighbour in both directions.
                // Grass is content with a neighbour either way.
                n += u != t && (v.neighbour(g, t, u, true) || v.neighbour(g, t, u, false));
            }
            EXPECT_GE(n, 1) << "grass on " << t << " without neighbours";
        }
        for (int t : s.chain) {
            use(t);
            int n = 0;
            // Chains are stricter than grass: only the sideways direction, flag true, counts. A
            // tile that is a neighbour in the other direction alone does not satisfy the rule.
            for (int u = 1; u <= v.tiles; ++u) n += u != t && v.neighbour(g, t, u, true);
            EXPECT_GE(n, 1) << "chain on " << t << " without a tile beside it";
        }
        for (const BombTile& b : s.bombs) {
            use(b.tile);
            EXPECT_GE(b.moves, 3);
            EXPECT_LE(b.moves, 5);
            EXPECT_FALSE(v.stacked[size_t(b.tile)]);
        }
        for (const FogTile& f : s.fog) use(f.tile);
        for (const CurtainTile& c : s.curtains) {
            use(c.tile);
            EXPECT_TRUE(c.state == 1 || c.state == 2);
            // State 2 is limited to the listed levels and their twins. A level above 250 is mapped
            // back by 150 first, so 264 is looked up as 114 and passes, while 260 becomes 110 and
            // passes too.
            if (c.state == 2) {
                EXPECT_TRUE(
                    In({101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 114, 118, 121, 122},
                       level > 250 ? level - 150 : level));
            }
        }
        // A failed ASSERT leaves the whole test function, so the levels after this one are then
        // not checked.
        ASSERT_LE(s.stacks.size(), 2u);
        for (size_t k = 0; k < s.stacks.size(); ++k) {
            const TileMakerStack& st = s.stacks[k];
            // Badge tags count from 1 in list order, like the glue pairs.
            EXPECT_EQ(st.badgeTag, int(k) + 1);
            EXPECT_GE(st.count, 3);
            EXPECT_LE(st.count, 6);
            EXPECT_NE(v.home[size_t(st.anchor)], eng::Vec2{});
            // The range includes both ends: anchor 20 with top 24 books five tiles. Each of them
            // is then barred from carrying another special.
            for (int t = st.anchor; t <= st.top(); ++t) use(t, false);
        }
        // Any tile booked twice fails here, whether by two different specials, by a repeat within
        // one list or by sharing two glue pairs.
        for (auto [tile, n] : uses) EXPECT_EQ(n, 1) << "tile " << tile << " carries " << n;

        // Fog: 0, 3 or 4 entries, none on levels with creatures; light fog only where tabled.
        EXPECT_TRUE(s.fog.empty() || s.fog.size() == 3 || s.fog.size() == 4);
        if (creatureLevels.count(level)) {
            EXPECT_TRUE(s.fog.empty());
        }
        for (size_t k = 0; k < s.fog.size(); ++k) {
            if (s.fog[k].mode != FogMode::Light) continue;
            // Light fog may be the first entry on 83 and its twin 233, or the last entry on the
            // levels named in the next line. With four entries on level 83, index 0 may be light,
            // but index 3 may not, since 83 is not in the second list.
            const bool first = k == 0 && In({83, 233}, level);
            const bool last = k + 1 == s.fog.size() && In({90, 91, 93, 240, 241, 243}, level);
            EXPECT_TRUE(first || last) << "light fog on " << s.fog[k].tile;
        }
        // Bombs can be reached: free at the start or held only by free tiles.
        for (const BombTile& b : s.bombs) {
            // A covered bomb passes if each tile blocking it is itself free, so one layer of tiles
            // has to go at most. If tiles 90 and 93 block a bomb on 85, both must be free; one
            // covered blocker fails it. Only higher tile numbers are examined as blockers.
            bool reach = v.free[size_t(b.tile)];
            if (!reach) {
                reach = true;
                for (int a = b.tile + 1; a <= v.tiles; ++a) {
                    if (Blocks(g, v.start[size_t(a)], v.start[size_t(b.tile)]) &&
                        !v.free[size_t(a)]) {
                        reach = false;
                    }
                }
            }
            EXPECT_TRUE(reach) << "bomb on " << b.tile;
        }
    }
}

TEST(LevelSpecials, KeyAndWildCardLevelsAsTabled) {
    std::set<int> keys, wild;
    for (int level = 1; level <= kLevelsWithData; ++level) {
        const LevelSpecials& s = GetLevelSpecials(level);
        if (!s.keys.empty()) {
            keys.insert(level);
            // A level has either no keys or exactly five.
            EXPECT_EQ(s.keys.size(), 5u) << level;
        }
        if (s.wildCard) wild.insert(level);
        // The separate query must agree with the flag in the record on every level, not just on
        // the wild card levels.
        EXPECT_EQ(IsWildCardLevel(level), s.wildCard);
    }
    // Comparing whole sets catches a missing level and an extra one alike. Of the late levels,
    // 212, 213, 216, 219 and 220 are 62, 63, 66, 69 and 70 plus 150, the twins that kept their
    // keys.
    EXPECT_EQ(keys, (std::set<int>{51,  52,  53,  54,  55,  56,  57,  58,  59,  62,  63,
                                   66,  69,  70,  79,  84,  86,  89,  133, 134, 162, 163,
                                   164, 165, 169, 176, 180, 212, 213, 216, 219, 220}));
    EXPECT_EQ(wild, (std::set<int>{141, 142, 143, 145, 147, 148, 149, 150, 152, 153,
                                   155, 162, 291, 292, 293, 295, 297, 298, 299, 300}));
}

TEST(LevelSpecials, TwinsRepeatTheirRecords) {
    auto same = [](const LevelSpecials& a, const LevelSpecials& b, bool keys) {
        // The four-iterator form of std::equal also compares lengths, so a list that is merely the
        // beginning of the other is not equal. Order matters too.
        auto eq = [](auto x, auto y) { return std::equal(x.begin(), x.end(), y.begin(), y.end()); };
        return eq(a.glue, b.glue) && eq(a.ice, b.ice) && eq(a.gift, b.gift) &&
               eq(a.grass, b.grass) && eq(a.chain, b.chain) && (!keys || eq(a.keys, b.keys)) &&
               eq(a.bombs, b.bombs) && eq(a.fog, b.fog) && eq(a.curtains, b.curtains) &&
               eq(a.mystery, b.mystery) && eq(a.stacks, b.stacks) && a.wildCard == b.wildCard;
    };
    for (int level = 201; level <= 300; ++level) {
        // Twins that drop the keys of their partner: 201 to 209 stand for 51 to 59, and 229 for
        // 79. For these, same() skips the key lists, and the check below demands that the twin has
        // none.
        const bool noKeys = (level <= 209) || In({229, 234, 236, 239, 283, 284}, level);
        const LevelSpecials& s = GetLevelSpecials(level);
        EXPECT_TRUE(same(s, GetLevelSpecials(level - 150), !noKeys)) << level;
        if (noKeys) {
            EXPECT_TRUE(s.keys.empty()) << level;
        }
    }
    // The same distance of 150 applies here: 186 repeats 36 and 200 repeats 50, this time with
    // keys compared.
    for (int level = 186; level <= 200; ++level) {
        EXPECT_TRUE(same(GetLevelSpecials(level), GetLevelSpecials(level - 150), true)) << level;
    }
    // Level 250 is level 100 exactly; 201 is 51 without its keys.
    EXPECT_TRUE(same(GetLevelSpecials(250), GetLevelSpecials(100), true));
    EXPECT_TRUE(GetLevelSpecials(201).keys.empty());
    EXPECT_EQ(GetLevelSpecials(51).keys.size(), 5u);
    // Level 205 differs from 55 in the keys alone, so an empty record here also means that 55
    // carries nothing but keys.
    EXPECT_TRUE(GetLevelSpecials(205).empty());
    // Numbers outside 1 to 300 yield an empty record, at both ends.
    EXPECT_TRUE(GetLevelSpecials(301).empty());
    EXPECT_TRUE(GetLevelSpecials(0).empty());
}

TEST(LevelSpecials, GivenRecordsStandAsWritten) {
    {
        const LevelSpecials& s = GetLevelSpecials(13);
        // Must be an ASSERT, since index 8 is read below and exists only with nine pairs.
        ASSERT_EQ(s.glue.size(), 9u);
        EXPECT_EQ(s.glue[0].a, 85);
        EXPECT_EQ(s.glue[8].b, 62);
        EXPECT_EQ(s.glue[8].pair, 9);
    }
    {
        const LevelSpecials& s = GetLevelSpecials(33);
        ASSERT_EQ(s.stacks.size(), 2u);
        EXPECT_EQ(s.stacks[0].anchor, 20);
        EXPECT_EQ(s.stacks[0].top(), 24);
        EXPECT_EQ(s.stacks[1].anchor, 95);
        EXPECT_EQ(s.stacks[1].top(), 98);
        // The order of the list is pinned as well, not only which tiles are iced.
        EXPECT_EQ(Vec(s.ice), (std::vector<int>{99, 33, 89, 75, 93}));
    }
    {
        const LevelSpecials& s = GetLevelSpecials(41);
        EXPECT_EQ(s.glue[0].a, 51);  // 51 lies left of 50
        EXPECT_EQ(s.glue[0].b, 50);
        EXPECT_EQ(s.bombs[1].tile, 85);
        EXPECT_EQ(s.bombs[1].moves, 4);
        EXPECT_EQ(s.stacks[0].anchor, 10);
        EXPECT_EQ(s.stacks[0].count, 4);
    }
    {
        const LevelSpecials& s = GetLevelSpecials(83);
        ASSERT_EQ(s.fog.size(), 4u);
        const int tiles[] = {106, 107, 108, 109};
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(s.fog[k].tile, tiles[k]);
            EXPECT_EQ(s.fog[k].mode, k == 0 ? FogMode::Light : FogMode::Thick);
        }
    }
    {
        const LevelSpecials& s = GetLevelSpecials(101);
        ASSERT_EQ(s.curtains.size(), 3u);
        EXPECT_EQ(s.curtains[0].tile, 93);
        EXPECT_EQ(s.curtains[0].state, 1);
        EXPECT_EQ(s.curtains[1].tile, 37);
        EXPECT_EQ(s.curtains[1].state, 2);
        EXPECT_EQ(s.curtains[2].state, 1);
    }
    EXPECT_EQ(Vec(GetLevelSpecials(126).mystery), (std::vector<int>{78, 61, 29}));
    EXPECT_TRUE(GetLevelSpecials(141).wildCard);
    EXPECT_FALSE(GetLevelSpecials(144).wildCard);
    EXPECT_EQ(Vec(GetLevelSpecials(171).gift), (std::vector<int>{111, 90, 83}));
    EXPECT_EQ(GetLevelSpecials(52).stacks[0].anchor, 18);
    EXPECT_EQ(GetLevelSpecials(52).stacks[0].top(), 23);
    EXPECT_EQ(GetLevelSpecials(32).stacks[0].anchor, 86);
    EXPECT_EQ(GetLevelSpecials(32).stacks[0].top(), 90);
}

// The tiles an introduction lifts carry the special it introduces and are free at the start
// (a stack's waiting top tile excepted).
TEST(LevelSpecials, IntroductionTilesCarryTheirSpecial) {
    // Serves the lists of plain tile numbers. Bombs, fog, curtains and stacks hold records, so
    // their cases search by member instead.
    auto has = [](std::span<const int> list, int t) {
        return std::find(list.begin(), list.end(), t) != list.end();
    };
    for (const LevelIntroduction& intro : LevelIntroductions()) {
        const LevelView v = ViewLevel(intro.level);
        const LevelSpecials& s = *v.specials;
        for (int t : intro.liftedTiles) {
            SCOPED_TRACE("level " + std::to_string(intro.level) + " tile " + std::to_string(t));
            // Stops before free is indexed with a tile number beyond the board.
            ASSERT_LE(t, v.tiles);
            bool carries = false;
            switch (intro.feature) {
                case IntroducedFeature::Ice:
                    carries = has(s.ice, t);
                    break;
                case IntroducedFeature::Gift:
                    carries = has(s.gift, t);
                    break;
                case IntroducedFeature::Grass:
                    carries = has(s.grass, t);
                    break;
                case IntroducedFeature::Chain:
                    carries = has(s.chain, t);
                    break;
                case IntroducedFeature::MysteryBox:
                    carries = has(s.mystery, t);
                    break;
                case IntroducedFeature::Bomb:
                    carries = std::any_of(s.bombs.begin(), s.bombs.end(),
                                          [&](auto& b) { return b.tile == t; });
                    break;
                case IntroducedFeature::Fog:
                    carries = std::any_of(s.fog.begin(), s.fog.end(),
                                          [&](auto& f) { return f.tile == t; });
                    break;
                case IntroducedFeature::Curtain:
                    carries = std::any_of(s.curtains.begin(), s.curtains.end(),
                                          [&](auto& c) { return c.tile == t; });
                    break;
                // Any tile of a stack counts as carrying it, not just the anchor.
                case IntroducedFeature::TileMaker:
                    carries = std::any_of(s.stacks.begin(), s.stacks.end(),
                                          [&](auto& st) { return st.contains(t); });
                    break;
                // Carries stays false here, so a feature without its own case fails as soon as it
                // lists a lifted tile.
                default:
                    break;
            }
            EXPECT_TRUE(carries);
            EXPECT_TRUE(v.free[size_t(t)]);
        }
    }
    // The three-undo tutorial of level 10 sends tiles 74, 75 and 76 into the rack.
    const LevelView ten = ViewLevel(10);
    for (int t : {74, 75, 76}) EXPECT_TRUE(ten.free[size_t(t)]) << t;
    // The first-level tutorial takes tiles 9 down to 1, all free.
    const LevelView one = ViewLevel(1);
    // The count is exact: a tenth free tile would fail as well.
    EXPECT_EQ(one.freeCount(), 9);
}

// The level screen lifts these tiles out of the dim when it introduces a special: each must
// carry that special on its level, or the player is shown a plain tile.
TEST(IntroducedTiles, AreTilesOfTheIntroducedSpecialOnTheirLevel) {
    enum Kind { Ice, Maker, Bomb, Grass, Chain, Fog, Curtain, Mystery, Gift };
    // The expected tiles are written out by hand and do not come from LevelIntroductions(), so
    // this test holds even if that list changes.
    struct Row {
        int level;
        Kind kind;
        std::vector<int> tiles;
    };
    const Row rows[] = {
        {22, Ice, {94}},     {32, Maker, {89, 90}}, {41, Bomb, {85}},
        {61, Grass, {111}},  {71, Chain, {59}},     {81, Fog, {89, 90, 79}},
        {96, Curtain, {49}}, {126, Mystery, {78}},  {171, Gift, {111}},
    };
    for (const Row& r : rows) {
        const LevelSpecials& s = GetLevelSpecials(r.level);
        // Gathers the tiles of the row's kind only; the loops over the other lists insert nothing.
        // Being a set, it also prints in ascending order in the failure message.
        std::set<int> carriers;
        for (int t : s.ice)
            if (r.kind == Ice) carriers.insert(t);
        for (int t : s.grass)
            if (r.kind == Grass) carriers.insert(t);
        for (int t : s.chain)
            if (r.kind == Chain) carriers.insert(t);
        for (int t : s.mystery)
            if (r.kind == Mystery) carriers.insert(t);
        for (int t : s.gift)
            if (r.kind == Gift) carriers.insert(t);
        for (const BombTile& b : s.bombs)
            if (r.kind == Bomb) carriers.insert(b.tile);
        for (const FogTile& f : s.fog)
            if (r.kind == Fog) carriers.insert(f.tile);
        for (const CurtainTile& c : s.curtains)
            if (r.kind == Curtain) carriers.insert(c.tile);
        // The kind is tested in the inner loop's condition, so for other kinds the loop ends at
        // once. On level 32 the stack from 86 to 90 gives five carriers, among them the expected
        // 89 and 90.
        for (const TileMakerStack& m : s.stacks)
            for (int t = m.anchor; r.kind == Maker && t <= m.top(); ++t) carriers.insert(t);
        std::ostringstream have;
        for (int t : carriers) have << t << " ";
        for (int t : r.tiles)
            EXPECT_TRUE(carriers.count(t))
                << "level " << r.level << " tile " << t << "; the special's tiles: " << have.str();
    }
}
