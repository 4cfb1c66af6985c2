// Dealing the kinds: groups of G consecutive slots share a kind, the tile order scatters the
// slots over the tiles, level 1's tutorial fixes its order, and the duplicate repair turns
// random draws into permutations.
#include <map>
#include <random>
#include <set>

#include "engine/services/Random.h"
#include "game/board/BoardRules.h"
#include "game/levels/LevelData.h"
#include "tests/game/board/board_test_support.h"

using board_test::BoardTest;

namespace {

// --- the duplicate repair --------------------------------------------------------------------

TEST(RepairDuplicatesTest, GivesThePlainScansResultAndDraws) {
    std::mt19937 gen(7);
    for (int round = 0; round < 200; ++round) {
        const int count = 1 + int(gen() % 160);
        const int range = round % 3 == 0 ? count : 1 + int(gen() % 200);
        if (range < count) continue;  // fewer values than entries never ends
        std::vector<int> a(static_cast<size_t>(count));
        for (int& v : a) v = 1 + int(gen() % uint32_t(range));
        if (round % 5 == 0 && count > 2) {
            a[1] = -3;  // outside the range
            a[2] = -3;
        }
        std::vector<int> b = a;
        std::mt19937 da(round), db(round);
        int drawsA = 0, drawsB = 0;
        board::RepairDuplicates(a.data(), count, range, [&] {
            ++drawsA;
            return uint32_t(da());
        });
        board::RepairDuplicatesPlain(b.data(), count, range, [&] {
            ++drawsB;
            return uint32_t(db());
        });
        ASSERT_EQ(a, b) << "round " << round;
        ASSERT_EQ(drawsA, drawsB);
        ASSERT_EQ(std::set<int>(a.begin(), a.end()).size(), a.size());
    }
}

TEST(RepairDuplicatesTest, APermutationStaysAsItIsAndDrawsNothing) {
    std::vector<int> a = {3, 1, 2, 5, 4};
    int draws = 0;
    board::RepairDuplicates(a.data(), 5, 5, [&] {
        ++draws;
        return 0u;
    });
    EXPECT_EQ(a, (std::vector<int>{3, 1, 2, 5, 4}));
    EXPECT_EQ(draws, 0);
    // Fewer than two entries: nothing is scanned.
    std::vector<int> one = {9};
    board::RepairDuplicates(one.data(), 1, 1, [&] {
        ++draws;
        return 0u;
    });
    EXPECT_EQ(one[0], 9);
    EXPECT_EQ(draws, 0);
}

TEST(RepairDuplicatesTest, TheLaterEntryOfTheFirstPairIsRedrawn) {
    // (1, 2, 1, 2): the first equal pair is entries 0 and 2; entry 2 is redrawn (3 % 4 + 1 = 4),
    // then entries 1 and 3 (2 % 4 + 1 = 3).
    std::vector<int> a = {1, 2, 1, 2};
    std::vector<uint32_t> draws = {3, 2};
    size_t next = 0;
    board::RepairDuplicates(a.data(), 4, 4, [&] { return draws[next++]; });
    EXPECT_EQ(a, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(next, 2u);
}

// --- dealing on the board --------------------------------------------------------------------

class DealingTest : public BoardTest {
  protected:
    // The kinds of every tile of a level opened in a fresh process with the driver's seed,
    // after `cosmeticDraws` draws of the cosmetic stream (what an added sprite, firework or
    // background choice would take).
    std::vector<int> DealOf(int level, int cosmeticDraws) {
        Launch({});
        board_test::MarkAidsShown();
        for (int i = 0; i < cosmeticDraws; ++i) {
            eng::Random::u32();
            eng::Random::systemU32();
            eng::Random::intRange(1, 3);
        }
        if (!Open(level)) return {};
        return Kinds();
    }
    std::vector<int> Kinds() const {
        std::vector<int> v;
        for (int k = 1; k <= board->tileCount(); ++k) v.push_back(board->kindOf(k));
        return v;
    }
};

// One level of each (N, G) pair that the data has: every kind dealt covers G tiles but the last,
// which covers N mod G; the kinds are the first ceil(N / G) of the permutation, all different.
TEST_F(DealingTest, EveryTileCountAndGroupSizeDealsWholeGroups) {
    board_test::MarkAidsShown();
    std::map<std::pair<int, int>, int> seen;
    for (int level = 1; level <= 300; ++level) {
        seen.emplace(std::make_pair(LevelTileCount(level), LevelGroupSize(level)), level);
    }
    seen.emplace(std::make_pair(LevelTileCount(301), LevelGroupSize(301)), 301);
    ASSERT_GT(seen.size(), 30u);
    for (const auto& [ng, level] : seen) {
        const auto [n, g] = ng;
        SCOPED_TRACE("level " + std::to_string(level) + " N " + std::to_string(n) + " G " +
                     std::to_string(g));
        ASSERT_TRUE(Open(level));
        ASSERT_EQ(board->tileCount(), n);
        // The kind permutation is a permutation of 1..23.
        std::set<int> perm;
        for (int j = 1; j <= 23; ++j) perm.insert(board->kindPermutation(j));
        EXPECT_EQ(perm.size(), 23u);
        EXPECT_EQ(*perm.begin(), 1);
        EXPECT_EQ(*perm.rbegin(), 23);
        // The tile order is a permutation of 1..N.
        std::set<int> order;
        for (int k = 1; k <= n; ++k) order.insert(board->tileOrder(k));
        EXPECT_EQ(order.size(), size_t(n));
        // Tile k shows the kind of group (slot - 1) / G of the permutation.
        std::map<int, int> count;
        for (int k = 1; k <= n; ++k) {
            const int slot = board->tileOrder(k);
            EXPECT_EQ(board->kindOf(k), board->kindPermutation((slot - 1) / g + 1)) << "tile " << k;
            ++count[board->kindOf(k)];
            EXPECT_EQ(board->parts(k).icon->getPicture(),
                      "CPA_PA_Icon_" + std::to_string(GameGlobals::SelectedTheme) + "_" +
                          std::to_string(board->kindOf(k)) + ".png");
        }
        EXPECT_EQ(int(count.size()), (n + g - 1) / g);
        for (int j = 1; j <= (n + g - 1) / g; ++j) {
            const int expected = j * g <= n ? g : n % g;
            EXPECT_EQ(count[board->kindPermutation(j)], expected) << "group " << j;
            EXPECT_EQ(expected % 3, 0) << "every kind must come in whole triples";
        }
    }
}

TEST_F(DealingTest, LevelOneTutorialFixesTheOrderAndTheTwoKinds) {
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        ASSERT_TRUE(Open(1));
        const std::vector<int> fixed = {4, 5, 1, 8, 7, 9, 3, 2, 6};
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(board->tileOrder(k), fixed[size_t(k - 1)]);
        const int first = board->kindPermutation(1), second = board->kindPermutation(2);
        for (int k : {4, 5, 6}) EXPECT_EQ(board->kindOf(k), second) << k;
        for (int k : {1, 2, 3, 7, 8, 9}) EXPECT_EQ(board->kindOf(k), first) << k;
        EXPECT_EQ(board->firstLevelTarget(), 9);
    }
}

TEST_F(DealingTest, TheThemeChangesOnlyThePictures) {
    board_test::MarkAidsShown();
    std::vector<int> kindsBefore;
    for (int theme : {1, 3}) {
        // A fresh process has the same seed: the same deal.
        Launch({});
        board_test::MarkAidsShown();
        Persist::WriteInt(Keys::SelectedTheme, theme);
        ASSERT_TRUE(Open(5));
        std::vector<int> kinds;
        for (int k = 1; k <= board->tileCount(); ++k) {
            kinds.push_back(board->kindOf(k));
            EXPECT_EQ(board->parts(k).icon->getPicture().substr(0, 14),
                      "CPA_PA_Icon_" + std::to_string(theme) + "_");
        }
        if (kindsBefore.empty()) {
            kindsBefore = kinds;
        } else {
            EXPECT_EQ(kinds, kindsBefore);
        }
    }
}

// --- the deal's own stream ---------------------------------------------------------------------

TEST_F(DealingTest, CosmeticDrawsChangeNoDeal) {
    for (int level : {2, 5, 9, 12, 40}) {
        const std::vector<int> plain = DealOf(level, 0);
        ASSERT_FALSE(plain.empty()) << level;
        for (int draws : {1, 7, 50}) EXPECT_EQ(DealOf(level, draws), plain) << level;
    }
}

TEST_F(DealingTest, AReplayInTheSameRunDealsAnewAndAFreshRunDealsTheSame) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(Open(20));
    const std::vector<int> first = Kinds();
    ASSERT_TRUE(Open(20));
    const std::vector<int> second = Kinds();
    EXPECT_NE(first, second) << "a retry dealt the same board";
    EXPECT_EQ(DealOf(20, 0), first);
}

}  // namespace
