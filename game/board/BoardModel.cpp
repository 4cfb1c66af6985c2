/*
 * Holds a level's tiles and rack and turns each command into a MoveResult that says what changed
 * or why it was refused. A tap passes Opening, the tap tests and CanPlace, then Place moves the
 * tile and Settle removes triples and tests for the win; with staged timing the caller runs
 * CloseUp, CheckWin and AfterFlight instead. Tiles and rack slots count from 1, and 0 means none.
 * The cover counts and done_ are kept up step by step, so a tile's state, home or aside flag must
 * change together with them.
 */
#include "game/board/BoardModel.h"

#include <algorithm>

#include "game/board/BoardRules.h"
#include "game/board/BoardSpecials.h"
#include "game/levels/LevelData.h"

namespace board {

namespace {

// Far from every tile: where the probes wait until the level start step.
constexpr Point kParked{9000.f, 9000.f};

// Level 1's tutorial: the player takes tiles 9 down to 1, three triples of two kinds.
constexpr int kTutorialOrder[9] = {4, 5, 1, 8, 7, 9, 3, 2, 6};

// A command's result, refused for the reason given (nothing has changed yet).
MoveResult Refused(MoveResult& r, Refusal why) {
    // Callers return this before they touch tiles, so a refused result needs no undoing; Record
    // also leaves it out of the history.
    r.refusal = why;
    return r;
}

}  // namespace

// --- set-up -------------------------------------------------------------------------------------

void BoardModel::SetState(int k, TileState to) {
    Tile& t = tiles_[Index(k)];
    const TileState from = t.state;
    // A tile lands, goes to the rack, and from there is either matched or handed back; Matched and
    // Returned are reached only from the rack. The set-up methods write states directly, because
    // they lay out a position rather than play one.
    const bool allowed = (from == TileState::FlyingIn && to == TileState::OnBoard) ||
                         (IsOnBoard(from) && to == TileState::InRack) ||
                         (from == TileState::InRack && to == TileState::Matched) ||
                         (from == TileState::InRack && to == TileState::Returned);
    TILECOVE_ASSERT(allowed, "a tile state change the rules allow");
    t.state = to;
}

// Replaces the whole model with a default one, the random stream, history and ending included, so
// anything that must outlast a reset has to be set after this call. Entry 0 of the tile array
// stays unused.
void BoardModel::ResetAll(int level, int count) {
    *this = BoardModel{};
    level_ = level;
    // The clamp keeps every later tile index inside the array. A count of 0 is allowed: the loops
    // over 1..n_ then do nothing.
    n_ = std::clamp(count, 0, kModelMaxTiles);
    for (int k = 1; k <= n_; ++k) {
        Tile& t = tiles_[static_cast<size_t>(k)];
        t.probe = kParked;
        t.state = TileState::OnBoard;
    }
}

void BoardModel::Setup(const SetupOptions& o) {
    const int level = LevelNumberFor(o.level);
    ResetAll(level, LevelTileCount(level));
    // Seeded after ResetAll, which would wipe it, and before DealOwn, which draws from it. The
    // same level and seed therefore deal the same board.
    stream_ = DealStream(o.seed);
    for (const LayoutEntry& e : GetLevelLayout(level).entries) {
        // Entries that name a tile outside 1..n_ are skipped, so a layout longer than the tile
        // count cannot write past the board.
        if (e.tile >= 1 && e.tile <= n_)
            tiles_[static_cast<size_t>(e.tile)].home = {float(e.x), float(e.y)};
    }
    DealOwn(o.firstLevelTutorial && level == 1);
    const bool entrance = o.flyIn && level != 1 && level != 12;
    if (entrance) {
        // The tiles must be marked as flying before BuildCovers runs: a flying tile is left out of
        // the counts there, and Landed adds it later. Marked afterwards, it would be counted
        // twice.
        for (int k = 1; k <= n_; ++k) tiles_[static_cast<size_t>(k)].state = TileState::FlyingIn;
        flying_ = n_;
        freeRuleOn_ = false;
    } else {
        freeRuleOn_ = true;
        firstPassDue_ = true;
    }
    // Comes after the homes and states are set and before the specials, since MoveHome only
    // patches the cover table and needs a complete one to start from.
    BuildCovers();
    MoveResult setup;
    if (o.specials != 0 && LevelHasData(level)) {
        const LevelSpecials& s = GetLevelSpecials(level);
        for (const Special* sp : Specials()) {
            // A special becomes present only when the options ask for it and its own Setup reports
            // that the level uses it; the rest are never called during play.
            if ((o.specials & Bit(sp->kind())) && sp->Setup(*this, s, setup))
                present_ |= Bit(sp->kind());
        }
        RefreshActive();
        setCreatures((o.specials & Bit(SpecialKind::RedBug)) ? LevelRedBugCount(level) : 0,
                     (o.specials & Bit(SpecialKind::Sheep)) && IsSheepLevel(level));
        if (redBugs_ > 0) present_ |= Bit(SpecialKind::RedBug);
        if (sheepActive_) present_ |= Bit(SpecialKind::Sheep);
        // The two creature bits were set after the first refresh, so the list is built again;
        // without this the loops over active_ would pass the creatures by.
        RefreshActive();
    }
    // Levels 1 and 12 have no entrance: their probes stand on the tiles at once.
    if (!entrance && (level == 1 || level == 12)) {
        for (int k = 1; k <= n_; ++k)
            tiles_[static_cast<size_t>(k)].probe = tiles_[static_cast<size_t>(k)].home;
    }
}

// Lays out given tiles without specials or any random draw. Both arrays count from 0 and must hold
// an entry for each tile kept: tile 1 reads homes[0] and kinds[0]. The probes stand on the tiles
// at once, so no level start step is needed for them.
void BoardModel::SetupPlain(int level, const Point* homes, const int* kinds, int count) {
    ResetAll(level, count);
    for (int k = 1; k <= n_; ++k) {
        Tile& t = tiles_[static_cast<size_t>(k)];
        t.home = homes[k - 1];
        t.probe = t.home;
        t.kind = static_cast<uint8_t>(std::clamp(kinds[k - 1], 0, 255));
        tileOrder_[static_cast<size_t>(k)] = static_cast<int16_t>(k);
    }
    freeRuleOn_ = true;
    firstPassDue_ = true;
    BuildCovers();
}

void BoardModel::LayOutByHand(const HandTile* list, int count) {
    // Tiles past the end of the list keep the state they had, so this lays a position over a board
    // that has already been set up.
    count = std::clamp(count, 0, n_);
    for (int k = 1; k <= count; ++k) {
        const HandTile& h = list[k - 1];
        Tile& t = tiles_[static_cast<size_t>(k)];
        t.home = h.at;
        t.probe = h.probe.value_or(h.at);
        t.kind = static_cast<uint8_t>(std::clamp(h.kind, 1, kKindCount));
        // A listed tile that is not on the board stays in the rack if it was there, and otherwise
        // counts as already matched. Putting it on the board takes it out of the rack, which the
        // loop below then clears.
        const bool inRack = t.state == TileState::InRack && !h.onBoard;
        if (!inRack) t.state = h.onBoard ? TileState::OnBoard : TileState::Matched;
        t.sp = h.sp;
        t.dimmed = h.onBoard && (h.sp.fog != Fog::None || h.sp.mysteryClosed);
        t.held = false;
        t.aside = h.onBoard && h.aside;
        const TileSpecials& sp = t.sp;
        const std::pair<bool, SpecialKind> kinds[] = {
            {sp.glue != Glue::None, SpecialKind::Glue},
            {sp.key, SpecialKind::Key},
            {sp.curtainShown, SpecialKind::Curtain},
            {sp.cover > 0, SpecialKind::Cover},
            {sp.grass > 0, SpecialKind::Grass},
            {sp.chain > 0, SpecialKind::Chain},
            {sp.makerTag > 0 || sp.makerBadge, SpecialKind::Maker},
            {sp.bombShown, SpecialKind::Bomb},
            {sp.fog != Fog::None, SpecialKind::Fog},
            {sp.wool, SpecialKind::Sheep},
            {sp.mysteryClosed, SpecialKind::Mystery},
        };
        // Recomputes from the tile's own fields which specials are in play. Bits are only added
        // here, so a special that was present before stays active even if no listed tile carries
        // it now.
        for (const auto& [present, kind] : kinds) {
            if (!present) continue;
            present_ |= Bit(kind);
            AddSpecialTile(kind, k);
        }
    }
    RefreshActive();
    // The rack keeps the tiles still in it (with their kinds as laid out).
    for (int s = 1; s < kModelRackEntries; ++s) {
        const int t = rackTiles_[static_cast<size_t>(s)];
        // A slot is kept only while its tile is still in the rack. Dropped slots become gaps
        // rather than being closed, so the next packing moves the remaining tiles up.
        if (t < 1 || t > n_ || tiles_[static_cast<size_t>(t)].state != TileState::InRack) {
            rackKinds_[static_cast<size_t>(s)] = 0;
            rackTiles_[static_cast<size_t>(s)] = 0;
        } else {
            rackKinds_[static_cast<size_t>(s)] = tiles_[static_cast<size_t>(t)].kind;
        }
    }
    done_ = 0;
    // Counted afresh because the states above were written directly, without the steps in Place
    // and UndoStep that keep done_ right.
    for (int k = 1; k <= n_; ++k) done_ += IsDone(tiles_[static_cast<size_t>(k)].state) ? 1 : 0;
    flying_ = 0;
    firstPassDue_ = true;
    freeRuleOn_ = true;
    BuildCovers();
}

void BoardModel::ApplyGroups() {
    // Slots 1..g share the first kind, the next g the second, and so on. With g = 3, slot 7 falls
    // in group (7 - 1) / 3 + 1 = 3 and gets kindPerm_[3]. The floor of 1 prevents a division by
    // zero.
    const int g = std::max(1, LevelGroupSize(level_));
    for (int k = 1; k <= n_; ++k) {
        int slot = tileOrder_[static_cast<size_t>(k)];
        // A tile without a valid place in the order uses its own number.
        if (slot < 1 || slot > n_) slot = k;
        // A level that would need more kinds than there are repeats the last one.
        const int group = std::min((slot - 1) / g + 1, kKindCount);
        tiles_[static_cast<size_t>(k)].kind =
            static_cast<uint8_t>(kindPerm_[static_cast<size_t>(group)]);
    }
}

// The deal, from the model's own stream: the tile order (N draws repaired into a permutation),
// then the 23 kinds in random order (repaired the same way).
void BoardModel::DealOwn(bool tutorial) {
    // The order of the draws is part of the deal: tile order, its repairs, kinds, their repairs.
    // An extra draw or a swapped step would give a different board for the same seed.
    std::array<int, kModelMaxTiles> order{};
    for (int k = 0; k < n_; ++k)
        order[static_cast<size_t>(k)] =
            static_cast<int>(stream_.next() % static_cast<uint32_t>(n_)) + 1;
    auto raw = [this] { return stream_.next(); };
    RepairDuplicates(order.data(), n_, n_, raw);
    if (tutorial && n_ >= 9) {
        // Written over the finished permutation, so the stream has made the same draws with or
        // without the tutorial. With a group size of 6, slots 1..6 share kind A and 7..9 kind B,
        // and taking tiles 9 down to 1 gives A A A, B B B, A A A.
        for (int k = 0; k < 9; ++k) order[static_cast<size_t>(k)] = kTutorialOrder[k];
    }
    for (int k = 1; k <= n_; ++k)
        tileOrder_[static_cast<size_t>(k)] =
            static_cast<int16_t>(order[static_cast<size_t>(k - 1)]);
    std::array<int, kKindCount> perm{};
    for (int& kind : perm) kind = stream_.range(1, kKindCount);
    RepairDuplicates(perm.data(), kKindCount, kKindCount, raw);
    for (int j = 1; j <= kKindCount; ++j)
        kindPerm_[static_cast<size_t>(j)] = static_cast<int8_t>(perm[static_cast<size_t>(j - 1)]);
    ApplyGroups();
}

// --- the free-tile rule
// ---------------------------------------------------------------------------

void BoardModel::BuildCovers() {
    // Row a holds one bit for each lower-numbered tile that a's box covers, whatever state either
    // tile is in. coveredBy counts just the covering tiles that are in play now, so a state change
    // adjusts counts and leaves the rows alone.
    for (auto& bits : covers_) bits.fill(0);
    for (int k = 1; k <= n_; ++k) tiles_[static_cast<size_t>(k)].coveredBy = 0;
    for (int a = 2; a <= n_; ++a) {
        const Point up = tiles_[static_cast<size_t>(a)].home;
        auto& bits = covers_[static_cast<size_t>(a)];
        for (int b = 1; b < a; ++b) {
            // Bit b stands in word b / 64 at position b % 64: tile 70 is bit 6 of word 1.
            if (Covers(up, tiles_[static_cast<size_t>(b)].home))
                bits[static_cast<size_t>(b / 64)] |= uint64_t{1} << (b % 64);
        }
        if (Covering(a)) CoverAdd(a);
    }
}

void BoardModel::CoverAdd(int upper) {
    const auto& bits = covers_[static_cast<size_t>(upper)];
    for (size_t w = 0; w < bits.size(); ++w) {
        // Clearing the lowest set bit each round visits only the covered tiles. The test for zero
        // must come first, as __builtin_ctzll is undefined for 0. Bit 6 of word 1 gives tile 64 +
        // 6 = 70.
        for (uint64_t m = bits[w]; m != 0; m &= m - 1) {
            const int b = static_cast<int>(w * 64) + __builtin_ctzll(m);
            ++tiles_[static_cast<size_t>(b)].coveredBy;
        }
    }
}

// The exact reverse of CoverAdd, and right only while the row is the one that was added. Calling
// either twice in a row leaves coveredBy wrong for every tile in the row.
void BoardModel::CoverRemove(int upper) {
    const auto& bits = covers_[static_cast<size_t>(upper)];
    for (size_t w = 0; w < bits.size(); ++w) {
        for (uint64_t m = bits[w]; m != 0; m &= m - 1) {
            const int b = static_cast<int>(w * 64) + __builtin_ctzll(m);
            --tiles_[static_cast<size_t>(b)].coveredBy;
        }
    }
}

void BoardModel::MoveHome(int k, Point to) {
    Tile& t = tiles_[static_cast<size_t>(k)];
    const bool active = Covering(k);
    // The old row's counts are withdrawn before the row is rewritten; afterwards nothing would
    // tell which tiles had been counted.
    if (active) CoverRemove(k);
    t.home = to;
    // As the upper tile: the lower tiles it covers now.
    auto& bits = covers_[static_cast<size_t>(k)];
    bits.fill(0);
    for (int b = 1; b < k; ++b) {
        if (Covers(to, tiles_[static_cast<size_t>(b)].home))
            bits[static_cast<size_t>(b / 64)] |= uint64_t{1} << (b % 64);
    }
    if (active) CoverAdd(k);
    // As the lower tile: the higher tiles that cover it now.
    const size_t w = static_cast<size_t>(k / 64);
    const uint64_t bit = uint64_t{1} << (k % 64);
    for (int a = k + 1; a <= n_; ++a) {
        auto& up = covers_[static_cast<size_t>(a)];
        const bool was = (up[w] & bit) != 0;
        const bool now = Covers(tiles_[static_cast<size_t>(a)].home, to);
        // Only pairs whose answer changed are touched. The bit flips for any higher tile, but the
        // count changes only when that tile covers at present; for one still flying in, Landed
        // counts the new bit later.
        if (was == now) continue;
        up[w] ^= bit;
        if (Covering(a)) {
            if (now) {
                ++t.coveredBy;
            } else {
                --t.coveredBy;
            }
        }
    }
}

// --- the entrance
// ---------------------------------------------------------------------------------

void BoardModel::Landed(int k) {
    if (k < 1 || k > n_) return;
    Tile& t = tiles_[static_cast<size_t>(k)];
    // A second call for the same tile ends here, which keeps its covers and flying_ from being
    // counted twice. SettleEntrance relies on this when it lands all tiles, including those
    // already down.
    if (t.state != TileState::FlyingIn) return;
    SetState(k, TileState::OnBoard);
    CoverAdd(k);
    // The free-tile rule waits for two things, the last landing and FirstPassDue, which may come
    // in either order. Each of the two checks for the other, so the later one switches the rule
    // on.
    if (--flying_ == 0 && firstPassDue_) freeRuleOn_ = true;
}

void BoardModel::SetAside(int k, bool aside) {
    if (k < 1 || k > n_) return;
    Tile& t = tiles_[static_cast<size_t>(k)];
    // Setting the flag to the value it already has must do nothing, or the covers would be added
    // or removed a second time.
    if (!IsOnBoard(t.state) || t.aside == aside) return;
    if (aside) CoverRemove(k);
    t.aside = aside;
    if (!aside) CoverAdd(k);
}

void BoardModel::SetKind(int k, int kind) {
    if (k < 1 || k > n_ || kind < 1 || kind > kKindCount) return;
    tiles_[static_cast<size_t>(k)].kind = static_cast<uint8_t>(kind);
}

void BoardModel::FirstPassDue() {
    firstPassDue_ = true;
    if (flying_ == 0) freeRuleOn_ = true;
}

void BoardModel::SettleEntrance() {
    for (int k = 1; k <= n_; ++k) Landed(k);
    FirstPassDue();
}

MoveResult BoardModel::LevelStart() {
    MoveResult r;
    r.cause = Cause::Script;
    // Until now the probes of a level with an entrance are parked far off and meet no tile. They
    // must stand on the homes before the specials below run, since neighbour tests start from the
    // probe.
    for (int k = 1; k <= n_; ++k)
        tiles_[static_cast<size_t>(k)].probe = tiles_[static_cast<size_t>(k)].home;
    for (int i = 0; i < activeCount_; ++i) {
        const Special* sp = Specials()[active_[static_cast<size_t>(i)]];
        sp->OnLevelStart(*this, r);
    }
    return r;
}

// --- tap tests
// ------------------------------------------------------------------------------------

bool BoardModel::isTakeable(int k) const {
    if (k < 1 || k > n_) return false;
    const Tile& t = tiles_[static_cast<size_t>(k)];
    // coveredBy only covers the geometry; dim, hold and glue each keep a free tile back as well.
    // Glued tiles are left to isGluedTakeable, so no tile passes both tests.
    if (!IsOnBoard(t.state) || !isFree(k) || t.dimmed || t.held || t.sp.glue == Glue::Glued)
        return false;
    if (activeCount_ == 0) return true;
    for (int i = 0; i < activeCount_; ++i) {
        const Special* sp = Specials()[active_[static_cast<size_t>(i)]];
        if (sp->Blocks(*this, k, false)) return false;
    }
    return true;
}

bool BoardModel::isGluedTakeable(int k) const {
    if (k < 1 || k > n_) return false;
    const Tile& t = tiles_[static_cast<size_t>(k)];
    if (!IsOnBoard(t.state) || !isFree(k) || t.dimmed || t.held || t.sp.glue != Glue::Glued)
        return false;
    for (int i = 0; i < activeCount_; ++i) {
        const Special* sp = Specials()[active_[static_cast<size_t>(i)]];
        if (sp->Blocks(*this, k, true)) return false;
    }
    return true;
}

int BoardModel::takeableGluePartner(int k) const {
    if (!isGluedTakeable(k)) return 0;
    const int pair = tiles_[static_cast<size_t>(k)].sp.gluePair;
    // Both halves have to be takeable by themselves, so a covered partner blocks the pair. Testing
    // isGluedTakeable also leaves out a tile that still carries the pair number after its glue was
    // placed or dissolved.
    for (int j = 1; j <= n_; ++j) {
        if (j != k && tiles_[static_cast<size_t>(j)].sp.gluePair == pair && isGluedTakeable(j))
            return j;
    }
    return 0;
}

// --- reading
// ---------------------------------------------------------------------------------------

int BoardModel::rackCount() const {
    int c = 0;
    // Counts every entry, also one standing past the capacity for a moment, while EmptySlots looks
    // only at the rack's own slots. The two therefore need not add up to the capacity.
    for (int s = 1; s < kModelRackEntries; ++s)
        c += rackKinds_[static_cast<size_t>(s)] != 0 ? 1 : 0;
    return c;
}

int BoardModel::EmptySlots() const {
    int c = 0;
    for (int s = 1; s <= rackCapacity(); ++s) c += rackKinds_[static_cast<size_t>(s)] == 0 ? 1 : 0;
    return c;
}

int BoardModel::doneCount() const {
    return done_;
}

bool BoardModel::SetUpSpecial(SpecialKind kind, int k, int value) {
    if (k < 1 || k > n_) return false;
    Tile& t = tiles_[Index(k)];
    TileSpecials& sp = t.sp;
    // Each case changes only a tile that does not carry the special yet, so a repeated call does
    // not restore a worn-down cover or chain that is still there. The meaning of value depends on
    // the kind: 1 makes a cover a gift, a fog light and a curtain tag 2, and for a bomb it is the
    // stored number.
    switch (kind) {
        case SpecialKind::Cover:
            if (sp.cover == 0) sp.cover = 3;
            if (value == 1) sp.gift = true;
            break;
        case SpecialKind::Grass:
            if (sp.grass == 0) sp.grass = 2;
            break;
        case SpecialKind::Chain:
            if (sp.chain == 0) sp.chain = 1;
            break;
        case SpecialKind::Key:
            sp.key = true;
            break;
        case SpecialKind::Curtain:
            if (!sp.curtainShown) {
                sp.curtainShown = true;
                sp.curtainTag = static_cast<uint8_t>(value == 1 ? 2 : 1);
                sp.curtainShut = true;
            }
            break;
        case SpecialKind::Mystery:
            if (!sp.mysteryClosed) {
                sp.mysteryClosed = true;
                t.dimmed = true;
            }
            break;
        case SpecialKind::Fog:
            if (sp.fog == Fog::None) {
                sp.fog = value == 1 ? Fog::Light : Fog::Thick;
                t.dimmed = true;
                AppendFog(k);
            }
            break;
        case SpecialKind::Bomb:
            if (!sp.bombShown) {
                sp.bombShown = true;
                sp.bomb = static_cast<uint8_t>(std::clamp(value, 0, 255));
            }
            break;
        // Glue and maker tiles end up here too: they need a second tile and have SetUpGlue and
        // SetUpMakerTile.
        default:
            return false;
    }
    markSpecial(kind, k);
    return true;
}

bool BoardModel::SetUpGlue(int a, int b, int pair) {
    if (a < 1 || a > n_ || b < 1 || b > n_) return false;
    for (int k : {a, b}) {
        TileSpecials& sp = tiles_[Index(k)].sp;
        if (sp.glue == Glue::Glued && sp.gluePair == pair) continue;
        sp.glue = Glue::Glued;
        sp.gluePair = static_cast<uint8_t>(pair);
        markSpecial(SpecialKind::Glue, k);
    }
    tiles_[Index(a)].sp.glueLeft = true;
    return true;
}

bool BoardModel::SetUpMakerTile(int k, int anchor, int badgeTag, int count) {
    if (k < 1 || k > n_ || anchor < 1 || anchor > n_) return false;
    TileSpecials& sp = tiles_[Index(k)].sp;
    if (sp.makerBadge || sp.makerTag != 0) return true;
    sp.makerBadge = true;
    sp.makerTag = static_cast<uint8_t>(badgeTag);
    sp.makerCount = static_cast<uint8_t>(count);
    // Goes through MoveHome so the cover counts follow. Both tiles now share one home, and of two
    // such tiles the higher-numbered one covers the other. The probe is not moved.
    MoveHome(k, tiles_[Index(anchor)].home);
    markSpecial(SpecialKind::Maker, k);
    return true;
}

void BoardModel::PlainByHand(int k) {
    if (k < 1 || k > n_) return;
    Tile& t = tiles_[Index(k)];
    // The glue is kept because it belongs to two tiles: wiping it here would leave the other half
    // glued with no partner to be taken with.
    const TileSpecials kept = t.sp;
    t.sp = {};
    t.sp.glue = kept.glue;
    t.sp.gluePair = kept.gluePair;
    t.sp.glueLeft = kept.glueLeft;
    t.dimmed = false;
}

void BoardModel::IntroduceBomb(int k) {
    if (k < 1 || k > n_) return;
    tiles_[Index(k)].sp.bombIntroduced = true;
}

void BoardModel::RefreshActive() {
    // The list follows the order of Specials(), not the order in which specials appeared, so the
    // hooks run in the same sequence whatever was marked first. It must be rebuilt after each
    // change of present_.
    activeCount_ = 0;
    const auto& list = Specials();
    for (size_t i = 0; i < list.size(); ++i) {
        if (present_ & Bit(list[i]->kind()))
            active_[static_cast<size_t>(activeCount_++)] = static_cast<uint8_t>(i);
    }
}

void BoardModel::AddSpecialTile(SpecialKind kind, int tile) {
    const size_t i = static_cast<size_t>(kind);
    if (spCount_[i] == kListFull) return;
    auto& list = spTiles_[i];
    const auto end = list.begin() + spCount_[i];
    // The list stays sorted and free of duplicates. The duplicate test stands before the size
    // test, so marking a tile again never turns a list that is just full into the walk-everything
    // state.
    const auto at = std::lower_bound(list.begin(), end, static_cast<int16_t>(tile));
    if (at != end && *at == tile) return;
    if (spCount_[i] == kListTiles) {
        spCount_[i] = kListFull;  // walk the whole board from now on
        return;
    }
    // The ranges overlap, so the copy runs from the back; the size test above guarantees the one
    // extra place it needs.
    std::copy_backward(at, end, end + 1);
    *at = static_cast<int16_t>(tile);
    ++spCount_[i];
}

void BoardModel::markSpecial(SpecialKind kind, int tile) {
    present_ |= Bit(kind);
    AddSpecialTile(kind, tile);
    RefreshActive();
}

bool BoardModel::RackHoldsPair(int kind) const {
    int c = 0;
    for (int s = 1; s <= 8; ++s) c += rackKinds_[static_cast<size_t>(s)] == kind ? 1 : 0;
    return c >= 2;
}

bool BoardModel::wildCardUsable() const {
    if (!wildCardLevel_) return false;
    for (int x = 1; x <= 8; ++x) {
        for (int y = x + 1; y <= 8; ++y) {
            const int a = rackKinds_[static_cast<size_t>(x)];
            if (a != 0 && a == rackKinds_[static_cast<size_t>(y)]) return true;
        }
    }
    return false;
}

const MoveResult& BoardModel::history(int i) const {
    // Index 0 is the newest record. The second modulo keeps the result in range when i reaches
    // back past the first move: with a ring of 8 and no moves yet, -1 becomes 7.
    const int at = ((moves_ - 1 - i) % kHistory + kHistory) % kHistory;
    return history_[static_cast<size_t>(at)];
}

void BoardModel::Record(MoveResult& r) {
    // Refused commands are left out, so the ring holds only results that went through.
    if (!r.ok()) return;
    history_[static_cast<size_t>(moves_ % kHistory)] = r;
    ++moves_;
}

bool BoardModel::NeighbourA(int z, int u) const {
    // The probe belongs to z and the box to u, so the test need not be symmetric once a tile has
    // moved. It reaches 48 + 39 = 87 sideways and 8 + 36 = 44 up and down: a tile 78 to the right
    // in the same row is met.
    return ProbeMeetsTile(tiles_[static_cast<size_t>(z)].probe, kProbeAHalfWidth, kProbeAHalfHeight,
                          tiles_[static_cast<size_t>(u)].home);
}

bool BoardModel::NeighbourB(int z, int u) const {
    // Reaches 8 + 39 = 47 sideways and 48 + 36 = 84 up and down, so a tile 72 above is met and one
    // 78 to the right is not.
    return ProbeMeetsTile(tiles_[static_cast<size_t>(z)].probe, kProbeBHalfWidth, kProbeBHalfHeight,
                          tiles_[static_cast<size_t>(u)].home);
}

void BoardModel::AppendFog(int k) {
    if (k < 1 || k > n_) return;
    const auto begin = fogList_.begin(), end = fogList_.begin() + fogCount_;
    const auto at = std::find(begin, end, static_cast<int16_t>(k));
    if (at != end) {
        // A tile that is fogged again moves to the end and the others keep their order: 3 5 8 with
        // tile 5 added becomes 3 8 5.
        std::rotate(at, at + 1, end);
        *(end - 1) = static_cast<int16_t>(k);
        return;
    }
    if (fogCount_ < static_cast<int>(fogList_.size()))
        fogList_[static_cast<size_t>(fogCount_++)] = static_cast<int16_t>(k);
}

void BoardModel::SetDimmed(int k, bool dimmed, MoveResult&) {
    tiles_[static_cast<size_t>(k)].dimmed = dimmed;
}

void BoardModel::CollectKey(int k, MoveResult& r) {
    Tile& t = tiles_[static_cast<size_t>(k)];
    if (!t.sp.key) return;
    t.sp.key = false;
    ++keysCollected_;
    r.add({static_cast<int16_t>(k), What::Key, 1, static_cast<int16_t>(keysInJar())});
}

void BoardModel::Latch(EndState e, MoveResult& r) {
    // The first ending stands. As the close-up tests for the lost rack before the win is tested, a
    // move that would meet both counts as lost.
    if (end_ != EndState::None) return;
    end_ = e;
    r.end = e;
}

void BoardModel::BombExploded(MoveResult& r) {
    if (bombFailure_) return;
    bombFailure_ = true;
    Latch(EndState::LostBomb, r);
}

// --- placing ------------------------------------------------------------------------------------

int BoardModel::Place(int k, Cause cause, bool countBombs, MoveResult& r) {
    // Moves a tile from the board to the rack and returns its slot, or 0 with the tile still on
    // the board if none fits. It does not ask whether the tile may be taken; callers do that, and
    // test CanPlace first.
    Tile& z = tiles_[static_cast<size_t>(k)];
    const int capacity = rackCapacity();
    const int limit = capacity + (z.sp.glue == Glue::Glued ? 1 : 0);
    // Kept for CloseUpOnce, which packs only this far; it must include the extra place of a glued
    // tile, or a tile standing there would be left behind.
    searchLimit_ = limit;
    int slot = board::SameKindSlot(rackKinds_.data(), limit, z.kind);
    // In the moment between a triple's removal and the next close-up the rack has a gap; a tile
    // that joins its kind there moves the tiles after it one slot on, and the last of them must
    // not leave the rack's slots: the rack closes up first.
    if (slot != 0 && rackKinds_[static_cast<size_t>(limit)] != 0 &&
        board::EmptySlot(rackKinds_.data(), limit) != 0) {
        PackRack();
        slot = board::SameKindSlot(rackKinds_.data(), limit, z.kind);
    }
    const bool sameKind = slot != 0;
    if (!sameKind) slot = board::EmptySlot(rackKinds_.data(), limit);
    if (slot == 0) return 0;

    PlaceContext ctx;
    ctx.tile = k;
    ctx.slot = slot;
    ctx.cause = cause;
    ctx.magnet = cause == Cause::Magnet || cause == Cause::WildCard || cause == Cause::AutoMagnet;
    ctx.countBombs = countBombs;
    ctx.bombFirst = sameKind && slot == 2;
    const auto& list = Specials();
    // All specials see the tile leave before any of them sees the placing, and both happen while
    // it still has its board state and glue.
    for (int i = 0; i < activeCount_; ++i)
        list[active_[static_cast<size_t>(i)]]->OnLeave(*this, k, r);
    const Special* deferred = nullptr;
    for (int i = 0; i < activeCount_; ++i) {
        const Special* sp = list[active_[static_cast<size_t>(i)]];
        // When the tile joins its kind in slot 2, the maker's turn is held back until the bomb has
        // had its own. If no bomb is active, the line after the loop gives the maker its turn.
        if (ctx.bombFirst && sp->kind() == SpecialKind::Maker) {
            deferred = sp;
            continue;
        }
        sp->BeforePlace(*this, ctx, r);
        if (deferred && sp->kind() == SpecialKind::Bomb) {
            deferred->BeforePlace(*this, ctx, r);
            deferred = nullptr;
        }
    }
    if (deferred) deferred->BeforePlace(*this, ctx, r);

    // The tile leaves the board: it covers nothing from now on.
    if (Covering(k)) CoverRemove(k);
    z.aside = false;
    SetState(k, TileState::InRack);
    // A tile counts as done from the moment it enters the rack, not when its triple goes; UndoStep
    // takes the count back.
    ++done_;
    // Set for every tile, glued or not. The partner of a glued tile can no longer be found from
    // here on, which is why Take looks it up before the first Place.
    z.sp.glue = Glue::Placed;
    // Its fog and its box went with it; so does the dim they gave it.
    z.dimmed = false;
    z.held = false;

    if (sameKind) {
        // Runs from the top down so that each entry is copied before it is overwritten. Joining at
        // slot 2 turns 4 7 9 into 4 _ 7 9, and the new tile fills the gap.
        for (int s = kModelRackEntries - 6; s >= slot; --s) {  // slots slot..9 move one up
            rackKinds_[static_cast<size_t>(s + 1)] = rackKinds_[static_cast<size_t>(s)];
            rackTiles_[static_cast<size_t>(s + 1)] = rackTiles_[static_cast<size_t>(s)];
        }
    }
    rackKinds_[static_cast<size_t>(slot)] = z.kind;
    rackTiles_[static_cast<size_t>(slot)] = k;
    // When the result's list is full the tile is still placed but no longer reported, which also
    // means one AfterFlight call fewer in Settle.
    if (r.placedCount < static_cast<int8_t>(r.placed.size())) {
        r.placed[static_cast<size_t>(r.placedCount++)] = {
            static_cast<int16_t>(k), static_cast<int8_t>(slot), sameKind, z.home};
    }
    for (int i = 0; i < activeCount_; ++i)
        list[active_[static_cast<size_t>(i)]]->AfterPlace(*this, ctx, r);
    return slot;
}

// Closes gaps over all entries without removing triples. n never passes s, so packing in place
// overwrites nothing unread, and clearing the entry before writing keeps one that is already in
// its place.
void BoardModel::PackRack() {
    int n = 0;
    for (int s = 1; s < kModelRackEntries; ++s) {
        const int kind = rackKinds_[static_cast<size_t>(s)];
        const int t = rackTiles_[static_cast<size_t>(s)];
        if (kind == 0 && t == 0) continue;
        rackKinds_[static_cast<size_t>(s)] = 0;
        rackTiles_[static_cast<size_t>(s)] = 0;
        ++n;
        rackKinds_[static_cast<size_t>(n)] = kind;
        rackTiles_[static_cast<size_t>(n)] = t;
    }
}

bool BoardModel::CloseUpOnce(MoveResult& r) {
    // Pack the rack, keeping the order.
    int n = 0;
    for (int s = 1; s <= std::min(searchLimit_, kModelRackEntries - 1); ++s) {
        const int t = rackTiles_[static_cast<size_t>(s)];
        if (t == 0 && rackKinds_[static_cast<size_t>(s)] == 0) continue;
        rackKinds_[static_cast<size_t>(s)] = 0;
        rackTiles_[static_cast<size_t>(s)] = 0;
        ++n;
        // The kind is read from the tile again, so a kind changed by SetKind while the tile was in
        // the rack takes effect at this point.
        rackKinds_[static_cast<size_t>(n)] = t != 0 ? kindOf(t) : 0;
        rackTiles_[static_cast<size_t>(n)] = t;
    }
    // One triple.
    bool removed = false;
    const int s = board::FirstEqualWindow(rackKinds_.data(), rackCapacity());
    // Three empty slots are equal as well, hence the test for a kind. The triple leaves a gap that
    // the next pass closes: 5 5 5 2 becomes _ _ _ 2 now and 2 then. Removing it before the loss
    // test saves a full rack that holds a triple.
    if (s != 0 && rackKinds_[static_cast<size_t>(s)] != 0) {
        removed = true;
        TripleRemoved tr;
        tr.slot = static_cast<int8_t>(s);
        for (int i = 0; i < 3; ++i) {
            const int t = rackTiles_[static_cast<size_t>(s + i)];
            tr.tiles[static_cast<size_t>(i)] = static_cast<int16_t>(t);
            if (t >= 1 && t <= n_) SetState(t, TileState::Matched);
            rackKinds_[static_cast<size_t>(s + i)] = 0;
            rackTiles_[static_cast<size_t>(s + i)] = 0;
        }
        if (r.tripleCount < static_cast<int8_t>(r.triples.size())) {
            r.triples[static_cast<size_t>(r.tripleCount++)] = tr;
        }
        for (int i = 0; i < activeCount_; ++i) {
            const Special* sp = Specials()[active_[static_cast<size_t>(i)]];
            sp->OnTriple(*this, r);
        }
    }
    // The loss test: no empty slot among the rack's own.
    if (EmptySlots() == 0) Latch(EndState::LostRack, r);
    return removed;
}

void BoardModel::WinTest(MoveResult& r) {
    // Rack tiles count as done, so this asks whether the board is empty, not whether the rack is.
    if (doneCount() == n_) Latch(EndState::Won, r);
}

void BoardModel::AfterFlightInto(MoveResult& r) {
    for (int i = 0; i < activeCount_; ++i) {
        const Special* sp = Specials()[active_[static_cast<size_t>(i)]];
        sp->AfterFlight(*this, r);
    }
}

void BoardModel::Settle(MoveResult& r, Timing timing) {
    // With staged timing the result holds only the placing itself. The caller then brings the
    // close-up, win test and after-flight steps in its own time.
    if (timing == Timing::Staged) return;
    // Each pass removes at most one triple, and closing its gap can bring three equal tiles
    // together. The loop ends because every further pass costs the rack three tiles.
    while (CloseUpOnce(r)) {
    }
    WinTest(r);
    for (int i = 0; i < r.placedCount; ++i) AfterFlightInto(r);
}

MoveResult BoardModel::CloseUp() {
    MoveResult r;
    r.cause = Cause::CloseUp;
    CloseUpOnce(r);
    // A pass that merely packed the rack is not recorded, so repeated calls do not push real moves
    // out of the history.
    if (r.tripleCount > 0 || r.end != EndState::None) Record(r);
    return r;
}

MoveResult BoardModel::CheckWin() {
    MoveResult r;
    r.cause = Cause::CloseUp;
    WinTest(r);
    if (r.end != EndState::None) Record(r);
    return r;
}

MoveResult BoardModel::AfterFlight() {
    MoveResult r;
    r.cause = Cause::CloseUp;
    AfterFlightInto(r);
    if (r.changeCount > 0) Record(r);
    return r;
}

// --- commands
// -------------------------------------------------------------------------------------

// Every command opens here, before it changes anything: its result with the cause, refused while
// the level has ended and, for the boosters, while tiles are still flying in.
MoveResult BoardModel::Opening(Cause cause, bool waitsForEntrance) const {
    MoveResult r;
    r.cause = cause;
    if (end_ != EndState::None)
        r.refusal = Refusal::Ended;
    else if (waitsForEntrance && flying_ > 0)
        r.refusal = Refusal::Entrance;
    return r;
}

// The first rack slot up to `last` whose kind the board can make up to three with the free slots
// there are, or 0; `need` is how many tiles that takes (one beside a pair, two beside a single).
int BoardModel::CompletableSlot(int last, int& need) const {
    for (int s = 1; s <= last; ++s) {
        const int kind = rackKinds_[static_cast<size_t>(s)];
        if (kind == 0) continue;
        const int anchor = rackTiles_[static_cast<size_t>(s)];
        // The anchor itself is left out, and so are tiles already done, which leaves the tiles
        // still on the board. For a rack of 7 4 4 with no 7 left there, slot 1 fails with need 2
        // and slot 2 succeeds with need 1 if a 4 remains and a slot is free.
        const int candidates = CandidateCount(kind, anchor);
        const bool pair = rackKinds_[static_cast<size_t>(s + 1)] == kind;
        need = pair ? 1 : 2;
        if (candidates >= need && EmptySlots() >= need) return s;
    }
    return 0;
}

MoveResult BoardModel::Take(int k, Timing timing) {
    MoveResult r = Opening(Cause::Tap);
    if (!r.ok()) return r;
    if (k < 1 || k > n_) return Refused(r, Refusal::BadTile);
    if (isTakeable(k)) {
        if (tiles_[static_cast<size_t>(k)].sp.key) {
            // The first tap only collects the key; the next takes the tile.
            CollectKey(k, r);
            r.keyOnly = true;
            Record(r);
            return r;
        }
        if (!CanPlace(k)) return Refused(r, Refusal::NoRoom);
        Place(k, Cause::Tap, true, r);
        Settle(r, timing);
        Record(r);
        return r;
    }
    if (isGluedTakeable(k)) {
        // Found before anything is placed, so a pair with a covered half is refused as a whole and
        // never split.
        const int partner = takeableGluePartner(k);
        if (partner == 0) return Refused(r, Refusal::NoPartner);
        r.cause = Cause::GluedPair;
        // Testing the first tile is enough: it and its partner may use one place past the rack, so
        // one free slot holds both.
        if (!CanPlace(k)) return Refused(r, Refusal::NoRoom);
        Place(k, Cause::GluedPair, true, r);
        Place(partner, Cause::GluedPair, true, r);
        Settle(r, timing);
        Record(r);
        return r;
    }
    return Refused(r, Refusal::NotTakeable);
}

bool BoardModel::CanPlace(int k) const {
    // A full rack takes no tile, also while its triple waits for the close-up (input may come
    // back before then: a creature's jump wakes it). A glued pair needs one free slot: its
    // second tile may stand one past the rack for a moment.
    if (rackCount() >= rackCapacity()) return false;
    const Tile& z = tiles_[static_cast<size_t>(k)];
    const int limit = rackCapacity() + (z.sp.glue == Glue::Glued ? 1 : 0);
    return board::SameKindSlot(rackKinds_.data(), limit, z.kind) != 0 ||
           board::EmptySlot(rackKinds_.data(), limit) != 0;
}

bool BoardModel::CanTakeAny() const {
    for (int k = n_; k >= 1; --k) {
        if (isTakeable(k) || takeableGluePartner(k) != 0) return true;
    }
    return false;
}

bool BoardModel::Frozen() const {
    // Before the free-tile rule is on, no tile may be takeable yet and the board would wrongly
    // look frozen; an ended or emptied board is not frozen either.
    if (!freeRuleOn_ || end_ != EndState::None || done_ >= n_) return false;
    return !CanTakeAny();
}

MoveResult BoardModel::Freeze() {
    MoveResult r = Opening(Cause::CloseUp);
    if (!r.ok()) return r;
    if (!Frozen()) return Refused(r, Refusal::NotFrozen);
    Latch(EndState::LostFrozen, r);
    Record(r);
    return r;
}

MoveResult BoardModel::ScriptPlace(int k, Timing timing) {
    MoveResult r = Opening(Cause::Script);
    if (!r.ok()) return r;
    // A script may place a covered or blocked tile; it only must not be done already. The placing
    // does not count for the bombs.
    if (k < 1 || k > n_ || IsDone(tiles_[static_cast<size_t>(k)].state))
        return Refused(r, Refusal::BadTile);
    if (!CanPlace(k)) return Refused(r, Refusal::NoRoom);
    Place(k, Cause::Script, false, r);
    Settle(r, timing);
    Record(r);
    return r;
}

bool BoardModel::UndoStep(MoveResult& r) {
    // Takes the tile in the last filled slot, which need not be the last one taken: a tile that
    // joined its kind in slot 2 pushed the others on, and the one at the end goes back first.
    const int top = extraSlot_ ? 9 : 8;
    int slot = 0;
    for (int s = top; s >= 1; --s) {
        if (rackKinds_[static_cast<size_t>(s)] != 0) {
            slot = s;
            break;
        }
    }
    if (slot == 0) return false;
    const int k = rackTiles_[static_cast<size_t>(slot)];
    rackKinds_[static_cast<size_t>(slot)] = 0;
    rackTiles_[static_cast<size_t>(slot)] = 0;
    // An entry without a real tile is cleared and uses up a step, but nothing is reported as
    // returned.
    if (k < 1 || k > n_) return true;
    SetState(k, TileState::Returned);
    --done_;
    // Back on its home point, it covers the tiles beneath it again at once.
    CoverAdd(k);
    for (int i = 0; i < activeCount_; ++i) {
        const Special* sp = Specials()[active_[static_cast<size_t>(i)]];
        sp->OnReturn(*this, k);
    }
    if (r.returnedCount < static_cast<int8_t>(r.returned.size()))
        r.returned[static_cast<size_t>(r.returnedCount++)] = static_cast<int16_t>(k);
    return true;
}

MoveResult BoardModel::Undo(int n, bool costs) {
    MoveResult r = Opening(Cause::Script);
    if (!r.ok()) return r;
    // At most three tiles go back, fewer if the rack runs out first; asking for 3 with two in the
    // rack returns two and still succeeds.
    for (int i = 0; i < std::clamp(n, 0, 3); ++i) {
        if (!UndoStep(r)) break;
    }
    if (r.returnedCount == 0) return Refused(r, Refusal::EmptyRack);
    r.spent = costs;
    Record(r);
    return r;
}

MoveResult BoardModel::Continue() {
    MoveResult r;
    r.cause = Cause::Script;
    // Does not use Opening, which refuses every ended level, since this command needs one. A won
    // level and one still running are both refused.
    if (end_ != EndState::LostRack && end_ != EndState::LostBomb && end_ != EndState::LostFrozen)
        return Refused(r, Refusal::Ended);
    // Must be read before end_ is cleared; AutoMagnet uses it once to open a frozen board.
    frozenContinue_ = end_ == EndState::LostFrozen;
    end_ = EndState::None;
    bombFailure_ = false;
    for (int i = 0; i < 3; ++i) {
        if (!UndoStep(r)) break;
    }
    Record(r);
    return r;
}

MoveResult BoardModel::Shuffle() {
    MoveResult r = Opening(Cause::Script);
    if (!r.ok()) return r;
    std::array<int, kModelMaxTiles + 1> kinds{};
    int m = 0;
    for (int k = 1; k <= n_; ++k) {
        // Only the kinds move, among the tiles not yet done, so the number of tiles of each kind
        // stays the same and the triples still come out.
        if (!IsDone(tiles_[static_cast<size_t>(k)].state))
            kinds[static_cast<size_t>(++m)] = kindOf(k);
    }
    if (m == 0) return Refused(r, Refusal::NoMove);
    std::array<int, kModelMaxTiles> order{};
    for (int j = 0; j < m; ++j)
        order[static_cast<size_t>(j)] =
            static_cast<int>(stream_.next() % static_cast<uint32_t>(m)) + 1;
    RepairDuplicates(order.data(), m, m, [this] { return stream_.next(); });
    int c = 0;
    for (int k = 1; k <= n_; ++k) {
        Tile& t = tiles_[static_cast<size_t>(k)];
        if (IsDone(t.state)) continue;
        // Both lists are read in tile order. Kinds 4 4 9 with the order 3 1 2 become 9 4 4, and
        // only the first and third tile are reported as changed.
        const int kind = kinds[static_cast<size_t>(order[static_cast<size_t>(c++)])];
        if (kind != t.kind)
            r.add({static_cast<int16_t>(k), What::Kind, static_cast<int8_t>(t.kind),
                   static_cast<int16_t>(kind)});
        t.kind = static_cast<uint8_t>(kind);
    }
    Record(r);
    return r;
}

int BoardModel::CandidateCount(int kind, int anchor) const {
    int c = 0;
    for (int i = n_; i >= 1; --i) {
        if (i != anchor && kindOf(i) == kind && !IsDone(stateOf(i))) ++c;
    }
    return c;
}

void BoardModel::PullTile(int k, Cause cause, MoveResult& r) {
    Tile& t = tiles_[static_cast<size_t>(k)];
    if (!IsDone(t.state) && t.sp.glue == Glue::Glued) {
        for (int j = 1; j <= n_; ++j) {
            Tile& p = tiles_[static_cast<size_t>(j)];
            if (j == k || p.sp.gluePair != t.sp.gluePair || IsDone(p.state) ||
                p.sp.glue != Glue::Glued)
                continue;
            // Both halves are freed together: the partner stays on the board as a tile that can be
            // taken alone, and the pulled tile gets no extra place past the rack.
            p.sp.glue = Glue::Dissolved;
            t.sp.glue = Glue::Dissolved;
            r.add({static_cast<int16_t>(j), What::Dissolved, 0, 0});
            r.add({static_cast<int16_t>(k), What::Dissolved, 0, 0});
            break;
        }
    }
    // The overlays that would keep it go; the magnet takes it whatever covers it.
    t.sp.cover = 0;
    t.sp.grass = 0;
    t.sp.chain = 0;
    t.sp.makerBadge = false;
    t.sp.bombShown = false;
    t.sp.mysteryClosed = false;
    if (CanPlace(k)) Place(k, cause, false, r);
}

void BoardModel::Pull(int count, int anchor, int slot, Cause cause, MoveResult& r) {
    // Read once before the loop, because each placed tile can shift the slots, and this slot may
    // then hold something else.
    const int kind = rackKinds_[static_cast<size_t>(slot)];
    int taken = 0;
    // Runs from the highest number down, so tiles on top are pulled before the ones they may
    // cover.
    for (int i = n_; i >= 1 && taken < count; --i) {
        if (i == anchor || kindOf(i) != kind || IsDone(stateOf(i))) continue;
        PullTile(i, cause, r);
        ++taken;
    }
}

MoveResult BoardModel::Magnet(Timing timing) {
    MoveResult r = Opening(Cause::Magnet, true);
    if (!r.ok()) return r;
    // The magnet reads the rack as it stands once closed up (a triple's gap is no empty rack).
    PackRack();
    // After packing, an empty first slot means an empty rack, so this one test chooses between
    // completing a kind and opening with a new one.
    if (rackKinds_[1] != 0) {
        int need = 0;
        const int s = CompletableSlot(extraSlot_ ? 6 : 5, need);
        if (s == 0) return Refused(r, Refusal::NoMove);
        Pull(need, rackTiles_[static_cast<size_t>(s)], s, Cause::Magnet, r);
        r.spent = true;
        Settle(r, timing);
        Record(r);
        return r;
    }
    // An empty rack: three tiles of the kind of the highest board tile without a badge.
    r.spent = true;
    EmptyRackPull(Cause::Magnet, r);
    if (r.placedCount > 0) Settle(r, timing);
    Record(r);
    return r;
}

void BoardModel::EmptyRackPull(Cause cause, MoveResult& r) {
    for (int anchor = n_; anchor >= 1; --anchor) {
        const Tile& a = tiles_[static_cast<size_t>(anchor)];
        // A tile with a badge cannot choose the kind, but it can still be pulled below as one of
        // the two others.
        if (IsDone(a.state) || a.sp.makerBadge) continue;
        const int kind = a.kind;
        int pulled = 0;
        for (int i = n_; i >= 1 && pulled < 2; --i) {
            if (i == anchor || kindOf(i) != kind || IsDone(stateOf(i))) continue;
            PullTile(i, cause, r);
            ++pulled;
        }
        // The anchor goes last, once two others of its kind have been found, and completes the
        // three.
        if (pulled == 2) {
            PullTile(anchor, cause, r);
            break;
        }
        if (pulled == 0) break;
    }
}

MoveResult BoardModel::AutoMagnet(Timing timing) {
    MoveResult r = Opening(Cause::AutoMagnet, true);
    if (!r.ok()) return r;
    PackRack();
    // After a frozen board the continue had nothing to take back: the magnet opens the board
    // with the empty-rack pull, free of charge.
    const bool opensBoard = frozenContinue_;
    // Cleared on the first call that gets past Opening, whether or not it finds tiles, so one
    // frozen ending gives at most one free opening pull.
    frozenContinue_ = false;
    if (opensBoard && rackKinds_[1] == 0) {
        EmptyRackPull(Cause::AutoMagnet, r);
        if (r.placedCount == 0) return Refused(r, Refusal::NoMove);
        Settle(r, timing);
        Record(r);
        return r;
    }
    int need = 0;
    const int s = CompletableSlot(9, need);
    if (s == 0) return Refused(r, Refusal::NoMove);
    Pull(need, rackTiles_[static_cast<size_t>(s)], s, Cause::AutoMagnet, r);
    // Read before Settle, while the completed triple may still stand in its slots.
    r.repeat = rackKinds_[1] != 0;
    Settle(r, timing);
    Record(r);
    return r;
}

MoveResult BoardModel::WildCard(Timing timing) {
    MoveResult r = Opening(Cause::WildCard);
    if (!r.ok()) return r;
    if (!wildCardOffered()) return Refused(r, Refusal::NotOffered);
    // Tested after the offer, so a card that is not offered is refused as such even while tiles
    // are flying in.
    if (flying_ > 0) return Refused(r, Refusal::Entrance);
    PackRack();
    const int last = extraSlot_ ? 6 : 5;
    for (int s = 1; s <= last; ++s) {
        const int kind = rackKinds_[static_cast<size_t>(s)];
        if (kind == 0) continue;
        const int anchor = rackTiles_[static_cast<size_t>(s)];
        if (CandidateCount(kind, anchor) == 0) continue;
        // The card completes a pair standing side by side: it needs a third tile on the board and
        // a free slot. Slots that fail are skipped, and the card is marked as used only once one
        // fits.
        if (rackKinds_[static_cast<size_t>(s + 1)] != kind || EmptySlots() < 1) continue;
        wildCardUsed_ = true;
        Pull(1, anchor, s, Cause::WildCard, r);
        Settle(r, timing);
        Record(r);
        return r;
    }
    return Refused(r, Refusal::NoMove);
}

MoveResult BoardModel::OpenExtraSlot() {
    MoveResult r;
    r.cause = Cause::Script;
    // Does not pass through Opening, so the slot can also be opened during the entrance or after
    // an ending, which it leaves in place.
    if (extraSlot_) return Refused(r, Refusal::AlreadyOpen);
    extraSlot_ = true;
    Record(r);
    return r;
}

}  // namespace board
