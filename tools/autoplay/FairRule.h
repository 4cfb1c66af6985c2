// The fair player's rule: how a good player picks the next tile from what the screen shows (the
// free tiles with their kinds, the darkened tiles under them, the rack), without boosters and
// without looking ahead at the deal.
//
//   1. A tile that completes a triple in the rack.
//   2. A key on a free tile (collecting it places nothing).
//   3. A kind the rack holds that has enough free copies to make its triple.
//   4. Then the tile that uncovers the most darkened tiles, and among those a kind with enough
//      free copies for a triple, then a kind the rack holds, then the kind with the most free
//      copies.
// A tap that would fill the rack without a triple is the last choice, and one that leaves the
// rack within two of full with no triple to be had among the free tiles comes just before it; a
// bomb about to go off (two moves or fewer left) is taken before all but a triple.
//
// Used by the autoplayer on the level screen and by the solver's report on the board model
// alone (the same rule, so both play the same game).
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "game/board/BoardModel.h"

namespace autoplay {

// The candidate taps of board `m`, best first.
inline std::vector<int> FairOrder(const board::BoardModel& m) {
    struct Cand {
        int tile, tier, uncover, freeCopies, bomb;
        bool fills;
        bool risky = false;  // leaves the rack nearly full with no triple in sight
    };
    std::array<int, board::kKindCount + 2> inRack{}, freeOf{};
    int used = 0;
    for (int s = 1; s <= m.rackCapacity() + 1; ++s) {
        const int kind = m.rackKind(s);
        if (kind > 0 && kind <= board::kKindCount) {
            ++inRack[static_cast<size_t>(kind)];
            ++used;
        }
    }
    std::vector<int> taps;
    for (int k = 1; k <= m.tileCount(); ++k) {
        if (m.isTakeable(k)) {
            taps.push_back(k);
        } else {
            const int partner = m.takeableGluePartner(k);
            if (partner != 0 && (partner > k || !m.isGluedTakeable(partner))) taps.push_back(k);
        }
    }
    for (int k : taps) {
        const int kind = m.kindOf(k);
        if (kind > 0 && kind <= board::kKindCount) ++freeOf[static_cast<size_t>(kind)];
    }
    // Tiles darkened now: a tap uncovers those that are no longer covered after it.
    std::vector<Cand> cands;
    cands.reserve(taps.size());
    for (int k : taps) {
        const board::Tile& t = m.tile(k);
        const size_t kind = t.kind <= board::kKindCount ? t.kind : 0;
        const bool glued = t.sp.glue == board::Glue::Glued;
        const int tiles = glued ? 2 : 1;
        // A glued pair brings its partner's kind along, which the screen shows too.
        const int partner = glued ? m.takeableGluePartner(k) : 0;
        const int pk = partner != 0 ? m.kindOf(partner) : 0;
        const size_t other =
            pk > 0 && pk <= board::kKindCount && size_t(pk) != kind ? size_t(pk) : 0;
        const int c = inRack[kind];
        Cand cand{k, 3, 0, freeOf[kind], t.sp.bombShown ? int(t.sp.bomb) : 1000, false};
        if (t.sp.key) {
            cand.tier = 1;
        } else if (other == 0 ? c + tiles >= 3 : c + 1 >= 3 || inRack[other] + 1 >= 3) {
            cand.tier = 0;
        } else {
            const bool enough =
                c + freeOf[kind] >= 3 && (other == 0 || inRack[other] + freeOf[other] >= 3);
            const bool held = c > 0 || (other != 0 && inRack[other] > 0);
            cand.tier = enough ? (held ? 2 : 3) : (held ? 4 : 5);
            cand.fills = used + tiles >= m.rackCapacity();
        }
        if (!t.sp.key) {
            board::BoardModel after = m;
            after.Take(k);
            for (int j = 1; j < k; ++j) {
                if (board::IsOnBoard(m.stateOf(j)) && !m.isFree(j) && after.isFree(j))
                    ++cand.uncover;
            }
            if (after.end() == board::EndState::None &&
                after.rackCount() >= after.rackCapacity() - 2) {
                std::array<int, board::kKindCount + 2> held{};
                for (int s = 1; s <= after.rackCapacity(); ++s) {
                    const int rk = after.rackKind(s);
                    if (rk > 0 && rk <= board::kKindCount) ++held[static_cast<size_t>(rk)];
                }
                bool triple = false;
                for (int j = 1; j <= after.tileCount() && !triple; ++j) {
                    const int jk = after.kindOf(j);
                    triple = jk > 0 && jk <= board::kKindCount &&
                             held[static_cast<size_t>(jk)] == 2 && after.isTakeable(j);
                }
                cand.risky = !triple;
            }
        }
        cands.push_back(cand);
    }
    std::stable_sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) {
        if (a.fills != b.fills) return !a.fills;
        if (a.risky != b.risky) return !a.risky;
        const bool aBomb = a.bomb <= 2 && a.tier != 0, bBomb = b.bomb <= 2 && b.tier != 0;
        if (aBomb != bBomb) return aBomb;
        if (aBomb && a.bomb != b.bomb) return a.bomb < b.bomb;
        if (a.tier != b.tier && (a.tier < 3 || b.tier < 3)) return a.tier < b.tier;
        if (a.uncover != b.uncover) return a.uncover > b.uncover;
        if (a.tier != b.tier) return a.tier < b.tier;
        if (a.freeCopies != b.freeCopies) return a.freeCopies > b.freeCopies;
        return a.tile > b.tile;
    });
    std::vector<int> out;
    out.reserve(cands.size());
    for (const Cand& c : cands) out.push_back(c.tile);
    return out;
}

// One game on the board model alone by the fair rule, from `m` as it stands: the taps made and
// whether the level was won.
struct FairGame {
    bool won = false;
    // Tiles remain but no tap can take any of them: every free tile is kept by a special and
    // nothing is left to act on the board.
    bool frozen = false;
    int moves = 0;
    std::vector<int> taps;  // the tiles tapped, in order
};

inline FairGame PlayFair(board::BoardModel m, int maxMoves = 2000) {
    FairGame g;
    while (m.end() == board::EndState::None && g.moves < maxMoves) {
        const std::vector<int> order = FairOrder(m);
        if (order.empty()) {
            g.frozen = true;
            break;
        }
        bool moved = false;
        for (int k : order) {
            if (m.Take(k).ok()) {
                moved = true;
                g.taps.push_back(k);
                break;
            }
        }
        if (!moved) break;
        ++g.moves;
    }
    g.won = m.end() == board::EndState::Won;
    return g;
}

}  // namespace autoplay
