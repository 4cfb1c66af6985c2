// Trial games of a designed level: the board model set up from a candidate layout and record
// (rather than from the compiled level data), dealt as the level screen deals, and played by the
// fair player's rule or searched by the solver. The designer keeps a candidate only when its
// levels play as their place in the run asks.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "game/board/BoardModel.h"
#include "game/board/BoardRules.h"
#include "game/board/BoardSpecials.h"
#include "game/levels/LevelData.h"
#include "tools/autoplay/FairRule.h"
#include "tools/leveldesign/Given.h"
#include "tools/solver/Solver.h"

namespace design {

// One level as the designer holds it: its number (for the tables it does not design: group
// size, key presets, creatures), tile count, layout entries and special tiles.
struct TrialLevel {
    int level = 0;
    int tiles = 0;
    const std::vector<LayoutEntry>* entries = nullptr;
    const Record* record = nullptr;  // null: no specials
};

// The board as a player meets it after the entrance and the level start step, dealt from
// `dealSeed` as the level screen deals: the same board the model's own set-up builds from the
// compiled data of that level.
inline board::BoardModel TrialBoard(const TrialLevel& l, uint32_t dealSeed) {
    const int n = l.tiles;
    std::vector<board::Point> homes(size_t(n), board::Point{0.f, 0.f});
    for (const LayoutEntry& e : *l.entries) {
        if (e.tile >= 1 && e.tile <= n) homes[size_t(e.tile - 1)] = {float(e.x), float(e.y)};
    }
    // The deal: the tile order (n draws made a permutation), the 23 kinds in random order, and
    // the kinds by groups of the level's size.
    board::DealStream stream(dealSeed);
    std::vector<int> order(static_cast<size_t>(n));
    for (int& o : order) o = int(stream.next() % uint32_t(n)) + 1;
    auto raw = [&stream] { return stream.next(); };
    board::RepairDuplicates(order.data(), n, n, raw);
    std::array<int, board::kKindCount> perm{};
    for (int& kind : perm) kind = stream.range(1, board::kKindCount);
    board::RepairDuplicates(perm.data(), board::kKindCount, board::kKindCount, raw);
    const int g = std::max(1, LevelGroupSize(l.level));
    std::vector<int> kinds(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int group = std::min((order[size_t(k)] - 1) / g + 1, board::kKindCount);
        kinds[size_t(k)] = perm[size_t(group - 1)];
    }
    board::BoardModel m;
    m.SetupPlain(l.level, homes.data(), kinds.data(), n);
    m.stream() = stream;
    if (l.record) {
        const Record& r = *l.record;
        LevelSpecials s;
        s.glue = r.glue;
        s.ice = r.ice;
        s.gift = r.gift;
        s.grass = r.grass;
        s.chain = r.chain;
        s.keys = r.keys;
        s.bombs = r.bombs;
        s.fog = r.fog;
        s.curtains = r.curtains;
        s.mystery = r.mystery;
        s.stacks = r.stacks;
        s.wildCard = r.wildCard;
        board::MoveResult setup;
        for (const board::Special* sp : board::Specials()) {
            if (!sp->Setup(m, s, setup)) continue;
            int first = 0;
            m.ForTilesOf(sp->kind(), [&](int t) {
                if (first == 0) first = t;
            });
            // Fog keeps no tile list: any tile declares it.
            m.markSpecial(sp->kind(), first != 0 ? first : 1);
        }
    }
    // The creatures come from the level's own tables.
    m.setCreatures(LevelRedBugCount(l.level), IsSheepLevel(l.level));
    if (LevelRedBugCount(l.level) > 0) m.markSpecial(board::SpecialKind::RedBug, 1);
    if (IsSheepLevel(l.level)) m.markSpecial(board::SpecialKind::Sheep, 1);
    m.SettleEntrance();
    m.LevelStart();
    return m;
}

// Deal seeds of the designer's own trials (apart from the report's).
inline uint32_t TrialSeed(int level, int k) {
    uint64_t z = 0x5EEDC0DEull + uint64_t(level) * 1000003ull + uint64_t(k) * 7919ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t(z ^ (z >> 31));
}

struct TrialScore {
    int deals = 0;
    int fairWon = 0;
    int solved = 0;  // deals the solver won (when asked)
    int frozen = 0;  // deals on which the fair player met a board with no possible tap
};

// The fair player (and, with `solverBudget` > 0, the solver) over `deals` trial deals, from
// the deal numbered `first` on.
inline TrialScore Score(const TrialLevel& l, int deals, int64_t solverBudget = 0, int first = 1) {
    TrialScore s;
    s.deals = deals;
    for (int k = first; k < first + deals; ++k) {
        const board::BoardModel start = TrialBoard(l, TrialSeed(l.level, k));
        const autoplay::FairGame fair = autoplay::PlayFair(start);
        s.frozen += fair.frozen ? 1 : 0;
        if (fair.won) {
            ++s.fairWon;
            ++s.solved;  // the fair player's win is a win the solver need not look for
            continue;
        }
        if (solverBudget > 0) {
            solver::Search search({solverBudget});
            if (search.Solve(start).verdict == solver::Verdict::Won) ++s.solved;
        }
    }
    return s;
}

}  // namespace design
