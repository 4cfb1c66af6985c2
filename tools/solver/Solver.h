// The level solver: a depth-first search over the board model for a winning sequence of taps
// under the game's own rules (the rack of seven, the free-tile rule, every special acting, no
// boosters), with a memo of the states already searched. A search either finds a win, proves
// that the deal has none (every state reachable from the start was searched), or stops at its
// node budget without knowing.
//
// One node is one tap tried on a copy of the board. The states are remembered by a 64-bit hash
// of everything that decides the rest of the game (tile states and kinds, the specials on each
// tile, the rack, the fog list, the creatures and their stream): two orders of taps that meet
// the same board are searched once.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "game/board/BoardModel.h"
#include "game/frame/GameRandom.h"

namespace solver {

enum class Verdict : uint8_t {
    Won,     // a winning sequence was found
    NoWin,   // every reachable state was searched: the deal cannot be won
    Budget,  // the node budget ran out first
};

inline const char* VerdictName(Verdict v) {
    return v == Verdict::Won ? "won" : v == Verdict::NoWin ? "no-win" : "budget";
}

struct Options {
    int64_t budget = 200000;  // taps tried before the search gives up
};

struct Solution {
    Verdict verdict = Verdict::Budget;
    std::vector<int> taps;  // the tiles tapped, in order (a glued pair is one tap)
    int64_t nodes = 0;
    int64_t states = 0;  // distinct states remembered
    int deepest = 0;     // the most taps any line of the search reached
};

// The deal seed of the `seed`-th report deal of a level: the level's first start in a run
// seeded `seed`, as the level screen deals it.
inline uint32_t ReportDealSeed(uint32_t seed, int level) {
    return GameRandom::DealSeed(seed, level, 1);
}

// The board as a player meets it: dealt from `dealSeed`, the entrance over and the level start
// step run, every special acting.
inline board::BoardModel StartBoard(int level, uint32_t dealSeed,
                                    uint32_t specials = board::kAllSpecials) {
    board::BoardModel m;
    board::SetupOptions o;
    o.level = level;
    o.seed = dealSeed;
    o.specials = specials;
    m.Setup(o);
    m.SettleEntrance();
    m.LevelStart();
    return m;
}

// The taps a player can make: each takeable single tile, and each glued tile with a takeable
// partner (a pair once, by its lower tile).
inline int TapsOf(const board::BoardModel& m, std::array<int16_t, board::kModelMaxTiles>& out) {
    int n = 0;
    for (int k = 1; k <= m.tileCount(); ++k) {
        if (m.isTakeable(k)) {
            out[static_cast<size_t>(n++)] = static_cast<int16_t>(k);
        } else {
            const int partner = m.takeableGluePartner(k);
            if (partner != 0 && (partner > k || !m.isGluedTakeable(partner)))
                out[static_cast<size_t>(n++)] = static_cast<int16_t>(k);
        }
    }
    return n;
}

class Search {
  public:
    explicit Search(Options options = {}) : options_(options) {}

    Solution Solve(const board::BoardModel& start) {
        Solution s;
        memo_.clear();
        path_.clear();
        nodes_ = 0;
        deepest_ = 0;
        exhausted_ = false;
        const size_t depth = static_cast<size_t>(start.tileCount()) * 2 + 8;
        boards_.assign(depth + 1, board::BoardModel{});
        boards_[0] = start;
        // The first round searches in the plain order with a quarter of the budget; the rest
        // goes in short rounds, each with its order shaken, so one bad early choice cannot use
        // up the budget. Any round that ends before its budget has searched everything.
        s.verdict = Verdict::Budget;
        if (start.end() == board::EndState::Won) s.verdict = Verdict::Won;
        for (int round = 0; s.verdict == Verdict::Budget && nodes_ < options_.budget; ++round) {
            const int64_t share = round == 0 ? options_.budget / 10 : options_.budget / 100;
            roundEnd_ = std::min(options_.budget, nodes_ + std::max<int64_t>(share, 1));
            noise_ = round == 0 ? 0 : 300;
            shake_ = 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(round + 1);
            memo_.clear();
            path_.clear();
            exhausted_ = false;
            if (Dfs(0)) {
                s.verdict = Verdict::Won;
                s.taps = path_;
            } else if (!exhausted_) {
                s.verdict = Verdict::NoWin;
            }
        }
        s.nodes = nodes_;
        s.states = static_cast<int64_t>(memo_.size());
        s.deepest = deepest_;
        boards_.clear();
        boards_.shrink_to_fit();
        return s;
    }

    // The hash a state is remembered by.
    static uint64_t StateHash(const board::BoardModel& m) {
        uint64_t h = 0x9e3779b97f4a7c15ULL;
        auto mix = [&h](uint64_t v) {
            h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdULL;
            h ^= h >> 33;
        };
        for (int k = 1; k <= m.tileCount(); ++k) {
            const board::Tile& t = m.tile(k);
            if (board::IsDone(t.state)) {
                // Where a placed tile came from no longer matters, only that it left.
                mix(0xD0u + static_cast<uint64_t>(t.state));
                continue;
            }
            const uint64_t v = static_cast<uint64_t>(t.state) | uint64_t(t.kind) << 8 |
                               uint64_t(t.held) << 16 | uint64_t(t.dimmed) << 17 |
                               (uint64_t(static_cast<uint16_t>(int16_t(t.home.x))) << 20) |
                               (uint64_t(static_cast<uint16_t>(int16_t(t.home.y))) << 40);
            mix(v);
            static_assert(sizeof(board::TileSpecials) <= 32);
            std::array<unsigned char, 32> sp{};
            std::memcpy(sp.data(), &t.sp, sizeof(board::TileSpecials));
            uint64_t w[4];
            std::memcpy(w, sp.data(), sizeof(w));
            for (uint64_t x : w) mix(x);
        }
        for (int s = 1; s <= 10; ++s) mix(static_cast<uint64_t>(m.rackKind(s)) + 31u * s);
        mix(static_cast<uint64_t>(m.keysInJar()));
        mix(static_cast<uint64_t>(m.fogCount()));
        for (int i = 0; i < m.fogCount(); ++i) mix(static_cast<uint64_t>(m.fogEntry(i)));
        if (m.redBugCount() > 0 || m.sheepActive()) {
            board::BoardModel& c = const_cast<board::BoardModel&>(m);
            board::DealStream copy = c.stream();
            mix(copy.next());
            mix(copy.next());
            mix(static_cast<uint64_t>(c.creatureTile()));
            mix(static_cast<uint64_t>(c.bugTiles()[0]) << 16 | uint64_t(c.bugTiles()[1]));
            mix(static_cast<uint64_t>(c.sheepLandingsSoFar()) << 16 | uint64_t(c.sheepPrevious()));
        }
        return h;
    }

  private:
    // Tiles that only tile k keeps covered: its leaving frees them.
    static int Uncovers(const board::BoardModel& m, int k) {
        const board::Point at = m.tile(k).home;
        int n = 0;
        for (int j = 1; j < k; ++j) {
            const board::Tile& t = m.tile(j);
            if (board::IsOnBoard(t.state) && t.coveredBy == 1 && board::Covers(at, t.home)) ++n;
        }
        return n;
    }

    struct Candidate {
        int16_t tile;
        int16_t score;
    };

    // Taps that look best first: a triple completed, a key collected, a pair made, then the
    // kinds with the most free copies; a tap that would fill the rack without a triple goes.
    int Order(const board::BoardModel& m, std::array<Candidate, board::kModelMaxTiles>& out) {
        std::array<int16_t, board::kModelMaxTiles> taps{};
        const int n = TapsOf(m, taps);
        std::array<int, board::kKindCount + 2> inRack{}, freeOf{};
        int used = 0;
        for (int s = 1; s <= m.rackCapacity() + 1; ++s) {
            const int kind = m.rackKind(s);
            if (kind > 0 && kind <= board::kKindCount) {
                ++inRack[static_cast<size_t>(kind)];
                ++used;
            }
        }
        for (int i = 0; i < n; ++i) {
            const int kind = m.kindOf(taps[static_cast<size_t>(i)]);
            if (kind > 0 && kind <= board::kKindCount) ++freeOf[static_cast<size_t>(kind)];
        }
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const int k = taps[static_cast<size_t>(i)];
            const board::Tile& t = m.tile(k);
            const size_t kind = t.kind <= board::kKindCount ? t.kind : 0;
            const int tiles = t.sp.glue == board::Glue::Glued ? 2 : 1;
            const int c = inRack[kind];
            int score = 0;
            if (t.sp.key) {
                score = 900;  // only the key goes, nothing is placed
            } else if (c + tiles >= 3) {
                score = 1000;
            } else {
                if (used + tiles >= m.rackCapacity()) continue;  // fills the rack: a loss
                score = c * 200 + std::min(freeOf[kind], 9) * 20 - (used + tiles) * 5 +
                        Uncovers(m, k) * 30;
            }
            if (noise_ > 0) {
                shake_ ^= shake_ << 13, shake_ ^= shake_ >> 7, shake_ ^= shake_ << 17;
                score += static_cast<int>(shake_ % static_cast<uint64_t>(noise_));
            }
            out[static_cast<size_t>(count++)] = {static_cast<int16_t>(k),
                                                 static_cast<int16_t>(score)};
        }
        std::stable_sort(out.begin(), out.begin() + count,
                         [](const Candidate& a, const Candidate& b) {
                             if (a.score != b.score) return a.score > b.score;
                             return a.tile > b.tile;
                         });
        return count;
    }

    bool Dfs(size_t depth) {
        if (depth + 1 >= boards_.size()) return false;
        deepest_ = std::max(deepest_, static_cast<int>(depth));
        const board::BoardModel& here = boards_[depth];
        std::array<Candidate, board::kModelMaxTiles> moves{};
        const int n = Order(here, moves);
        for (int i = 0; i < n; ++i) {
            if (nodes_ >= roundEnd_) {
                exhausted_ = true;
                return false;
            }
            ++nodes_;
            board::BoardModel& next = boards_[depth + 1];
            next = boards_[depth];
            const board::MoveResult r = next.Take(moves[static_cast<size_t>(i)].tile);
            if (!r.ok()) continue;
            if (next.end() == board::EndState::Won) {
                path_.push_back(moves[static_cast<size_t>(i)].tile);
                return true;
            }
            if (next.end() != board::EndState::None) continue;
            if (!memo_.insert(StateHash(next)).second) continue;
            path_.push_back(moves[static_cast<size_t>(i)].tile);
            if (Dfs(depth + 1)) return true;
            path_.pop_back();
            if (exhausted_) return false;
        }
        return false;
    }

    Options options_;
    std::vector<board::BoardModel> boards_;
    std::unordered_set<uint64_t> memo_;
    std::vector<int> path_;
    int64_t nodes_ = 0;
    int64_t roundEnd_ = 0;
    int noise_ = 0;
    uint64_t shake_ = 1;
    int deepest_ = 0;
    bool exhausted_ = false;
};

}  // namespace solver
