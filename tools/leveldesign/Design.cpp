#include "tools/leveldesign/Design.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include "game/board/BoardGeometry.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelTables.h"
#include "tools/leveldesign/Trial.h"

namespace design {

namespace {

// ---------------------------------------------------------------------------------------
// Deterministic random numbers (splitmix64), the same on every machine and library.
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }
    bool chance(int percent) { return range(1, 100) <= percent; }
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[size_t(range(0, int(i) - 1))]);
    }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[size_t(range(0, int(v.size()) - 1))];
    }

  private:
    uint64_t s_;
};

// Board geometry the rules rely on.
constexpr int kStepX = 78, kStepY = 72;  // one grid step; half a step between layers
// Half the tile box, as the board's rules have it.
constexpr int kHalfW = int(board::kTileHalfWidth), kHalfH = int(board::kTileHalfHeight);
static_assert(kHalfW == board::kTileHalfWidth && kHalfH == board::kTileHalfHeight);
constexpr int kReleaseDrop = 72;  // a released maker tile sits one row below its stack

// Shape of the piles over the whole set of designed layouts.
constexpr int kHeightJitter = 25;         // tenths of a kind by which the height order may swap
constexpr int kBasePercent = 29;          // bottom-layer share of a layout's tiles
constexpr int kBaseJitter = 5;            // and its spread, from the hardest to the easiest
constexpr int kCompleteBasePercent = 45;  // the same for piles numbered layer by layer
constexpr int kSidewaysTotal = 90;        // tiles half a step beside the one below
constexpr int kUprightTotal = 95;         // tiles half a step above or below it
constexpr int kExactTotal = 83;           // tiles exactly on the one below
constexpr int kExactLayouts = 35;         // layouts that have them

bool CellsOverlap(int ax, int ay, int bx, int by) {
    return std::abs(ax - bx) < kStepX && std::abs(ay - by) < kStepY;
}

// The free-tile rule, the board's own: a higher tile's box, grown by one unit with rounded
// corners, holds the lower tile's centre.
bool Covers(int upperX, int upperY, int lowerX, int lowerY) {
    return board::Covers({float(upperX), float(upperY)}, {float(lowerX), float(lowerY)});
}

}  // namespace

// ---------------------------------------------------------------------------------------
Summary ParseSummary(const std::string& text) {
    Summary s;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        if (tok == "-") continue;
        const char k = tok[0];
        const std::string rest = tok.substr(1);
        if (k == 'w') {
            s.wildCard = true;
            continue;
        }
        if (k == 's') {
            std::istringstream parts(rest);
            std::string p;
            while (std::getline(parts, p, '+')) s.stacks.push_back(std::atoi(p.c_str()));
            continue;
        }
        const int n = std::atoi(rest.c_str());
        switch (k) {
            case 'g':
                s.glue = n;
                break;
            case 'i':
                s.ice = n;
                break;
            case 'p':
                s.gift = n;
                break;
            case 'r':
                s.grass = n;
                break;
            case 'c':
                s.chain = n;
                break;
            case 'k':
                s.keys = n;
                break;
            case 'b':
                s.bombs = n;
                break;
            case 'f':
                s.fog = n;
                break;
            case 'u':
                s.curtains = n;
                break;
            case 'm':
                s.mystery = n;
                break;
            default:
                std::fprintf(stderr, "bad summary token %s\n", tok.c_str());
                std::exit(1);
        }
    }
    return s;
}

Summary Summarise(const Record& r) {
    Summary s;
    s.glue = int(r.glue.size());
    s.ice = int(r.ice.size());
    s.gift = int(r.gift.size());
    s.grass = int(r.grass.size());
    s.chain = int(r.chain.size());
    s.keys = int(r.keys.size());
    s.bombs = int(r.bombs.size());
    s.fog = int(r.fog.size());
    s.curtains = int(r.curtains.size());
    s.mystery = int(r.mystery.size());
    for (const TileMakerStack& st : r.stacks) s.stacks.push_back(st.count);
    s.wildCard = r.wildCard;
    return s;
}

namespace {

Summary SummaryOf(int level) {
    if (level < 13 || level > 300) return {};
    return ParseSummary(SpecialSummary(level));
}

const Record* FixedRecordOf(int level) {
    for (const FixedRecord& f : FixedRecords()) {
        if (f.level == level) return &f.record;
    }
    return nullptr;
}

// Entries of the layout a level owns: one per tile that no stack places, with the few
// exceptions of the level tables.
int EntryCount(int owner) {
    switch (owner) {
        case 40:
            return 126;
        case 79:
            return 87;
        case 102:
            return 126;
        case 88:
            return LevelTableTileCount(88);  // its stacked tiles keep entries
        default:
            break;
    }
    int n = LevelTableTileCount(owner);
    for (int s : SummaryOf(owner).stacks) n -= s - 1;
    return n;
}

// Highest tile number a layout's entries use.
int LastNumber(int owner) {
    if (owner == 40 || owner == 102) return 126;
    if (owner == 79) return 87;
    return LevelTableTileCount(owner);
}

// ---------------------------------------------------------------------------------------
// What each distinct layout has to offer: frame, lattice, symmetry, numbering style, fans,
// off-lattice tiles, stacks and the tile numbers fixed by given records and introductions.
enum class FanKind { None, Down10, Down15, Down20, Sideways20 };

struct Plan {
    int owner = 0;
    int entries = 0, last = 0;
    int C = 7, R = 7, x0 = -126, y0 = -167;
    bool symmetric = false, complete = false, moved = false;
    int extras = 0;
    FanKind fan = FanKind::None;
    int layers = 6;  // the height the pile grows to
    int base = 0;    // tiles of the bottom layer
    // How many tiles stand half a step off in one direction only (sideways, up or down) or
    // exactly on the tile below, rather than diagonally.
    int sideways = 0, upright = 0, exact = 0;
    std::vector<int> stackSizes;
    std::vector<int> fixedAnchors;  // anchor numbers of the stacks, when given
    bool stackEntries = false;      // the stacked tiles keep their entries (level 88)
    // The stacks stand one row up, so the tile they release lands inside the field between
    // bottom tiles that can leave beside it: on a sheep level the wool the sheep may leave on
    // it is otherwise cleared only by its own stack, which waits for it.
    bool releaseInside = false;
    std::vector<std::pair<int, int>> glue;  // (left tile, right tile)
    std::set<int> top;             // must be free at the start (introductions, given bombs)
    std::set<int> needNeighbours;  // given grass and chains
};

std::vector<int> DistinctOwners() {
    std::set<int> owners;
    for (int l = 1; l <= kLevelsWithData; ++l) owners.insert(LevelLayoutOwner(l));
    return {owners.begin(), owners.end()};
}

bool IsFixedLayout(int owner) {
    for (const FixedLayout& f : FixedLayouts()) {
        if (f.level == owner) return true;
    }
    return false;
}

FanKind FanOf(int owner) {
    switch (owner) {
        case 5:
        case 67:
        case 88:
        case 112:
        case 115:
        case 116:
            return FanKind::Down10;
        case 56:
            return FanKind::Down15;
        case 6:
        case 84:
        case 111:
            return FanKind::Down20;
        case 4:
            return FanKind::Sideways20;
        default:
            return FanKind::None;
    }
}

bool IsCompleteStyle(int owner) {
    for (int l : {1, 2, 10, 11, 12, 21, 40, 51, 57, 92, 150}) {
        if (l == owner) return true;
    }
    return false;
}

void AddFixedConstraints(Plan& p) {
    for (int level = 1; level <= kLevelsWithData; ++level) {
        if (LevelLayoutOwner(level) != p.owner) continue;
        if (const Record* r = FixedRecordOf(level)) {
            for (const GluePair& g : r->glue) p.glue.push_back({g.a, g.b});
            for (const BombTile& b : r->bombs) p.top.insert(b.tile);
            for (int t : r->grass) p.needNeighbours.insert(t);
            for (int t : r->chain) p.needNeighbours.insert(t);
        }
        if (const LevelIntroduction* intro = FindLevelIntroduction(level)) {
            for (int t : intro->liftedTiles) p.top.insert(t);
        }
    }
    if (p.owner == 10) p.top.insert({74, 75, 76});  // the three-undo tutorial's tiles
    const Summary s = SummaryOf(p.owner);
    p.stackSizes = s.stacks;
    for (int level = 1; level <= kLevelsWithData; ++level) {
        if (LevelLayoutOwner(level) == p.owner && IsSheepLevel(level) &&
            !SummaryOf(level).stacks.empty()) {
            p.releaseInside = true;
        }
    }
    if (const Record* r = FixedRecordOf(p.owner)) {
        for (const TileMakerStack& st : r->stacks) p.fixedAnchors.push_back(st.anchor);
    }
    if (p.owner == 32) p.fixedAnchors = {86};
    if (p.owner == 52) p.fixedAnchors = {18};
    if (p.owner == 88) {
        p.fixedAnchors = {55, 61};
        p.stackEntries = true;
    }
    // Stacked tiles are no one's top tiles.
    for (size_t i = 0; i < p.fixedAnchors.size(); ++i) {
        for (int t = p.fixedAnchors[i]; t < p.fixedAnchors[i] + p.stackSizes[i]; ++t) {
            p.top.erase(t);
        }
    }
}

// How hard a layout's levels are to clear: the kinds each deals (fewer tiles to a kind, more
// kinds to sort in the rack), counted more for the early levels, which must be easier.
int Difficulty(int owner) {
    int most = 0;
    for (int level = 1; level <= kLevelsWithData; ++level) {
        if (LevelLayoutOwner(level) != owner) continue;
        const int kinds =
            (LevelTableTileCount(level) + LevelGroupSize(level) - 1) / LevelGroupSize(level);
        const int weight = level <= 20 ? 8 : level <= 100 ? 4 : 0;
        most = std::max(most, kinds + weight + SummaryOf(level).glue);
    }
    return most;
}

int PyramidCapacity(int C, int R) {
    int n = 0;
    for (int k = 0; k < std::min(C, R); ++k) n += (C - k) * (R - k);
    return n;
}

// Frames and the other layout properties, spread over the designed layouts so that the
// figures of the whole set hold: usual widths 7 to 11 columns, the usual seven-row height,
// centring on (108, 49), lattice moves, symmetry.
std::vector<Plan> MakePlans(Rng& rng) {
    std::vector<Plan> plans;
    for (int owner : DistinctOwners()) {
        if (IsFixedLayout(owner)) continue;
        Plan p;
        p.owner = owner;
        p.entries = EntryCount(owner);
        p.last = LastNumber(owner);
        p.fan = FanOf(owner);
        p.complete = IsCompleteStyle(owner);
        AddFixedConstraints(p);
        plans.push_back(p);
    }
    // Widths by size, largest first.
    std::vector<size_t> byEntries(plans.size());
    for (size_t i = 0; i < plans.size(); ++i) byEntries[i] = i;
    std::stable_sort(byEntries.begin(), byEntries.end(),
                     [&](size_t a, size_t b) { return plans[a].entries > plans[b].entries; });
    enum H { WX11, W11, W10, W9, W8, W7, WXin, WC, WO };
    std::vector<H> hcat;
    auto addH = [&](H h, int n) { hcat.insert(hcat.end(), size_t(n), h); };
    addH(WX11, 2);
    addH(W11, 4);
    addH(W10, 7);
    addH(W9, 9);
    addH(W8, 27);
    addH(W7, 27);
    addH(WXin, 2);
    addH(WC, 4);
    addH(WO, 40);
    std::vector<H> hOf(plans.size());
    for (size_t r = 0; r < byEntries.size(); ++r) hOf[byEntries[r]] = hcat[r];
    // Layouts on an x-moved lattice carry no fans: swap with the next plain one in size order.
    for (size_t r = 0; r < byEntries.size(); ++r) {
        size_t i = byEntries[r];
        if ((hOf[i] == WX11 || hOf[i] == WXin) && plans[i].fan != FanKind::None) {
            for (size_t q = r + 1; q < byEntries.size(); ++q) {
                size_t j = byEntries[q];
                if (hOf[j] != WX11 && hOf[j] != WXin && plans[j].fan == FanKind::None) {
                    std::swap(hOf[i], hOf[j]);
                    break;
                }
            }
        }
    }
    for (size_t i = 0; i < plans.size(); ++i) {
        Plan& p = plans[i];
        switch (hOf[i]) {
            case WX11:
                p.C = 11;
                p.x0 = -279;
                p.moved = true;
                break;
            case W11:
                p.C = 11;
                p.x0 = -282;
                break;
            case W10:
                p.C = 10;
                p.x0 = -243;
                break;
            case W9:
                p.C = 9;
                p.x0 = -204;
                break;
            case W8:
                p.C = 8;
                p.x0 = -165;
                break;
            case W7:
                p.C = 7;
                p.x0 = -126;
                break;
            case WXin:
                p.C = 8;
                p.x0 = -162;
                p.moved = true;
                break;
            case WC:
                if (p.entries >= 45) {
                    p.C = 6;
                    p.x0 = -87;
                } else {
                    p.C = 5;
                    p.x0 = -48;
                }
                break;
            case WO: {
                static const int frames[][2] = {{7, -165}, {7, -87},  {6, -126}, {6, -48},
                                                {8, -204}, {8, -126}, {5, -126}, {5, 30}};
                int k = rng.range(0, 7);
                if (p.entries > 75 && frames[k][0] < 7) k = rng.range(0, 1);
                if (p.entries < 40 && frames[k][0] > 6) k = 6 + rng.range(0, 1);
                p.C = frames[k][0];
                p.x0 = frames[k][1];
                break;
            }
        }
    }
    // Heights. The x-moved layouts keep the usual seven rows.
    std::vector<size_t> order(plans.size());
    for (size_t i = 0; i < plans.size(); ++i) order[i] = i;
    rng.shuffle(order);
    enum V { Unset, H7, H5C, HY7, HY6, HOout, HOin };
    std::vector<V> vOf(plans.size(), Unset);
    for (size_t i = 0; i < plans.size(); ++i) {
        if (plans[i].moved) vOf[i] = H7;
    }
    auto fits = [&](const Plan& p, int rows) {
        const int reserved = p.fan != FanKind::None ? 14 : 0;
        return p.entries + reserved <= PyramidCapacity(p.C, rows) * 7 / 10;
    };
    auto assignV = [&](V v, int n, const std::function<bool(const Plan&)>& ok) {
        for (size_t i : order) {
            if (n == 0) break;
            if (vOf[i] != Unset || !ok(plans[i])) continue;
            vOf[i] = v;
            --n;
        }
        if (n != 0) {
            std::fprintf(stderr, "leveldesign: could not place every height class\n");
            std::exit(1);
        }
    };
    const auto plain = [](const Plan& p) { return p.fan == FanKind::None; };
    assignV(HY7, 14, [&](const Plan& p) { return plain(p) && fits(p, 7); });
    assignV(HY6, 11, [&](const Plan& p) { return plain(p) && fits(p, 6); });
    assignV(HOout, 20, [&](const Plan& p) { return fits(p, 7); });
    assignV(HOin, 7, [&](const Plan& p) { return fits(p, 6); });
    assignV(H5C, 6, [&](const Plan& p) { return fits(p, 5); });
    for (size_t i = 0; i < plans.size(); ++i) {
        if (vOf[i] == Unset) vOf[i] = H7;
    }
    int hoIndex = 0, hyIndex = 0;
    for (size_t i : order) {
        Plan& p = plans[i];
        switch (vOf[i]) {
            case H7:
                p.R = 7;
                p.y0 = -167;
                break;
            case H5C:
                p.R = 5;
                p.y0 = -95;
                break;
            case HY7:
                p.R = 7;
                p.y0 = -162;
                p.moved = true;
                break;
            case HY6:
                p.moved = true;
                p.R = 6;
                p.y0 = (hyIndex++ % 2 == 0) ? -149 : -162;
                break;
            case HOout: {
                // A stack releases its tiles one row below its point: keep that row on screen.
                const bool stacks = !p.stackSizes.empty();
                const int k = hoIndex++ % 4;
                if (stacks || k < 2) {
                    p.y0 = -203;
                    p.R = (k % 2 == 0 && fits(p, 7)) || !fits(p, 6) ? 7 : 6;
                } else {
                    p.y0 = -239;
                    p.R = k == 2 ? 8 : 7;
                }
                break;
            }
            case HOin:
                p.R = 6;
                p.y0 = (hoIndex++ % 2 == 0) ? -167 : -95;
                break;
            case Unset:
                break;
        }
    }
    // Off-lattice single tiles on some of the layouts that are otherwise on the lattice.
    std::vector<size_t> plainOrder;
    for (size_t i : order) {
        if (!plans[i].moved && plans[i].fan == FanKind::None) plainOrder.push_back(i);
    }
    for (size_t k = 0; k < 38 && k < plainOrder.size(); ++k) {
        plans[plainOrder[k]].extras = 1 + int(rng.next() % 2);
    }
    // Symmetry: 35 centred layouts about x = 108, 11 others about their own middle line.
    int aboutCentre = 35, aboutOther = 11;
    for (size_t i : order) {
        Plan& p = plans[i];
        const bool centred = (2 * p.x0 + 78 * (p.C - 1)) == 216;
        if (centred && aboutCentre > 0) {
            p.symmetric = true;
            --aboutCentre;
        } else if (!centred && aboutOther > 0) {
            p.symmetric = true;
            --aboutOther;
        }
    }
    // Heights: low piles of four to six layers, wide rather than deep, the hardest levels the
    // lowest.
    static const int heightCounts[][2] = {{3, 4}, {4, 40}, {5, 40}, {6, 30}, {7, 8}};
    std::vector<int> heights;
    for (const auto& hc : heightCounts) heights.insert(heights.end(), size_t(hc[1]), hc[0]);
    while (heights.size() < plans.size()) heights.push_back(6);
    heights.resize(plans.size());
    // The hardest levels (many kinds to match, early in the run) get the lowest piles and the
    // widest bottoms, the easiest the highest piles.
    std::vector<std::pair<int, size_t>> byEase;
    for (size_t i = 0; i < plans.size(); ++i) {
        byEase.push_back(
            {-Difficulty(plans[i].owner) * 10 + rng.range(-kHeightJitter, kHeightJitter), i});
    }
    std::sort(byEase.begin(), byEase.end());
    std::vector<int> easeRank(plans.size());
    for (size_t r = 0; r < byEase.size(); ++r) {
        plans[byEase[r].second].layers = heights[r];
        easeRank[byEase[r].second] = int(r);
    }
    // The bottom layer holds under a third of the tiles (fan roots and lone tiles included).
    int totalCovered = 0;
    for (size_t i = 0; i < plans.size(); ++i) {
        Plan& p = plans[i];
        const int roots = p.fan != FanKind::None ? 2 : 0;
        int share = kBasePercent + kBaseJitter -
                    2 * kBaseJitter * easeRank[i] / std::max(1, int(plans.size()) - 1);
        if (p.complete) {
            // Layer by layer numbering keeps a few free tiles low in the pile for the fixed
            // numbers: a wider bottom, a lower pile.
            share = kCompleteBasePercent;
            p.layers = 5;
        }
        p.base = std::max(4, (p.entries * share + 50) / 100 - p.extras - roots);
        totalCovered += p.entries - p.base - p.extras - roots;
    }
    // The rarer offsets, spread over the layouts by their size; tiles exactly on the tile
    // below in about a quarter of them.
    double sideAcc = 0, upAcc = 0;
    for (size_t i : order) {
        Plan& p = plans[i];
        const double covered = p.entries - p.base;
        const int sideBefore = int(sideAcc), upBefore = int(upAcc);
        sideAcc += covered * kSidewaysTotal / totalCovered;
        upAcc += covered * kUprightTotal / totalCovered;
        p.sideways = int(sideAcc) - sideBefore;
        p.upright = int(upAcc) - upBefore;
    }
    int exactLayouts = 0;
    for (size_t k = 0; k < order.size() && exactLayouts < kExactLayouts; k += 3) {
        Plan& p = plans[order[k]];
        if (p.entries - p.base < 20) continue;
        p.exact = exactLayouts < kExactTotal - 2 * kExactLayouts ? 3 : 2;
        ++exactLayouts;
    }
    return plans;
}

// ---------------------------------------------------------------------------------------
// One generated layout.
struct Cell {
    int x = 0, y = 0;
    int h = 1;     // height in the pile; fans count up along their run
    int band = 0;  // numbering group
    bool anchor = false;
    int number = 0;
};

struct Built {
    std::vector<Cell> cells;
    std::vector<TileMakerStack> stacks;
};

class LayoutBuilder {
  public:
    LayoutBuilder(const Plan& plan, Rng& rng) : p_(plan), rng_(rng) {}

    bool build(Built& out) {
        cells_.clear();
        reserved_.clear();
        anchorsAt_.clear();
        releaseSides_.clear();
        // Points in half steps from the frame's lower left corner: the bottom layer stands on
        // the even ones, the layers above anywhere within the frame.
        W_ = 2 * (p_.C - 1) + 1;
        H_ = 2 * (p_.R - 1) + 1;
        occ_.assign(size_t(kMaxLayers + 2), std::vector<char>(size_t(W_ * H_), 0));
        forbidden_ = occ_;
        sideways_ = p_.sideways;
        upright_ = p_.upright;
        exact_ = p_.exact;
        std::vector<Cell> extra;
        placeFans(extra);
        placeExtras(extra);
        placeAnchors();
        markForbidden();
        const int target = p_.entries - int(extra.size());
        if (!grow(target)) return false;
        for (int h = 1; h <= kMaxLayers; ++h) {
            for (int X = 0; X < W_; ++X) {
                for (int Y = 0; Y < H_; ++Y) {
                    if (!occupied(h, X, Y)) continue;
                    Cell cell;
                    cell.x = p_.x0 + kHalfW * X;
                    cell.y = p_.y0 + kHalfH * Y;
                    cell.h = h;
                    if (h == 1 && X % 2 == 0 && Y % 2 == 0) {
                        auto it = anchorsAt_.find({X / 2, Y / 2});
                        cell.anchor = it != anchorsAt_.end() && it->second;
                    }
                    cells_.push_back(cell);
                }
            }
        }
        cells_.insert(cells_.end(), extra.begin(), extra.end());
        if (int(cells_.size()) != p_.entries) return false;
        if (!checkExtents()) return false;
        if (isMirrorSymmetric() != p_.symmetric) return false;
        assignBands();
        return number(out);
    }

  private:
    static constexpr int kMaxLayers = 15;
    int xOf(int L, int c) const { return p_.x0 + kHalfW * (L - 1) + kStepX * c; }
    int yOf(int L, int r) const { return p_.y0 + kHalfH * (L - 1) + kStepY * r; }
    int mirrorX(int X) const { return W_ - 1 - X; }

    void placeFans(std::vector<Cell>& extra) {
        if (p_.fan == FanKind::None) return;
        const int m = rng_.range(4, 6);
        if (p_.fan == FanKind::Sideways20) {
            const int r = p_.R / 2;
            for (int k = 0; k < m; ++k) {
                extra.push_back(fanCell(xOf(1, 0) + 20 * k, yOf(1, r), k, 0));
                extra.push_back(fanCell(xOf(1, p_.C - 1) - 20 * k, yOf(1, r), k, 1));
            }
            return;
        }
        const int step = p_.fan == FanKind::Down10 ? 10 : p_.fan == FanKind::Down15 ? 15 : 20;
        const int top = yOf(1, p_.R - 1);
        const int col = p_.symmetric ? 0 : rng_.range(0, 1);
        for (int k = 0; k < m; ++k) {
            extra.push_back(fanCell(xOf(1, col), top - step * k, k, 0));
            extra.push_back(fanCell(xOf(1, p_.C - 1 - col), top - step * k, k, 1));
        }
    }

    Cell fanCell(int x, int y, int k, int run) {
        Cell c;
        c.x = x;
        c.y = y;
        c.h = k + 1;
        c.band = run;
        reserved_.push_back({x, y});
        return c;
    }

    void placeExtras(std::vector<Cell>& extra) {
        if (p_.extras == 0) return;
        const int r = rng_.range(0, p_.R - 2);
        const int y = yOf(1, r) + 18;
        auto add = [&](int x) {
            Cell c;
            c.x = x;
            c.y = y;
            c.h = 1;
            reserved_.push_back({x, y});
            extra.push_back(c);
        };
        if (p_.extras == 2 || !p_.symmetric) {
            if (p_.extras == 2) {
                add(xOf(1, 0));
                add(xOf(1, p_.C - 1));
            } else {
                add(xOf(1, rng_.chance(50) ? 0 : p_.C - 1));
            }
        } else {
            add(p_.x0 + kHalfW * (p_.C - 1));  // on the mirror line
        }
    }

    void placeAnchors() {
        const int n = int(p_.stackSizes.size());
        if (n == 0) return;
        std::vector<int> cols;
        if (n == 1) {
            cols.push_back(p_.symmetric && p_.C % 2 == 1 ? p_.C / 2 : rng_.range(1, p_.C - 2));
        } else {
            const int c1 = rng_.range(1, std::max(1, p_.C / 2 - 1));
            cols = {c1, p_.C - 1 - c1};
        }
        const int row = p_.releaseInside ? 1 : 0;
        for (int c : cols) {
            anchorsAt_[{c, row}] = true;
            if (p_.symmetric) anchorsAt_.insert({{p_.C - 1 - c, row}, false});
            if (p_.releaseInside) {
                // Nothing on the spot it releases onto; bottom tiles on either side of it.
                reserved_.push_back({xOf(1, c), yOf(1, row) - kReleaseDrop});
                if (p_.symmetric)
                    reserved_.push_back({xOf(1, p_.C - 1 - c), yOf(1, row) - kReleaseDrop});
                releaseSides_.push_back({c - 1, 0});
                releaseSides_.push_back({c + 1, 0});
            }
        }
    }

    void markForbidden() {
        for (int h = 1; h <= kMaxLayers; ++h) {
            for (int X = 0; X < W_; ++X) {
                for (int Y = 0; Y < H_; ++Y) {
                    bool bad = h == 1 && (X % 2 != 0 || Y % 2 != 0);
                    const int x = p_.x0 + kHalfW * X, y = p_.y0 + kHalfH * Y;
                    for (auto [rx, ry] : reserved_) bad = bad || CellsOverlap(x, y, rx, ry);
                    if (h >= 2) {
                        for (auto& [cr, isAnchor] : anchorsAt_) {
                            bad = bad || CellsOverlap(x, y, xOf(1, cr.first), yOf(1, cr.second));
                        }
                    }
                    forbidden_[size_t(h)][idx(X, Y)] = bad;
                }
            }
        }
        if (p_.symmetric) {
            for (int h = 1; h <= kMaxLayers; ++h) {
                for (int X = 0; X < W_; ++X) {
                    for (int Y = 0; Y < H_; ++Y) {
                        auto& a = forbidden_[size_t(h)][idx(X, Y)];
                        auto& b = forbidden_[size_t(h)][idx(mirrorX(X), Y)];
                        a = b = char(a || b);
                    }
                }
            }
        }
    }

    size_t idx(int X, int Y) const { return size_t(X * H_ + Y); }
    bool occupied(int h, int X, int Y) const {
        if (h < 1 || h > kMaxLayers || X < 0 || Y < 0 || X >= W_ || Y >= H_) return false;
        return occ_[size_t(h)][idx(X, Y)];
    }
    // Free of the rules and of any tile of its own layer whose cell it would overlap.
    bool allowed(int h, int X, int Y) const {
        if (forbidden_[size_t(h)][idx(X, Y)]) return false;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (occupied(h, X + dx, Y + dy)) return false;
            }
        }
        return true;
    }
    // How a tile at (X, Y) would stand on the layer below: the offsets of the tiles there
    // whose cells it overlaps.
    enum class Rest { None, Diagonal, Sideways, Upright, Exact, Mixed };
    Rest rest(int h, int X, int Y, int& support) const {
        bool diag = false, side = false, up = false, same = false;
        support = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (!occupied(h - 1, X + dx, Y + dy)) continue;
                ++support;
                if (dx != 0 && dy != 0) diag = true;
                if (dx != 0 && dy == 0) side = true;
                if (dx == 0 && dy != 0) up = true;
                if (dx == 0 && dy == 0) same = true;
            }
        }
        if (support == 0) return Rest::None;
        if (int(diag) + int(side) + int(up) + int(same) > 1) return Rest::Mixed;
        return diag ? Rest::Diagonal : side ? Rest::Sideways : up ? Rest::Upright : Rest::Exact;
    }
    // Adds a tile (and its mirror); returns how many were added.
    int add(int h, int X, int Y) {
        int n = 0;
        if (!occupied(h, X, Y)) {
            occ_[size_t(h)][idx(X, Y)] = 1;
            ++n;
        }
        if (p_.symmetric && !occupied(h, mirrorX(X), Y)) {
            occ_[size_t(h)][idx(mirrorX(X), Y)] = 1;
            ++n;
        }
        return n;
    }
    int cost(int X) const { return p_.symmetric && mirrorX(X) != X ? 2 : 1; }

    // Layer sizes above the bottom layer, shrinking by a constant ratio up to the planned
    // height, that add up to `upper`.
    std::vector<int> upperSizes(int base, int upper) const {
        const int top = std::max(2, p_.layers);
        auto sum = [&](double q) {
            double s = 0, n = base;
            for (int h = 2; h <= top; ++h) s += (n *= q);
            return s;
        };
        double lo = 0.05, hi = 1.2;
        for (int k = 0; k < 60; ++k) {
            const double mid = (lo + hi) / 2;
            (sum(mid) < upper ? lo : hi) = mid;
        }
        std::vector<int> sizes(size_t(top + 1), 0);
        double n = base, acc = 0;
        int given = 0;
        for (int h = 2; h <= top; ++h) {
            acc += (n *= lo);
            sizes[size_t(h)] = std::max(1, int(acc + 0.5) - given);
            given += sizes[size_t(h)];
        }
        return sizes;
    }

    bool grow(int target) {
        int count = 0;
        for (auto& [cr, isAnchor] : anchorsAt_) {
            if (occupied(1, 2 * cr.first, 2 * cr.second)) continue;  // a mirror's
            if (!allowed(1, 2 * cr.first, 2 * cr.second)) return false;
            count += add(1, 2 * cr.first, 2 * cr.second);
        }
        // Extent seeds: something in the first and last column and row.
        auto seedColumn = [&](int c) {
            std::vector<int> rows;
            for (int r = 0; r < p_.R; ++r) {
                if (allowed(1, 2 * c, 2 * r)) rows.push_back(r);
            }
            if (!rows.empty() && !anyInColumn(c)) count += add(1, 2 * c, 2 * rng_.pick(rows));
        };
        auto seedRow = [&](int r) {
            std::vector<int> cols;
            for (int c = 0; c < p_.C; ++c) {
                if (allowed(1, 2 * c, 2 * r)) cols.push_back(c);
            }
            if (!cols.empty() && !anyInRow(r)) count += add(1, 2 * rng_.pick(cols), 2 * r);
        };
        for (auto [c, r] : releaseSides_) {
            if (c < 0 || c >= p_.C) continue;
            if (!occupied(1, 2 * c, 2 * r)) {
                if (!allowed(1, 2 * c, 2 * r)) return false;
                count += add(1, 2 * c, 2 * r);
            }
        }
        seedColumn(0);
        seedColumn(p_.C - 1);
        seedRow(0);
        seedRow(p_.R - 1);
        if (count > target) return false;
        const int baseCells = p_.C * p_.R;
        const int baseTarget = std::min({baseCells * 9 / 10, target, p_.base});
        while (count < baseTarget) {
            std::vector<std::pair<int, int>> cand;
            for (int X = 0; X < W_; X += 2) {
                for (int Y = 0; Y < H_; Y += 2) {
                    if (!allowed(1, X, Y)) continue;
                    const bool near = occupied(1, X - 2, Y) || occupied(1, X + 2, Y) ||
                                      occupied(1, X, Y - 2) || occupied(1, X, Y + 2);
                    if (near || count == 0) cand.push_back({X, Y});
                }
            }
            if (cand.empty()) break;
            auto [X, Y] = rng_.pick(cand);
            if (count + cost(X) > target) break;
            count += add(1, X, Y);
        }
        // The layers above, each on the one below it.
        const std::vector<int> sizes = upperSizes(count, target - count);
        int owed = 0;
        for (int h = 2; h <= kMaxLayers && count < target; ++h) {
            const bool last = h + 1 >= int(sizes.size());
            int want = (last ? target - count : sizes[size_t(h)]) + owed;
            int placed = 0;
            while (placed < want && count < target) {
                const int room = target - count;
                // Now and then a tile stands half a step off in one direction only, or right
                // on the tile below.
                Rest kind = Rest::Diagonal;
                const int pick = rng_.range(1, std::max(1, room));
                if (pick <= 2 * exact_) {
                    kind = Rest::Exact;
                } else if (pick <= 2 * (exact_ + sideways_)) {
                    kind = Rest::Sideways;
                } else if (pick <= 2 * (exact_ + sideways_ + upright_)) {
                    kind = Rest::Upright;
                }
                std::vector<std::tuple<int, int, int>> cand;  // X, Y, weight
                std::vector<std::tuple<int, int, int>> diagonal;
                int total = 0, diagonalTotal = 0;
                for (int X = 0; X < W_; ++X) {
                    for (int Y = 0; Y < H_; ++Y) {
                        if (!allowed(h, X, Y) || cost(X) > room) continue;
                        int support = 0;
                        const Rest r = rest(h, X, Y, support);
                        if (r == Rest::Diagonal) {
                            // Mostly on the corner of a single tile, seldom across
                            // four: a tile below then waits for one or two tiles
                            // above it rather than four, and the pile opens as it goes.
                            const int w = support == 1 ? 40 : support == 2 ? 4 : 1;
                            diagonal.push_back({X, Y, w});
                            diagonalTotal += w;
                        }
                        if (r == kind && kind != Rest::Diagonal) {
                            cand.push_back({X, Y, 1});
                            ++total;
                        }
                    }
                }
                if (cand.empty()) {
                    cand.swap(diagonal);
                    total = diagonalTotal;
                    kind = Rest::Diagonal;
                }
                if (cand.empty()) break;
                int w = rng_.range(1, total);
                size_t k = 0;
                while (w > std::get<2>(cand[k])) w -= std::get<2>(cand[k++]);
                const int n = add(h, std::get<0>(cand[k]), std::get<1>(cand[k]));
                count += n;
                placed += n;
                int* quota = kind == Rest::Exact      ? &exact_
                             : kind == Rest::Sideways ? &sideways_
                             : kind == Rest::Upright  ? &upright_
                                                      : nullptr;
                if (quota) *quota = std::max(0, *quota - n);
            }
            if (placed == 0) return false;
            owed = want - placed;
        }
        return count == target;
    }

    bool anyInColumn(int c) const {
        for (int Y = 0; Y < H_; Y += 2) {
            if (occupied(1, 2 * c, Y)) return true;
        }
        return false;
    }
    bool anyInRow(int r) const {
        for (int X = 0; X < W_; X += 2) {
            if (occupied(1, X, 2 * r)) return true;
        }
        return false;
    }

    bool checkExtents() const {
        int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
        for (const Cell& c : cells_) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        return minX == p_.x0 && maxX == xOf(1, p_.C - 1) && minY == p_.y0 &&
               maxY == yOf(1, p_.R - 1);
    }

    bool isMirrorSymmetric() const {
        int minX = 1 << 20, maxX = -(1 << 20);
        for (const Cell& c : cells_) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
        }
        std::multiset<std::pair<int, int>> a, b;
        for (const Cell& c : cells_) {
            a.insert({c.x, c.y});
            b.insert({minX + maxX - c.x, c.y});
        }
        return a == b;
    }

    void assignBands() {
        if (p_.complete) return;
        const int bands = rng_.range(2, 3);
        const bool byColumns = rng_.chance(65);
        int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
        for (const Cell& c : cells_) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        for (Cell& c : cells_) {
            if (byColumns) {
                c.band = std::min(bands - 1, (c.x - minX) * bands / (maxX - minX + 1));
            } else {
                c.band = std::min(bands - 1, (maxY - c.y) * bands / (maxY - minY + 1));
            }
        }
    }

    // Numbers the cells from the bottom up (a topological order of "lies on"), meeting the
    // fixed tile numbers: stack anchors, glue partners side by side, tiles that must be free.
    bool number(Built& out) {
        const size_t n = cells_.size();
        std::vector<std::vector<size_t>> below(n), above(n);
        for (size_t u = 0; u < n; ++u) {
            for (size_t v = 0; v < n; ++v) {
                if (u == v || !CellsOverlap(cells_[u].x, cells_[u].y, cells_[v].x, cells_[v].y)) {
                    continue;
                }
                if (cells_[u].h < cells_[v].h) {
                    below[v].push_back(u);
                    above[u].push_back(v);
                } else if (cells_[u].h == cells_[v].h) {
                    return false;  // two tiles of one height overlapping
                }
            }
        }
        auto key = [&](size_t i) {
            const Cell& c = cells_[i];
            return p_.complete ? std::make_tuple(0, c.h, -c.y, c.x)
                               : std::make_tuple(c.band, c.h, -c.y, c.x);
        };
        std::vector<int> assigned(n, 0);
        std::vector<char> reserved(n, 0);
        std::map<int, size_t> reservedFor;  // tile number -> cell
        std::vector<size_t> anchorCells;
        for (size_t i = 0; i < n; ++i) {
            if (cells_[i].anchor) anchorCells.push_back(i);
        }
        std::sort(anchorCells.begin(), anchorCells.end(),
                  [&](size_t a, size_t b) { return cells_[a].x < cells_[b].x; });
        std::map<int, size_t> fixedAnchorAt;  // anchor number -> cell
        std::map<size_t, int> stackSizeOf;
        if (!p_.fixedAnchors.empty()) {
            for (size_t k = 0; k < anchorCells.size(); ++k) {
                fixedAnchorAt[p_.fixedAnchors[k]] = anchorCells[k];
                stackSizeOf[anchorCells[k]] = p_.stackSizes[k];
            }
        }
        std::map<int, std::pair<int, int>> glueAt;  // lower number -> pair
        std::set<int> forcedNumbers;
        for (auto [a, b] : p_.glue) {
            glueAt[std::min(a, b)] = {a, b};
            forcedNumbers.insert(a);
            forcedNumbers.insert(b);
        }
        for (auto& [num, cell] : fixedAnchorAt) forcedNumbers.insert(num);
        forcedNumbers.insert(p_.top.begin(), p_.top.end());
        size_t nextFreeStack = 0;
        std::vector<TileMakerStack> stacks;

        auto available = [&](size_t i) {
            if (assigned[i] || reserved[i]) return false;
            for (size_t b : below[i]) {
                if (!assigned[b]) return false;
            }
            return true;
        };
        auto ordinary = [&](size_t i, int num) {
            if (!available(i)) return false;
            if (cells_[i].anchor) {
                if (!p_.fixedAnchors.empty()) return false;
                const int size = p_.stackSizes[nextFreeStack];
                for (int t = num + 1; t < num + size; ++t) {
                    if (forcedNumbers.count(t)) return false;
                }
                if (forcedNumbers.count(num)) return false;
            }
            return true;
        };
        int num = 1;
        size_t done = 0;
        while (done < n) {
            size_t chosen = n;
            if (auto it = fixedAnchorAt.find(num); it != fixedAnchorAt.end()) {
                chosen = it->second;
                if (!available(chosen)) return false;
            } else if (auto rit = reservedFor.find(num); rit != reservedFor.end()) {
                chosen = rit->second;
                reserved[chosen] = 0;
                if (!available(chosen)) return false;
            } else if (auto git = glueAt.find(num); git != glueAt.end()) {
                const auto [a, b] = git->second;
                const bool leftFirst = a < b;
                size_t best = n, partner = n;
                for (size_t i = 0; i < n; ++i) {
                    if (!available(i) || cells_[i].anchor) continue;
                    for (size_t j = 0; j < n; ++j) {
                        if (j == i || !available(j) || cells_[j].anchor) continue;
                        const Cell& first = cells_[i];
                        const Cell& second = cells_[j];
                        const bool side = leftFirst ? (second.x == first.x + kStepX)
                                                    : (second.x == first.x - kStepX);
                        if (!side || second.y != first.y || second.h != first.h) continue;
                        if (best == n || key(i) < key(best)) {
                            best = i;
                            partner = j;
                        }
                    }
                }
                if (best == n) return false;
                chosen = best;
                reserved[partner] = 1;
                reservedFor[std::max(a, b)] = partner;
            } else if (p_.top.count(num)) {
                for (size_t i = 0; i < n; ++i) {
                    if (!above[i].empty() || cells_[i].anchor || !available(i)) continue;
                    if (chosen == n || key(i) < key(chosen)) chosen = i;
                }
                if (chosen == n) return false;
            }
            if (chosen == n) {
                for (size_t i = 0; i < n; ++i) {
                    if (!ordinary(i, num)) continue;
                    if (chosen == n || key(i) < key(chosen)) chosen = i;
                }
            }
            if (chosen == n) return false;
            assigned[chosen] = num;
            ++done;
            if (cells_[chosen].anchor) {
                const int size =
                    p_.fixedAnchors.empty() ? p_.stackSizes[nextFreeStack++] : stackSizeOf[chosen];
                stacks.push_back({num, size, 0});
                num += p_.stackEntries ? 1 : size;
            } else {
                ++num;
            }
        }
        if (num - 1 != p_.last) return false;
        std::sort(stacks.begin(), stacks.end(),
                  [](const auto& a, const auto& b) { return a.anchor < b.anchor; });
        for (size_t k = 0; k < stacks.size(); ++k) stacks[k].badgeTag = int(k) + 1;
        // Sizes are given first stack first.
        for (size_t k = 0; k < stacks.size(); ++k) {
            if (stacks[k].count != p_.stackSizes[k]) return false;
        }
        out.cells = cells_;
        for (size_t i = 0; i < n; ++i) out.cells[i].number = assigned[i];
        std::sort(out.cells.begin(), out.cells.end(),
                  [](const Cell& a, const Cell& b) { return a.number < b.number; });
        out.stacks = stacks;
        return true;
    }

    const Plan& p_;
    Rng& rng_;
    int W_ = 0, H_ = 0;
    std::vector<std::vector<char>> occ_, forbidden_;  // by layer, then point
    int sideways_ = 0, upright_ = 0, exact_ = 0;      // rarer offsets still to place
    std::vector<std::pair<int, int>> reserved_;
    std::map<std::pair<int, int>, bool> anchorsAt_;  // base cell -> is an anchor (else mirror)
    std::vector<std::pair<int, int>> releaseSides_;  // base cells beside a release spot
    std::vector<Cell> cells_;
};

// ---------------------------------------------------------------------------------------
// Facts about a level as the board starts it, used to choose and check special tiles.
struct Board {
    int n = 0;
    std::vector<int> x, y;       // by tile number, after the stacks are laid
    std::vector<char> hasEntry;  // the layout places the tile
    std::vector<char> stacked;   // part of a tile-maker stack
    std::vector<char> freeAtStart;
    std::vector<int> layer;  // by the tile numbers of the layout
};

Board StartBoard(int tiles, const std::vector<LayoutEntry>& entries,
                 const std::vector<TileMakerStack>& stacks) {
    Board b;
    b.n = tiles;
    b.x.assign(size_t(tiles + 1), 0);
    b.y.assign(size_t(tiles + 1), 0);
    b.hasEntry.assign(size_t(tiles + 1), 0);
    b.stacked.assign(size_t(tiles + 1), 0);
    for (const LayoutEntry& e : entries) {
        if (e.tile <= tiles) {
            b.x[size_t(e.tile)] = e.x;
            b.y[size_t(e.tile)] = e.y;
            b.hasEntry[size_t(e.tile)] = 1;
        }
    }
    for (const TileMakerStack& s : stacks) {
        for (int t = s.anchor; t <= s.top(); ++t) {
            b.stacked[size_t(t)] = 1;
            b.x[size_t(t)] = b.x[size_t(s.anchor)];
            b.y[size_t(t)] = b.y[size_t(s.anchor)] - (t == s.top() ? kReleaseDrop : 0);
        }
    }
    b.layer.assign(size_t(tiles + 1), 0);
    std::vector<int> layerOf(entries.size(), 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (CellsOverlap(entries[i].x, entries[i].y, entries[j].x, entries[j].y)) {
                layerOf[i] = std::max(layerOf[i], layerOf[j] + 1);
            }
        }
        if (entries[i].tile <= tiles) b.layer[size_t(entries[i].tile)] = layerOf[i];
    }
    b.freeAtStart.assign(size_t(tiles + 1), 1);
    for (int a = tiles; a >= 2; --a) {
        for (int t = a - 1; t >= 1; --t) {
            if (Covers(b.x[size_t(a)], b.y[size_t(a)], b.x[size_t(t)], b.y[size_t(t)])) {
                b.freeAtStart[size_t(t)] = 0;
            }
        }
    }
    return b;
}

// Neighbours as the probes find them: probe A reaches the tiles left and right, probe B those
// above and below (boxes meeting, the tile's own point excluded).
bool ProbeMeets(const Board& b, int z, int u, float hw, float hh) {
    if (b.x[size_t(u)] == b.x[size_t(z)] && b.y[size_t(u)] == b.y[size_t(z)]) return false;
    return board::ProbeMeetsTile({float(b.x[size_t(z)]), float(b.y[size_t(z)])}, hw, hh,
                                 {float(b.x[size_t(u)]), float(b.y[size_t(u)])});
}

int Neighbours(const Board& b, int z, bool sideOnly) {
    int n = 0;
    for (int u = 1; u <= b.n; ++u) {
        if (u == z || b.stacked[size_t(u)]) continue;
        if (ProbeMeets(b, z, u, board::kProbeAHalfWidth, board::kProbeAHalfHeight) ||
            (!sideOnly && ProbeMeets(b, z, u, board::kProbeBHalfWidth, board::kProbeBHalfHeight))) {
            ++n;
        }
    }
    return n;
}

// Tiles that can leave beside tile g while g itself is free: their probe meets g, and they lie
// neither above g (they leave before g is free) nor below it (they are not free while g stays).
// Grass needs two such tiles and a chain one (through the sideways probe), or the tile never
// opens and the level cannot be cleared.
int Hitters(const Board& b, int g, bool sideOnly, const std::vector<char>& skip) {
    const size_t n = size_t(b.n);
    std::vector<char> related(n + 1, 0);
    related[size_t(g)] = 1;
    // Below g: everything g covers, and what those cover.
    for (int t = g - 1; t >= 1; --t) {
        for (int a = t + 1; a <= g && !related[size_t(t)]; ++a) {
            if (related[size_t(a)] && (a == g || a < g) &&
                Covers(b.x[size_t(a)], b.y[size_t(a)], b.x[size_t(t)], b.y[size_t(t)])) {
                related[size_t(t)] = 1;
            }
        }
    }
    std::vector<char> above(n + 1, 0);
    above[size_t(g)] = 1;
    for (int a = g + 1; a <= b.n; ++a) {
        for (int t = g; t < a && !above[size_t(a)]; ++t) {
            if (above[size_t(t)] &&
                Covers(b.x[size_t(a)], b.y[size_t(a)], b.x[size_t(t)], b.y[size_t(t)])) {
                above[size_t(a)] = 1;
            }
        }
    }
    int count = 0;
    for (int h = 1; h <= b.n; ++h) {
        if (h == g || related[size_t(h)] || above[size_t(h)] || b.stacked[size_t(h)] ||
            skip[size_t(h)]) {
            continue;
        }
        if (ProbeMeets(b, h, g, board::kProbeAHalfWidth, board::kProbeAHalfHeight) ||
            (!sideOnly && ProbeMeets(b, h, g, board::kProbeBHalfWidth, board::kProbeBHalfHeight))) {
            ++count;
        }
    }
    return count;
}

// A bomb can be reached when its tile is free at the start or is held only by free tiles.
bool Reachable(const Board& b, int t) {
    if (b.freeAtStart[size_t(t)]) return true;
    for (int a = t + 1; a <= b.n; ++a) {
        if (Covers(b.x[size_t(a)], b.y[size_t(a)], b.x[size_t(t)], b.y[size_t(t)]) &&
            !b.freeAtStart[size_t(a)]) {
            return false;
        }
    }
    return true;
}

int FreeCount(const Board& b) {
    int n = 0;
    for (int t = 1; t <= b.n; ++t) n += b.freeAtStart[size_t(t)] && !b.stacked[size_t(t)];
    return n;
}

std::vector<LayoutEntry> EntriesOf(const Built& built) {
    std::vector<LayoutEntry> out;
    for (const Cell& c : built.cells) {
        out.push_back({int16_t(c.number), int16_t(c.x), int16_t(c.y)});
    }
    return out;
}

bool LayoutOk(const Plan& p, const Built& built) {
    const std::vector<LayoutEntry> entries = EntriesOf(built);
    // Layers by the tile numbers: one above the highest lower tile whose cell it overlaps.
    std::vector<int> layer(entries.size(), 1);
    bool nonDecreasing = true;
    int maxLayer = 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (CellsOverlap(entries[i].x, entries[i].y, entries[j].x, entries[j].y)) {
                layer[i] = std::max(layer[i], layer[j] + 1);
            }
        }
        if (i > 0 && layer[i] < layer[i - 1]) nonDecreasing = false;
        maxLayer = std::max(maxLayer, layer[i]);
    }
    if (maxLayer > 15 || nonDecreasing != p.complete) return false;
    // Every level on the layout starts with at least seven free tiles, and the given grass
    // and chains have neighbours.
    for (int level = 1; level <= kLevelsWithData; ++level) {
        if (LevelLayoutOwner(level) != p.owner) continue;
        const Board b = StartBoard(LevelTableTileCount(level), entries, built.stacks);
        if (FreeCount(b) < 7) return false;
        for (int t : p.needNeighbours) {
            if (Neighbours(b, t, true) < 1) return false;
        }
        for (int t : p.top) {
            if (!b.freeAtStart[size_t(t)]) return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Special-tile records.
class RecordBuilder {
  public:
    RecordBuilder(int level, const Board& board, Rng& rng) : level_(level), b_(board), rng_(rng) {
        used_.assign(size_t(board.n + 1), 0);
        for (int t = 1; t <= board.n; ++t) {
            used_[size_t(t)] = !board.hasEntry[size_t(t)] || board.stacked[size_t(t)];
        }
    }

    bool build(const Summary& s, const std::vector<TileMakerStack>& stacks, Record& out) {
        Record r;
        r.stacks = stacks;
        r.wildCard = s.wildCard;
        // Tiles an introduction points at carry their special.
        std::vector<int> mustGrass, mustChain, mustCurtain;
        if (level_ == 61) mustGrass = {111};
        if (level_ == 71) mustChain = {59};
        if (level_ == 96) mustCurtain = {49};
        for (int t : mustGrass) take(t);
        for (int t : mustChain) take(t);
        for (int t : mustCurtain) take(t);
        // Glue: partners side by side, the first on the left.
        for (int k = 1; k <= s.glue; ++k) {
            std::vector<std::pair<int, int>> pairs;
            for (int a = 1; a <= b_.n; ++a) {
                if (used_[size_t(a)]) continue;
                for (int c = 1; c <= b_.n; ++c) {
                    if (c == a || used_[size_t(c)]) continue;
                    if (b_.x[size_t(c)] == b_.x[size_t(a)] + kStepX &&
                        b_.y[size_t(c)] == b_.y[size_t(a)] &&
                        b_.layer[size_t(c)] == b_.layer[size_t(a)]) {
                        pairs.push_back({a, c});
                    }
                }
            }
            if (pairs.empty()) return false;
            // Pairs the player sees whole from the start, where there are any: both kinds in
            // view, the pair can wait for the rack to suit it. Not where the sheep comes: it
            // leaves its wool on free tiles, and wool on a pair holds both.
            const bool sheep = IsSheepLevel(level_);
            std::vector<std::pair<int, int>> open;
            for (auto [a, c] : pairs) {
                const bool seen = b_.freeAtStart[size_t(a)] && b_.freeAtStart[size_t(c)];
                const bool hidden = !b_.freeAtStart[size_t(a)] && !b_.freeAtStart[size_t(c)];
                if (sheep ? hidden : seen) open.push_back({a, c});
            }
            auto [a, c] = rng_.pick(open.empty() ? pairs : open);
            take(a);
            take(c);
            r.glue.push_back({a, c, k});
        }
        auto pickTiles = [&](int count, const std::function<bool(int)>& ok,
                             std::vector<int>& into) {
            for (int k = 0; k < count; ++k) {
                std::vector<int> cand;
                for (int t = 1; t <= b_.n; ++t) {
                    if (!used_[size_t(t)] && ok(t)) cand.push_back(t);
                }
                if (cand.empty()) return false;
                const int t = rng_.pick(cand);
                take(t);
                into.push_back(t);
            }
            return true;
        };
        const auto any = [](int) { return true; };
        r.grass = mustGrass;
        r.chain = mustChain;
        if (!pickTiles(s.keys, any, r.keys)) return false;
        if (!pickTiles(s.ice, any, r.ice)) return false;
        if (!pickTiles(s.gift, any, r.gift)) return false;
        // Grass and chains open only through tiles that can leave beside them; those tiles
        // carry neither.
        auto keeps = [&] {
            std::vector<char> k(size_t(b_.n + 1), 0);
            for (int t : r.grass) k[size_t(t)] = 1;
            for (int t : r.chain) k[size_t(t)] = 1;
            return k;
        };
        auto opens = [&](int t, bool sideOnly, int need) {
            return Hitters(b_, t, sideOnly, keeps()) >= need;
        };
        if (!pickTiles(
                s.grass - int(r.grass.size()), [&](int t) { return opens(t, false, 2); },
                r.grass)) {
            return false;
        }
        if (!pickTiles(
                s.chain - int(r.chain.size()), [&](int t) { return opens(t, true, 1); }, r.chain)) {
            return false;
        }
        // A tile picked later may have been counted to open an earlier one.
        for (int t : r.grass) {
            if (t != (mustGrass.empty() ? 0 : mustGrass[0]) && !opens(t, false, 2)) return false;
        }
        for (int t : r.chain) {
            if (t != (mustChain.empty() ? 0 : mustChain[0]) && !opens(t, true, 1)) return false;
        }
        std::vector<int> bombs;
        if (!pickTiles(
                s.bombs, [&](int t) { return Reachable(b_, t); }, bombs))
            return false;
        for (int t : bombs) r.bombs.push_back({t, rng_.range(3, 5)});
        std::vector<int> fog;
        // Fog spreads only from a free tile: it starts under other tiles, low in the pile.
        const auto buried = [&](int t) {
            return !b_.freeAtStart[size_t(t)] && b_.layer[size_t(t)] <= 2;
        };
        if (!pickTiles(s.fog, buried, fog)) return false;
        for (size_t k = 0; k < fog.size(); ++k) {
            const bool light =
                k + 1 == fog.size() && (level_ == 90 || level_ == 91 || level_ == 93);
            r.fog.push_back({fog[k], light ? FogMode::Light : FogMode::Thick});
        }
        std::vector<int> curtains = mustCurtain;
        if (!pickTiles(s.curtains - int(curtains.size()), any, curtains)) return false;
        const bool closedFirst = (level_ >= 101 && level_ <= 110) || level_ == 114 ||
                                 level_ == 118 || level_ == 121 || level_ == 122;
        for (size_t k = 0; k < curtains.size(); ++k) {
            const bool two = closedFirst && (k == 1 || (curtains.size() == 1) || rng_.chance(30));
            r.curtains.push_back({curtains[k], two ? 2 : 1});
        }
        rng_.shuffle(r.curtains);
        if (!pickTiles(s.mystery, any, r.mystery)) return false;
        out = r;
        return true;
    }

  private:
    void take(int t) { used_[size_t(t)] = 1; }

    int level_;
    const Board& b_;
    Rng& rng_;
    std::vector<char> used_;
};

Record WithoutKeys(Record r) {
    r.keys.clear();
    return r;
}

bool NoKeysTwin(int level) {
    return (level >= 201 && level <= 209) || level == 229 || level == 234 || level == 236 ||
           level == 239 || level == 283 || level == 284;
}

}  // namespace

// ---------------------------------------------------------------------------------------
namespace {

// Each candidate layout and record comes from a seed of its own, so a candidate can be chosen
// (and made again) apart from every other.
uint64_t CandidateSeed(uint64_t seed, int what, int attempt) {
    Rng r(seed ^ (uint64_t(what) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(attempt) << 32));
    r.next();
    return r.next();
}

constexpr int kLayoutAttempts = 4000;
constexpr int kRecordAttempts = 1000;

bool MakeLayout(const Plan& plan, uint64_t seed, int attempt, Built& out) {
    Rng rng(CandidateSeed(seed, plan.owner, attempt));
    LayoutBuilder builder(plan, rng);
    return builder.build(out) && LayoutOk(plan, out);
}

// The record of a level that the designer makes (not given, not a twin's copy).
bool MakeRecord(int level, const Board& board, const std::vector<TileMakerStack>& stacks,
                uint64_t seed, int attempt, Record& out) {
    Rng rng(CandidateSeed(seed, 1000 + level, attempt));
    RecordBuilder builder(level, board, rng);
    return builder.build(SummaryOf(level), stacks, out);
}

// The level whose record `level` repeats (the record made or given for that level, without
// its keys on a no-keys twin); 0 when it has a record of its own or none.
int RecordSource(int level) {
    const Summary s = SummaryOf(level);
    if (s == Summary{} || FixedRecordOf(level)) return 0;
    if (level >= 201) return SummaryOf(level - 150) != Summary{} ? level - 150 : 0;
    if (level >= 151 && level <= 200) {
        const int earlier = level >= 186 ? level - 150 : level - 110;
        if (SummaryOf(earlier) == s) return earlier;
    }
    return 0;
}

// The record a level copies from an earlier level, if any.
int CopiedFrom(int level, const std::map<int, Record>& records) {
    const int from = RecordSource(level);
    return from != 0 && records.count(from) ? from : 0;
}

// The levels that repeat the record of `level`.
std::vector<int> TwinsOf(int level) {
    std::vector<int> out;
    for (int t = 151; t <= kLevelsWithData; ++t) {
        if (RecordSource(t) == level) out.push_back(t);
    }
    return out;
}

// How well each level must play for the fair player in the designer's trials: above the
// curve's band, with room for the report's other deals.
double TrialTarget(int level) {
    return level <= 20 ? 0.97 : level <= 100 ? 0.78 : 0.55;
}
// Trial deals per candidate: more for the first levels, so that the best of many candidates is
// not merely the luckiest on a few deals.
int TrialDeals(int level) {
    if (level <= 20) return 48;
    // Creatures make a deal's luck count for more.
    return LevelRedBugCount(level) > 0 || IsSheepLevel(level) ? 32 : 16;
}
// Valid candidates tried before the best is kept; more for the first levels, which must be won
// nearly always.
int LayoutCandidates(int owner) {
    return owner <= 20 ? 200 : 40;
}
int RecordCandidates(int level) {
    return level <= 20 ? 200 : 60;
}

std::vector<int> LevelsOn(int owner) {
    std::vector<int> out;
    for (int level = 1; level <= kLevelsWithData; ++level) {
        if (LevelLayoutOwner(level) == owner) out.push_back(level);
    }
    return out;
}

// The given record of a level, or of the level its record repeats.
const Record* GivenRecordFor(int level, Record& scratch) {
    if (const Record* r = FixedRecordOf(level)) return r;
    if (const Record* r = FixedRecordOf(RecordSource(level))) {
        scratch = NoKeysTwin(level) ? WithoutKeys(*r) : *r;
        return &scratch;
    }
    return nullptr;
}

// How far a level plays above its target in the trials. Creatures move by the deal's own
// stream and can shut a tile for good: on their levels the search must also win every deal.
// `frozen` counts the trial deals on which the fair player met a frozen board.
constexpr int64_t kCreatureBudget = 50000;
double Margin(const TrialLevel& t, double room, int& frozen) {
    const bool creatures = LevelRedBugCount(t.level) > 0 || IsSheepLevel(t.level);
    const TrialScore sc = Score(t, TrialDeals(t.level), creatures ? kCreatureBudget : 0);
    frozen = sc.frozen;
    double margin = double(sc.fairWon) / sc.deals - TrialTarget(t.level) - room;
    if (creatures && sc.solved < sc.deals) {
        margin = std::min(margin, double(sc.solved - sc.deals) / sc.deals);
    }
    return margin;
}

// A frozen board (tiles left, and grass, chains, curtains, mystery boxes, ice or gifts keep
// every free one from a tap) leaves the player nothing to do. A candidate is kept only if the
// fair player meets one in under 2 % of a level's deals: the trial deals, topped up to
// kFreezeDeals so that a rare freeze shows as well as a common one.
constexpr int kFreezeDeals = 100;
bool FreezesTooOften(int frozen) {
    return frozen * 50 >= kFreezeDeals;  // 2 % of the deals, or more
}
// Plays the level's deals after the first `played` (of which `frozen` froze) up to
// kFreezeDeals, or until it has frozen too often.
bool RarelyFrozen(const TrialLevel& t, int played, int frozen) {
    for (int k = played + 1; k <= kFreezeDeals && !FreezesTooOften(frozen); ++k) {
        frozen += autoplay::PlayFair(TrialBoard(t, TrialSeed(t.level, k))).frozen ? 1 : 0;
    }
    return !FreezesTooOften(frozen);
}

// How a candidate plays: its worst margin over the levels it serves, and whether none of
// them freezes often. A candidate that rarely freezes is better than one that does, then the
// higher margin is.
struct Fit {
    double margin = -1e9;
    bool rarelyFrozen = false;
    bool kept() const { return rarelyFrozen && margin >= 0; }
};
bool Better(const Fit& a, const Fit& b) {
    if (a.rarelyFrozen != b.rarelyFrozen) return a.rarelyFrozen;
    return a.margin > b.margin;
}

// The trial level of `level` on a candidate layout: its given record, or only its stacks where
// the designer makes the record (`bare`).
TrialLevel LayoutTrial(int level, const Built& built, const std::vector<LayoutEntry>& entries,
                       Record& scratch, Record& bare) {
    const Record* given = GivenRecordFor(level, scratch);
    if (!given && !SummaryOf(level).stacks.empty()) bare.stacks = built.stacks;
    return {level, LevelTableTileCount(level), &entries, given ? given : &bare};
}

// A layout's fit over the levels on it, each played with its given record, or with only its
// stacks where the designer makes the record. The freeze deals are played only when the
// candidate could beat `best`.
Fit LayoutFit(const Built& built, const std::vector<int>& levels, const Fit& best) {
    const std::vector<LayoutEntry> entries = EntriesOf(built);
    Fit fit;
    fit.margin = 1e9;
    std::vector<int> frozen(levels.size(), 0);
    for (size_t i = 0; i < levels.size(); ++i) {
        Record scratch, bare;
        const TrialLevel t = LayoutTrial(levels[i], built, entries, scratch, bare);
        // Where the designer adds specials later the bare layout must leave room for them.
        fit.margin = std::min(fit.margin, Margin(t, t.record == &bare ? 0.08 : 0.0, frozen[i]));
    }
    if (best.rarelyFrozen && fit.margin <= best.margin) return fit;
    fit.rarelyFrozen = true;
    for (size_t i = 0; i < levels.size() && fit.rarelyFrozen; ++i) {
        Record scratch, bare;
        fit.rarelyFrozen = RarelyFrozen(LayoutTrial(levels[i], built, entries, scratch, bare),
                                        TrialDeals(levels[i]), frozen[i]);
    }
    return fit;
}

// A record's fit: its margin on its own level, and no freeze there or on the levels that
// repeat it.
Fit RecordFit(int level, const DesignedLayout& layout, const Record& r, const Fit& best) {
    Fit fit;
    int frozen = 0;
    const TrialLevel own{level, LevelTableTileCount(level), &layout.entries, &r};
    fit.margin = Margin(own, 0.0, frozen);
    if (best.rarelyFrozen && fit.margin <= best.margin) return fit;
    fit.rarelyFrozen = RarelyFrozen(own, TrialDeals(level), frozen);
    for (int twin : TwinsOf(level)) {
        if (!fit.rarelyFrozen) break;
        const Record copy = NoKeysTwin(twin) ? WithoutKeys(r) : r;
        fit.rarelyFrozen =
            RarelyFrozen({twin, LevelTableTileCount(twin), &layout.entries, &copy}, 0, 0);
    }
    return fit;
}

template <class F>
void ForEachParallel(size_t count, int jobs, F f) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (int j = 0; j < std::max(1, jobs); ++j) {
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < count;) f(i);
        });
    }
    for (std::thread& t : pool) t.join();
}

// Candidates tried at most while every one so far freezes.
constexpr int kFrozenCandidates = 300;

// No candidate kept the level from freezing: the tune says so (the data is still written).
void FrozenNote(const char* what, int n) {
    std::fprintf(stderr, "leveldesign: every %s candidate freezes too often for level %d\n", what,
                 n);
}

[[noreturn]] void Fail(const char* what, int n) {
    std::fprintf(stderr, "leveldesign: %s %d\n", what, n);
    std::exit(1);
}

}  // namespace

Design BuildDesign(uint64_t seed, Tuning& tuning, bool tune, int jobs) {
    Rng rng(seed);
    Design d;
    std::map<int, DesignedLayout> layouts;
    for (const FixedLayout& f : FixedLayouts()) {
        layouts[f.level] = {f.level, f.entries, {}};
    }
    const std::vector<Plan> plans = MakePlans(rng);
    std::vector<DesignedLayout> made(plans.size());
    std::vector<int> chosen(plans.size(), -1);
    auto layoutFor = [&](size_t i) {
        const Plan& plan = plans[i];
        Built built;
        int attempt = -1;
        if (!tune) {
            auto it = tuning.layouts.find(plan.owner);
            if (it != tuning.layouts.end()) {
                attempt = it->second;
                if (!MakeLayout(plan, seed, attempt, built)) {
                    Fail("the tuned layout is no longer valid (run leveldesign --tune) for level",
                         plan.owner);
                }
            } else {
                for (int a = 0; a < kLayoutAttempts && attempt < 0; ++a) {
                    if (MakeLayout(plan, seed, a, built)) attempt = a;
                }
            }
        } else {
            const std::vector<int> levels = LevelsOn(plan.owner);
            Fit best;
            int tried = 0;
            // A layout whose levels freeze on every candidate so far looks further.
            for (int a = 0;
                 a < kLayoutAttempts && (tried < LayoutCandidates(plan.owner) ||
                                         (!best.rarelyFrozen && tried < kFrozenCandidates));
                 ++a) {
                Built candidate;
                if (!MakeLayout(plan, seed, a, candidate)) continue;
                ++tried;
                const Fit fit = LayoutFit(candidate, levels, best);
                if (attempt < 0 || Better(fit, best)) {
                    best = fit;
                    attempt = a;
                    built = candidate;
                }
                if (best.kept()) break;
            }
            if (!best.rarelyFrozen) FrozenNote("layout", plan.owner);
        }
        if (attempt < 0) Fail("no layout found for level", plan.owner);
        chosen[i] = attempt;
        made[i] = {plan.owner, EntriesOf(built), built.stacks};
    };
    ForEachParallel(plans.size(), tune ? jobs : 1, layoutFor);
    for (size_t i = 0; i < plans.size(); ++i) {
        layouts[plans[i].owner] = made[i];
        if (tune) tuning.layouts[plans[i].owner] = chosen[i];
    }
    for (auto& [owner, layout] : layouts) d.layouts.push_back(layout);

    // Records: the given ones, then those the designer makes (each on its own), then the twins
    // that repeat them.
    std::vector<int> designed;
    for (int level = 13; level <= kLevelsWithData; ++level) {
        const Summary s = SummaryOf(level);
        if (s == Summary{}) continue;
        if (const Record* fixed = FixedRecordOf(level)) {
            d.records[level] = *fixed;
            continue;
        }
        if (CopiedFrom(level, d.records) != 0) continue;
        // A level that repeats a record made in this pass is filled in below.
        if (level >= 201 && SummaryOf(level - 150) != Summary{}) continue;
        if (level >= 151 && level <= 200) {
            const int earlier = level >= 186 ? level - 150 : level - 110;
            if (SummaryOf(earlier) == s) continue;
        }
        designed.push_back(level);
    }
    std::vector<Record> recordOf(designed.size());
    std::vector<int> recordAttempt(designed.size(), -1);
    auto recordFor = [&](size_t i) {
        const int level = designed[i];
        const Summary s = SummaryOf(level);
        const DesignedLayout& layout = layouts.at(LevelLayoutOwner(level));
        std::vector<TileMakerStack> stacks =
            s.stacks.empty() ? std::vector<TileMakerStack>{} : layout.stacks;
        const Board board = StartBoard(LevelTableTileCount(level), layout.entries, stacks);
        int attempt = -1;
        Record r;
        if (!tune) {
            auto it = tuning.records.find(level);
            if (it != tuning.records.end()) {
                attempt = it->second;
                if (!MakeRecord(level, board, stacks, seed, attempt, r)) {
                    Fail("the tuned record is no longer valid (run leveldesign --tune) for level",
                         level);
                }
            } else {
                for (int a = 0; a < kRecordAttempts && attempt < 0; ++a) {
                    if (MakeRecord(level, board, stacks, seed, a, r)) attempt = a;
                }
            }
        } else {
            Fit best;
            int tried = 0;
            // A level still far off its target after the usual candidates, or freezing on
            // every one, looks further.
            for (int a = 0; a < kRecordAttempts && (tried < RecordCandidates(level) ||
                                                    ((best.margin < -0.25 || !best.rarelyFrozen) &&
                                                     tried < kFrozenCandidates));
                 ++a) {
                Record candidate;
                if (!MakeRecord(level, board, stacks, seed, a, candidate)) continue;
                ++tried;
                const Fit fit = RecordFit(level, layout, candidate, best);
                if (attempt < 0 || Better(fit, best)) {
                    best = fit;
                    attempt = a;
                    r = candidate;
                }
                if (best.kept()) break;
            }
            if (!best.rarelyFrozen) FrozenNote("record", level);
        }
        if (attempt < 0) Fail("no record found for level", level);
        recordOf[i] = r;
        recordAttempt[i] = attempt;
    };
    ForEachParallel(designed.size(), tune ? jobs : 1, recordFor);
    for (size_t i = 0; i < designed.size(); ++i) {
        d.records[designed[i]] = recordOf[i];
        if (tune) tuning.records[designed[i]] = recordAttempt[i];
    }
    for (int level = 13; level <= kLevelsWithData; ++level) {
        if (SummaryOf(level) == Summary{} || d.records.count(level)) continue;
        const int from = CopiedFrom(level, d.records);
        if (from == 0) Fail("no record to repeat for level", level);
        d.records[level] = NoKeysTwin(level) ? WithoutKeys(d.records[from]) : d.records[from];
    }
    // Check the whole set against its summaries.
    for (int level = 13; level <= kLevelsWithData; ++level) {
        auto it = d.records.find(level);
        const Summary got = it == d.records.end() ? Summary{} : Summarise(it->second);
        if (!(got == SummaryOf(level))) Fail("the record does not match its summary: level", level);
    }
    return d;
}

Figures Measure(const Design& d) {
    Figures f;
    for (const DesignedLayout& l : d.layouts) {
        const std::vector<LayoutEntry>& e = l.entries;
        std::vector<int> layer(e.size(), 1);
        int top = 1, exact = 0;
        for (size_t i = 0; i < e.size(); ++i) {
            int below = -1;
            for (size_t j = 0; j < e.size(); ++j) {
                if (e[j].tile >= e[i].tile || !CellsOverlap(e[i].x, e[i].y, e[j].x, e[j].y)) {
                    continue;
                }
                if (below < 0 || e[j].tile > e[size_t(below)].tile) below = int(j);
            }
            for (size_t j = 0; j < i; ++j) {
                if (CellsOverlap(e[i].x, e[i].y, e[j].x, e[j].y)) {
                    layer[i] = std::max(layer[i], layer[j] + 1);
                }
            }
            top = std::max(top, layer[i]);
            if (below < 0) {
                ++f.uncovered;
                continue;
            }
            const int dx = std::abs(e[i].x - e[size_t(below)].x);
            const int dy = std::abs(e[i].y - e[size_t(below)].y);
            if (dx == kHalfW && dy == kHalfH) {
                ++f.diagonal;
            } else if (dx == kHalfW && dy == 0) {
                ++f.sideways;
            } else if (dx == 0 && dy == kHalfH) {
                ++f.upright;
            } else if (dx == 0 && dy == 0) {
                ++exact;
            } else {
                ++f.other;
            }
        }
        f.layers[top]++;
        f.exact += exact;
        f.exactLayouts += exact > 0;
    }
    return f;
}

// ---------------------------------------------------------------------------------------
namespace {

std::string Header(uint64_t seed) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "// Generated by tools/leveldesign (seed %llu); do not edit, run the designer.\n",
                  static_cast<unsigned long long>(seed));
    return buf;
}

template <class T, class F>
void EmitArray(std::ostringstream& o, const char* decl, const std::vector<T>& items, F fmt,
               int perLine, const char* empty) {
    o << decl << " = {";
    if (items.empty()) {
        o << empty << "};\n";
        return;
    }
    o << "\n";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % size_t(perLine) == 0) o << "   ";
        o << " " << fmt(items[i]) << ",";
        if (i % size_t(perLine) == size_t(perLine) - 1 || i + 1 == items.size()) o << "\n";
    }
    o << "};\n";
}

}  // namespace

std::string LayoutSource(const Design& d, uint64_t seed) {
    std::ostringstream o;
    o << Header(seed);
    o << "#include \"game/levels/LevelTables.h\"\n\n";
    o << "// clang-format off\n";
    std::vector<LayoutEntry> all;
    std::vector<GenLayoutRef> refs;
    for (const DesignedLayout& l : d.layouts) {
        refs.push_back({int16_t(l.owner), int32_t(all.size()), int32_t(l.entries.size())});
        all.insert(all.end(), l.entries.begin(), l.entries.end());
    }
    EmitArray(
        o, "const LayoutEntry GenLayoutEntries[]", all,
        [](const LayoutEntry& e) {
            return "{" + std::to_string(e.tile) + "," + std::to_string(e.x) + "," +
                   std::to_string(e.y) + "}";
        },
        8, "{0, 0, 0}");
    o << "const int GenLayoutEntryCount = " << all.size() << ";\n\n";
    EmitArray(
        o, "const GenLayoutRef GenLayouts[]", refs,
        [](const GenLayoutRef& r) {
            return "{" + std::to_string(r.owner) + "," + std::to_string(r.first) + "," +
                   std::to_string(r.count) + "}";
        },
        6, "{0, 0, 0}");
    o << "const int GenLayoutCount = " << refs.size() << ";\n";
    o << "// clang-format on\n";
    return o.str();
}

std::string SpecialsSource(const Design& d, uint64_t seed) {
    std::vector<GluePair> glue;
    std::vector<int> tiles;
    std::vector<BombTile> bombs;
    std::vector<FogTile> fog;
    std::vector<CurtainTile> curtains;
    std::vector<TileMakerStack> stacks;
    std::vector<GenSpecialsRef> refs(size_t(kLevelsWithData + 1), GenSpecialsRef{});
    auto addTiles = [&](const std::vector<int>& v, uint16_t& at, uint16_t& count) {
        at = uint16_t(v.empty() ? 0 : tiles.size());
        count = uint16_t(v.size());
        tiles.insert(tiles.end(), v.begin(), v.end());
    };
    for (auto& [level, r] : d.records) {
        GenSpecialsRef& ref = refs[size_t(level)];
        ref.glue = uint16_t(r.glue.empty() ? 0 : glue.size());
        ref.glueCount = uint16_t(r.glue.size());
        glue.insert(glue.end(), r.glue.begin(), r.glue.end());
        addTiles(r.ice, ref.ice, ref.iceCount);
        addTiles(r.gift, ref.gift, ref.giftCount);
        addTiles(r.grass, ref.grass, ref.grassCount);
        addTiles(r.chain, ref.chain, ref.chainCount);
        addTiles(r.keys, ref.keys, ref.keysCount);
        ref.bombs = uint16_t(r.bombs.empty() ? 0 : bombs.size());
        ref.bombsCount = uint16_t(r.bombs.size());
        bombs.insert(bombs.end(), r.bombs.begin(), r.bombs.end());
        ref.fog = uint16_t(r.fog.empty() ? 0 : fog.size());
        ref.fogCount = uint16_t(r.fog.size());
        fog.insert(fog.end(), r.fog.begin(), r.fog.end());
        ref.curtains = uint16_t(r.curtains.empty() ? 0 : curtains.size());
        ref.curtainsCount = uint16_t(r.curtains.size());
        curtains.insert(curtains.end(), r.curtains.begin(), r.curtains.end());
        addTiles(r.mystery, ref.mystery, ref.mysteryCount);
        ref.stacks = uint16_t(r.stacks.empty() ? 0 : stacks.size());
        ref.stacksCount = uint16_t(r.stacks.size());
        stacks.insert(stacks.end(), r.stacks.begin(), r.stacks.end());
        ref.wildCard = r.wildCard;
    }
    std::ostringstream o;
    o << Header(seed);
    o << "#include \"game/levels/LevelTables.h\"\n\n";
    o << "// clang-format off\n";
    auto i = [](int v) { return std::to_string(v); };
    EmitArray(
        o, "const GluePair GenGlue[]", glue,
        [&](const GluePair& g) { return "{" + i(g.a) + "," + i(g.b) + "," + i(g.pair) + "}"; }, 8,
        "{}");
    EmitArray(
        o, "const int GenTiles[]", tiles, [&](int t) { return i(t); }, 20, "0");
    EmitArray(
        o, "const BombTile GenBombs[]", bombs,
        [&](const BombTile& b) { return "{" + i(b.tile) + "," + i(b.moves) + "}"; }, 10, "{}");
    EmitArray(
        o, "const FogTile GenFog[]", fog,
        [&](const FogTile& f) {
            return "{" + i(f.tile) + "," +
                   (f.mode == FogMode::Light ? "FogMode::Light" : "FogMode::Thick") + "}";
        },
        6, "{}");
    EmitArray(
        o, "const CurtainTile GenCurtains[]", curtains,
        [&](const CurtainTile& c) { return "{" + i(c.tile) + "," + i(c.state) + "}"; }, 10, "{}");
    EmitArray(
        o, "const TileMakerStack GenStacks[]", stacks,
        [&](const TileMakerStack& s) {
            return "{" + i(s.anchor) + "," + i(s.count) + "," + i(s.badgeTag) + "}";
        },
        8, "{}");
    o << "// Per level: glue, ice, gift, grass, chain, keys, bombs, fog, curtains, mystery, "
         "stacks (first, count), wild card.\n";
    o << "const GenSpecialsRef GenSpecials[kLevelsWithData + 1] = {\n";
    for (int level = 0; level <= kLevelsWithData; ++level) {
        const GenSpecialsRef& r = refs[size_t(level)];
        o << "    {" << r.glue << "," << r.glueCount << ", " << r.ice << "," << r.iceCount << ", "
          << r.gift << "," << r.giftCount << ", " << r.grass << "," << r.grassCount << ", "
          << r.chain << "," << r.chainCount << ", " << r.keys << "," << r.keysCount << ", "
          << r.bombs << "," << r.bombsCount << ", " << r.fog << "," << r.fogCount << ", "
          << r.curtains << "," << r.curtainsCount << ", " << r.mystery << "," << r.mysteryCount
          << ", " << r.stacks << "," << r.stacksCount << ", " << (r.wildCard ? "true" : "false")
          << "},  // " << level << "\n";
    }
    o << "};\n";
    o << "// clang-format on\n";
    return o.str();
}

}  // namespace design
