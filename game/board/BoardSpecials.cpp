#include "game/board/BoardSpecials.h"

#include "game/board/BoardRules.h"
#include "game/levels/LevelData.h"

namespace board {

namespace {

int16_t T(int k) {
    return static_cast<int16_t>(k);
}

bool Valid(const BoardModel& m, int k) {
    return k >= 1 && k <= m.tileCount();
}

// Tile u, still on the board, is a neighbour of z through probe A, or else probe B, away from
// the probe's own point (that leaves out z itself and tiles stacked on its point).
bool NeighbourAway(const BoardModel& m, int z, int u) {
    if (IsDone(m.stateOf(u))) return false;
    const Point probe = m.tile(z).probe;
    if (m.tile(u).home == probe) return false;
    return m.NeighbourA(z, u) || m.NeighbourB(z, u);
}

// --- glue --------------------------------------------------------------------------------------

// Two tiles taken as one: the tap test and the pair's move are the model's own (Take).
class GlueSpecial final : public Special {
  public:
    SpecialKind kind() const override { return SpecialKind::Glue; }
    bool Setup(BoardModel& m, const LevelSpecials& s, MoveResult&) const override {
        for (const GluePair& g : s.glue) {
            if (!Valid(m, g.a) || !Valid(m, g.b)) continue;
            m.SetUpGlue(g.a, g.b, g.pair);
        }
        return !s.glue.empty();
    }
};

// --- keys ---------------------------------------------------------------------------------------

class KeySpecial final : public Special {
  public:
    SpecialKind kind() const override { return SpecialKind::Key; }
    bool Setup(BoardModel& m, const LevelSpecials& s, MoveResult&) const override {
        for (int k : s.keys) {
            if (!Valid(m, k)) continue;
            m.SetUpSpecial(SpecialKind::Key, k);
            if (const auto preset = LevelKeyPreset(m.level())) SetKeyStart(m, *preset);
        }
        return !s.keys.empty();
    }
    // A key on a placed tile goes to the jar; the tile goes on into the rack.
    void OnLeave(BoardModel& m, int k, MoveResult& r) const override { CollectKey(m, k, r); }
};

// --- curtains -----------------------------------------------------------------------------------

class CurtainSpecial final : public Special {
  public:
    SpecialKind kind() const override { return SpecialKind::Curtain; }
    bool Setup(BoardModel& m, const LevelSpecials& s, MoveResult&) const override {
        for (const CurtainTile& c : s.curtains) {
            if (!Valid(m, c.tile)) continue;
            m.SetUpSpecial(SpecialKind::Curtain, c.tile, c.state);
        }
        return !s.curtains.empty();
    }
    bool Blocks(const BoardModel& m, int k, bool) const override {
        return m.tile(k).sp.curtainShut;
    }
    // Every free curtain toggles at every placement.
    void BeforePlace(BoardModel& m, const PlaceContext&, MoveResult& r) const override {
        m.ForTilesOf(SpecialKind::Curtain, [&](int t) {
            TileSpecials& sp = TileOf(m, t).sp;
            if (sp.curtainTag == 0 || !m.isFree(t)) return;
            const bool opens = sp.curtainTag == 2;
            sp.curtainTag = opens ? 1 : 2;
            sp.curtainShut = !opens;
            r.add({T(t), What::Curtain, static_cast<int8_t>(opens ? 1 : 0), sp.curtainTag});
        });
    }
    void AfterPlace(BoardModel& m, const PlaceContext& c, MoveResult&) const override {
        TileSpecials& sp = TileOf(m, c.tile).sp;
        sp.curtainTag = 0;
        sp.curtainShut = false;
    }
    void OnReturn(BoardModel& m, int k) const override {
        TileSpecials& sp = TileOf(m, k).sp;
        sp.curtainTag = 0;
        sp.curtainShut = false;
    }
};

// --- ice and gift
// ---------------------------------------------------------------------------------

class CoverSpecial final : public Special {
  public:
    SpecialKind kind() const override { return SpecialKind::Cover; }
    bool Setup(BoardModel& m, const LevelSpecials& s, MoveResult&) const override {
        for (int k : s.ice) {
            if (Valid(m, k)) m.SetUpSpecial(SpecialKind::Cover, k, 0);
        }
        for (int k : s.gift) {
            if (Valid(m, k)) m.SetUpSpecial(SpecialKind::Cover, k, 1);
        }
        return !s.ice.empty() || !s.gift.empty();
    }
    bool Blocks(const BoardModel& m, int k, bool glued) const override {
        return !glued && m.tile(k).sp.cover > 0;
    }
    // One hit per placement on every free covered tile.
    void BeforePlace(BoardModel& m, const PlaceContext&, MoveResult& r) const override {
        m.ForTilesOf(SpecialKind::Cover, [&](int t) {
            TileSpecials& sp = TileOf(m, t).sp;
            if (sp.cover == 0 || !m.isFree(t)) return;
            --sp.cover;
            r.add({T(t), What::Cover, static_cast<int8_t>(sp.cover + 1), sp.cover});
        });
    }
};

// --- grass
// ----------------------------------------------------------------------------------------

class GrassSpecial final : public Special {
  public:
    SpecialKind kind() const override { return SpecialKind::Grass; }
    bool Setup(BoardModel& m, const LevelSpecials& s, MoveResult&) const override {
        for (int k : s.grass) {
            if (!Valid(m, k)) continue;
            m.SetUpSpecial(SpecialKind::Grass, k);
        }
        return !s.grass.empty();
    }
    bool Blocks(const BoardModel& m, int k, bool glued) const override {
        return !glued && m.tile(k).sp.grass > 0;
    }
    void BeforePlace(BoardModel& m, const PlaceContext& c, MoveResult& r) const override {
        const int z = c.tile;
        if (m.isFree(z)) {
            m.ForTilesOf(SpecialKind::Grass, [&](int u) {
                if (m.tile(u).sp.grass > 0 && m.isFree(u) && NeighbourAway(m, z, u)) Hit(m, u, r);
            });
        }
        if (!c.magnet) return;
        // The magnet's extra hit: the highest grassy neighbour through probe A, else probe B.
        for (bool sideways : {true, false}) {
            int hit = 0;
            m.ForTilesOfDown(SpecialKind::Grass, [&](int u) {
                if (u == z || m.tile(u).sp.grass == 0 || IsDone(m.stateOf(u))) return false;
                if (!(sideways ? m.NeighbourA(z, u) : m.NeighbourB(z, u))) return false;
                hit = u;
                return true;
            });
            if (hit != 0) {
                Hit(m, hit, r);
                return;
            }
        }
    }

  private:
    static void Hit(BoardModel& m, int u, MoveResult& r) {
        TileSpecials& sp = TileOf(m, u).sp;
        --sp.grass;
        r.add({T(u), What::Grass, static_cast<int8_t>(sp.grass + 1), sp.grass});
    }
};

// --- chains
// ---------------------------------------------------------------------------------------

class ChainSpecial final : public Special {
  public:
    SpecialKind kind() const override { return SpecialKind::Chain; }
    bool Setup(BoardModel& m, const LevelSpecials& s, MoveResult&) const override {
        for (int k : s.chain) {
            if (!Valid(m, k)) continue;
            m.SetUpSpecial(SpecialKind::Chain, k);
        }
        return !s.chain.empty();
    }
    bool Blocks(const BoardModel& m, int k, bool glued) const override {
        return !glued && m.tile(k).sp.chain > 0;
    }
    // A chain breaks when a free tile beside it (probe A) leaves; the magnet breaks it whether
    // or not the chained tile is free.
    void BeforePlace(BoardModel& m, const PlaceContext& c, MoveResult& r) const override {
        const int z = c.tile;
        if (!m.isFree(z)) return;
        m.ForTilesOf(SpecialKind::Chain, [&](int u) {
            TileSpecials& sp = TileOf(m, u).sp;
            if (sp.chain == 0 || IsDone(m.stateOf(u)) || !m.NeighbourA(z, u)) return;
            if (!c.magnet && !m.isFree(u)) return;
            sp.chain = 0;
            r.add({T(u), What::Chain, 1, 0});
        });
    }
};

// --- tile makers
// ------------------------------------------------------------------------------------

class MakerSpecial final : public Special {
  public:
    SpecialKind kind() const override { return SpecialKind::Maker; }
    bool Setup(BoardModel& m, const LevelSpecials& s, MoveResult& r) const override {
        for (const TileMakerStack& stack : s.stacks) {
            if (!Valid(m, stack.anchor) || !Valid(m, stack.top())) continue;
            for (int t = stack.anchor; t <= stack.top(); ++t)
                m.SetUpMakerTile(t, stack.anchor, stack.badgeTag, stack.count);
            for (int h = m.tileCount(); h >= 1; --h) {
                if (m.tile(h).sp.makerTag == stack.badgeTag) {
                    Release(m, h, r);
                    break;
                }
            }
        }
        return !s.stacks.empty();
    }
    bool Blocks(const BoardModel& m, int k, bool glued) const override {
        return !glued && m.tile(k).sp.makerBadge;
    }
    // The placed tile's stack releases its next tile. A waiting tile the magnet pulled leaves
    // the stack's released tile where it is: only the badges count one fewer.
    void BeforePlace(BoardModel& m, const PlaceContext& c, MoveResult& r) const override {
        TileSpecials& sp = TileOf(m, c.tile).sp;
        const int g = sp.makerTag;
        if (g == 0) return;
        sp.makerTag = 0;
        for (int h = m.tileCount(); h >= 1; --h) {
            if (h != c.tile && m.tile(h).sp.makerTag == g) {
                if (m.tile(h).sp.makerBadge) {
                    Release(m, h, r);
                } else {
                    Recount(m, g, r);
                }
                return;
            }
        }
    }

    // The tile slides out one row below its stack's point; the badge on the rest counts them.
    static void Release(BoardModel& m, int t, MoveResult& r) {
        TileSpecials& sp = TileOf(m, t).sp;
        if (!sp.makerBadge) return;
        sp.makerBadge = false;
        const Point at = m.tile(t).home;
        m.MoveHome(t, {at.x, at.y - 72.f});
        r.add({T(t), What::Released, 0, 0});
        const int g = sp.makerTag;
        if (g == 0) return;
        Recount(m, g, r);
    }

    // Every badge of stack g shows how many of its tiles still wait under it.
    static void Recount(BoardModel& m, int g, MoveResult& r) {
        int waiting = 0;
        m.ForTilesOf(SpecialKind::Maker, [&](int k) {
            const TileSpecials& sp = m.tile(k).sp;
            waiting += (sp.makerTag == g && sp.makerBadge) ? 1 : 0;
        });
        m.ForTilesOf(SpecialKind::Maker, [&](int k) {
            TileSpecials& sp = TileOf(m, k).sp;
            if (sp.makerTag != g || !sp.makerBadge) return;
            sp.makerCount = static_cast<uint8_t>(waiting);
            r.add({T(k), What::MakerCount, 0, static_cast<int16_t>(waiting)});
        });
    }
};

// --- bombs
// ------------------------------------------------------------------------------------------

class BombSpecial final : public Special {
  public:
    SpecialKind kind() const override { return SpecialKind::Bomb; }
    bool Setup(BoardModel& m, const LevelSpecials& s, MoveResult&) const override {
        for (const BombTile& b : s.bombs) {
            if (!Valid(m, b.tile)) continue;
            m.SetUpSpecial(SpecialKind::Bomb, b.tile, b.moves);
        }
        return !s.bombs.empty();
    }
    void OnLeave(BoardModel& m, int k, MoveResult&) const override {
        TileOf(m, k).sp.bombShown = false;
    }
    // A tap's placement counts every free bomb down; the first to reach 0 loses the level.
    void BeforePlace(BoardModel& m, const PlaceContext& c, MoveResult& r) const override {
        if (!c.countBombs) return;
        m.ForTilesOf(SpecialKind::Bomb, [&](int t) {
            TileSpecials& sp = TileOf(m, t).sp;
            if (!sp.bombShown || sp.bomb == 0 || !m.isFree(t)) return;
            --sp.bomb;
            r.add({T(t), What::Bomb, static_cast<int8_t>(sp.bomb + 1), sp.bomb});
            if (sp.bomb == 0 && m.end() != EndState::LostBomb) {
                sp.bombShown = false;
                BombExploded(m, r);
            }
        });
    }
};

// --- fog
// ----------------------------------------------------------------------------------------------

class FogSpecial final : public Special {
  public:
    SpecialKind kind() const override { return SpecialKind::Fog; }
    bool Setup(BoardModel& m, const LevelSpecials& s, MoveResult&) const override {
        for (const FogTile& f : s.fog) {
            if (!Valid(m, f.tile)) continue;
            m.SetUpSpecial(SpecialKind::Fog, f.tile, f.mode == FogMode::Light ? 1 : 0);
        }
        return !s.fog.empty();
    }
    // The placed tile's fog goes with it; without a triple in the rack the fog thickens or
    // spreads.
    void AfterPlace(BoardModel& m, const PlaceContext& c, MoveResult& r) const override {
        TileOf(m, c.tile).sp.fog = Fog::None;
        int kinds[kModelRackEntries];
        for (int s = 0; s < kModelRackEntries; ++s) kinds[s] = m.rackKind(s);
        if (RackHoldsTriple(kinds, m.rackCapacity())) return;
        for (int t = m.tileCount(); t >= 1; --t) {
            if (m.tile(t).sp.fog == Fog::Light && m.isFree(t)) {
                Set(m, t, Fog::Thick, r);
                return;
            }
        }
        for (int s = m.tileCount(); s >= 1; --s) {
            if (!m.isFree(s) || IsDone(m.stateOf(s)) || m.tile(s).sp.fog != Fog::Thick) continue;
            const int v = Target(m, s);
            if (v != 0 && v != c.tile) {
                Set(m, v, Fog::Light, r);
                m.AppendFog(v);
                return;
            }
        }
    }
    // A triple clears the three most recently fogged tiles that still have fog.
    void OnTriple(BoardModel& m, MoveResult& r) const override {
        int cleared = 0;
        for (int i = m.fogCount() - 1; i >= 0 && cleared < 3; --i) {
            const int t = m.fogEntry(i);
            if (m.tile(t).sp.fog == Fog::None) continue;
            Set(m, t, Fog::None, r);
            ++cleared;
        }
    }

  private:
    static void Set(BoardModel& m, int t, Fog f, MoveResult& r) {
        Tile& tile = TileOf(m, t);
        r.add({T(t), What::Fog, static_cast<int8_t>(tile.sp.fog), static_cast<int16_t>(f)});
        tile.sp.fog = f;
        tile.dimmed = f != Fog::None;
    }
    // The first free neighbour without fog.
    static int Target(const BoardModel& m, int k) {
        if (!m.isFree(k)) return 0;
        for (int u = 1; u <= m.tileCount(); ++u) {
            if (m.tile(u).sp.fog == Fog::None && m.isFree(u) && NeighbourAway(m, k, u)) return u;
        }
        return 0;
    }
};

// --- creatures
// ----------------------------------------------------------------------------------------

// Draws the landing order: a permutation of 1..N from the model's stream.
void LandingOrder(BoardModel& m, int* order) {
    const int n = m.tileCount();
    for (int i = 0; i < n; ++i) order[i] = m.stream().range(1, n);
    RepairDuplicates(order, n, n, [&m] { return m.stream().next(); });
}

// No special of the tile keeps a creature off it.
bool Bare(const BoardModel& m, int t) {
    const Tile& tile = m.tile(t);
    const TileSpecials& sp = tile.sp;
    return m.isFree(t) && !IsDone(tile.state) && !sp.makerBadge && !sp.bombShown && !sp.key &&
           sp.grass == 0 && sp.chain == 0 && !sp.wool && sp.cover == 0 && !sp.mysteryClosed;
}

// The creatures' common part: a creature holds the tile it sits on.
class CreatureSpecial : public Special {
  protected:
    static void Hold(BoardModel& m, int t, bool held, MoveResult& r) {
        if (!Valid(m, t) || m.tile(t).held == held) return;
        TileOf(m, t).held = held;
        r.add({T(t), What::Held, 0, static_cast<int16_t>(held ? 1 : 0)});
    }
};

class RedBugSpecial final : public CreatureSpecial {
  public:
    SpecialKind kind() const override { return SpecialKind::RedBug; }
    void OnLevelStart(BoardModel& m, MoveResult& r) const override { Jump(m, r); }
    void AfterFlight(BoardModel& m, MoveResult& r) const override { Jump(m, r); }

  private:
    static void Jump(BoardModel& m, MoveResult& r) {
        auto& bugs = BugTiles(m);
        for (int16_t& b : bugs) {
            Hold(m, b, false, r);
        }
        const int count = m.redBugCount();
        const int left = m.tileCount() - m.doneCount();
        if (left <= 9) {
            bugs = {};
            return;
        }
        std::array<int, kModelMaxTiles> order{};
        LandingOrder(m, order.data());
        int landed = 0;
        for (int i = m.tileCount() - 1; i >= 0 && landed < count; --i) {
            const int t = order[static_cast<size_t>(i)];
            if (!Bare(m, t) || m.tile(t).held) continue;
            Hold(m, t, true, r);
            bugs[static_cast<size_t>(landed++)] = T(t);
            if (count == 1) CreatureTile(m) = t;
        }
    }
};

class SheepSpecial final : public CreatureSpecial {
  public:
    SpecialKind kind() const override { return SpecialKind::Sheep; }
    bool Blocks(const BoardModel& m, int k, bool) const override { return m.tile(k).sp.wool; }
    // A placement next to a woolly tile clears its wool (the chain's reaction does it, taps
    // only).
    void BeforePlace(BoardModel& m, const PlaceContext& c, MoveResult& r) const override {
        const int z = c.tile;
        if (c.magnet || !m.isFree(z)) return;
        for (int u = 1; u <= m.tileCount(); ++u) {
            Tile& t = TileOf(m, u);
            if (!t.sp.wool || IsDone(t.state) || !(m.NeighbourA(z, u) || m.NeighbourB(z, u)))
                continue;
            if (t.sp.chain > 0 && m.NeighbourA(z, u) && m.isFree(u))
                continue;  // the chain broke instead
            t.sp.wool = false;
            Hold(m, u, false, r);
            r.add({T(u), What::Wool, 1, 0});
        }
    }
    void OnLevelStart(BoardModel& m, MoveResult& r) const override { Jump(m, r); }
    void AfterFlight(BoardModel& m, MoveResult& r) const override { Jump(m, r); }

  private:
    static bool SpaceFor(const BoardModel& m, int t) {
        if (!m.isFree(t)) return false;
        for (int u = 1; u <= m.tileCount(); ++u) {
            if (m.isFree(u) && !m.tile(u).sp.wool && NeighbourAway(m, t, u)) return true;
        }
        return false;
    }
    static void Jump(BoardModel& m, MoveResult& r) {
        Hold(m, SheepPrevious(m), false, r);
        if (SheepLandings(m)++ >= 3) return;  // the sheep has left the board
        std::array<int, kModelMaxTiles> order{};
        LandingOrder(m, order.data());
        for (int i = m.tileCount() - 1; i >= 0; --i) {
            const int t = order[static_cast<size_t>(i)];
            if (t == SheepPrevious(m) || !Bare(m, t) || !SpaceFor(m, t)) continue;
            Hold(m, t, true, r);
            TileOf(m, t).sp.wool = true;
            r.add({T(t), What::Wool, 0, 1});
            SheepPrevious(m) = t;
            CreatureTile(m) = t;
            return;
        }
        SheepLandings(m) = 3;  // nowhere to land: it leaves
    }
};

// --- mystery boxes
// ------------------------------------------------------------------------------------

class MysterySpecial final : public Special {
  public:
    SpecialKind kind() const override { return SpecialKind::Mystery; }
    bool Setup(BoardModel& m, const LevelSpecials& s, MoveResult&) const override {
        for (int k : s.mystery) {
            if (!Valid(m, k)) continue;
            m.SetUpSpecial(SpecialKind::Mystery, k);
        }
        return !s.mystery.empty();
    }
    bool Blocks(const BoardModel& m, int k, bool) const override {
        return m.tile(k).sp.mysteryClosed;
    }
    void OnLeave(BoardModel& m, int k, MoveResult&) const override {
        TileOf(m, k).sp.mysteryClosed = false;
    }
    // Every pair of a kind in the rack opens one free box of that kind.
    void AfterFlight(BoardModel& m, MoveResult& r) const override {
        for (int i = 1; i <= 8; ++i) {
            for (int j = i + 1; j <= 8; ++j) {
                const int kind = m.rackKind(i);
                if (kind == 0 || kind != m.rackKind(j)) continue;
                bool opened = false;
                m.ForTilesOf(SpecialKind::Mystery, [&](int t) {
                    Tile& tile = TileOf(m, t);
                    if (opened || !tile.sp.mysteryClosed || !m.isFree(t) || tile.kind != kind)
                        return;
                    tile.sp.mysteryClosed = false;
                    tile.dimmed = false;
                    r.add({T(t), What::Mystery, 1, 0});
                    opened = true;
                });
            }
        }
    }
};

const GlueSpecial kGlue;
const KeySpecial kKey;
const CurtainSpecial kCurtain;
const CoverSpecial kCover;
const GrassSpecial kGrass;
const ChainSpecial kChain;
const MakerSpecial kMaker;
const BombSpecial kBomb;
const FogSpecial kFog;
const RedBugSpecial kRedBug;
const SheepSpecial kSheep;
const MysterySpecial kMystery;

}  // namespace

// The order of a placement's reactions: the key goes to the jar; the curtains toggle, then the
// ice and gift covers take their hit; grass, then chains (and wool) react to the tile leaving;
// the tile's stack releases its next tile and the bombs count down (the other way round for a
// tile that goes into slot 2 beside its kind); once the rack holds the tile, fog thickens or
// spreads; after the flight the red bugs and the sheep jump and the mystery boxes open.
const std::array<const Special*, static_cast<size_t>(SpecialKind::Count)>& Specials() {
    static const std::array<const Special*, static_cast<size_t>(SpecialKind::Count)> list = {
        &kGlue,  &kKey,  &kCurtain, &kCover,  &kGrass, &kChain,
        &kMaker, &kBomb, &kFog,     &kRedBug, &kSheep, &kMystery,
    };
    return list;
}

}  // namespace board
