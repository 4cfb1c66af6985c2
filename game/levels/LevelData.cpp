// Lookups of the level data and the loading of a layout into TilePOS.
#include "game/levels/LevelData.h"

#include <array>
#include <vector>

#include "engine/services/Log.h"
#include "engine/services/Platform.h"
#include "game/levels/LevelTables.h"

// Indexed by tile number. Layout loading skips index 0, and tiles without a layout entry stay at
// (0, 0).
std::array<eng::Vec2, kTilePosSize> TilePOS{};

namespace {

// A view into a generated pool, not a copy. With a count of 0 the offset is ignored.
template <class T>
std::span<const T> Slice(const T* pool, uint16_t first, uint16_t count) {
    if (count == 0) return {};
    return {pool + first, count};
}

// Row 0 is left at its defaults on purpose of use: GetLevelSpecials returns it for levels above
// the catalogue.
std::array<LevelSpecials, kLevelsWithData + 1> BuildSpecials() {
    std::array<LevelSpecials, kLevelsWithData + 1> out{};
    for (int level = 1; level <= kLevelsWithData; ++level) {
        const GenSpecialsRef& r = GenSpecials[level];
        LevelSpecials& s = out[level];
        s.glue = Slice(GenGlue, r.glue, r.glueCount);
        s.ice = Slice(GenTiles, r.ice, r.iceCount);
        s.gift = Slice(GenTiles, r.gift, r.giftCount);
        s.grass = Slice(GenTiles, r.grass, r.grassCount);
        s.chain = Slice(GenTiles, r.chain, r.chainCount);
        s.keys = Slice(GenTiles, r.keys, r.keysCount);
        s.bombs = Slice(GenBombs, r.bombs, r.bombsCount);
        s.fog = Slice(GenFog, r.fog, r.fogCount);
        s.curtains = Slice(GenCurtains, r.curtains, r.curtainsCount);
        s.mystery = Slice(GenTiles, r.mystery, r.mysteryCount);
        s.stacks = Slice(GenStacks, r.stacks, r.stacksCount);
        s.wildCard = r.wildCard;
    }
    return out;
}

// Binary search with inclusive bounds, so an empty table (hi = -1) skips the loop and gives null.
// It depends on the ascending owner order; an unsorted row could be missed.
const GenLayoutRef* FindLayout(int owner) {
    // The generated layouts are sorted by owner level.
    int lo = 0, hi = GenLayoutCount - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (GenLayouts[mid].owner == owner) return &GenLayouts[mid];
        if (GenLayouts[mid].owner < owner) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return nullptr;
}

// Resolves sharing first, then looks the owner up. Level 186, for example, gets the entries stored
// for level 36, with 36 as the owner. An unknown owner gives an empty layout.
LevelLayout DesignedLayout(int level) {
    const int owner = LevelLayoutOwner(level);
    if (owner == 0) return {};
    const GenLayoutRef* ref = FindLayout(owner);
    if (ref == nullptr) return {};
    return {std::span<const LayoutEntry>(GenLayoutEntries + ref->first, size_t(ref->count)), owner};
}

// The layout a level above 300 plays: the entries of its catalogue level, then one entry for
// each tile that one of that level's tile makers lays onto its anchor, on the anchor's point
// (later entries win). Without the makers those tiles would have no home but the board centre.
std::vector<LayoutEntry> ReplayEntries(int played) {
    const LevelLayout designed = DesignedLayout(played);
    std::vector<LayoutEntry> out(designed.entries.begin(), designed.entries.end());
    for (const TileMakerStack& stack : GetLevelSpecials(played).stacks) {
        const LayoutEntry* anchor = nullptr;
        // No early exit: if a tile is listed twice, the last entry becomes the anchor, which
        // matches WriteLevelLayout, where later entries overwrite earlier ones.
        for (const LayoutEntry& e : designed.entries) {
            if (e.tile == stack.anchor) anchor = &e;
        }
        if (anchor == nullptr) continue;
        // With an anchor of 40 and a top() of 43, tiles 41, 42 and 43 are appended, all on tile
        // 40's point.
        for (int t = stack.anchor + 1; t <= stack.top(); ++t) {
            out.push_back({static_cast<int16_t>(t), anchor->x, anchor->y});
        }
    }
    return out;
}

}  // namespace

int LevelNumberFor(int level) {
    return level <= 0 ? 1 : level;
}

// Levels past the catalogue cycle through the replay range: 301 maps to kReplayFirstLevel, 302 to
// the one after it, and after kReplayLevelCount levels the cycle starts again. The result is a
// catalogue number, fit for table lookups.
int LevelPlayedAs(int level) {
    level = LevelNumberFor(level);
    if (level <= kLevelsWithData) return level;
    return kReplayFirstLevel + (level - kLevelsWithData - 1) % kReplayLevelCount;
}

// True for 0 and negative numbers too, since they count as level 1.
bool LevelHasData(int level) {
    return LevelNumberFor(level) <= kLevelsWithData;
}

int LevelTileCount(int level) {
    return LevelTableTileCount(LevelPlayedAs(level));
}

LevelLayout GetLevelLayout(int level) {
    const int played = LevelPlayedAs(level);
    if (LevelHasData(level)) return DesignedLayout(played);
    // Built once, on the first request for a level above 300. The returned spans point into these
    // vectors, so the storage has to be static and must not be changed afterwards.
    static const std::array<std::vector<LayoutEntry>, kReplayLevelCount> replays = [] {
        std::array<std::vector<LayoutEntry>, kReplayLevelCount> out;
        for (int i = 0; i < kReplayLevelCount; ++i) {
            out[size_t(i)] = ReplayEntries(kReplayFirstLevel + i);
        }
        return out;
    }();
    return {replays[size_t(played - kReplayFirstLevel)], DesignedLayout(played).owner};
}

int LevelHolderFor(int level) {
    level = LevelPlayedAs(level);
    if (level <= 100) return 1;
    if (level <= 200) return 2;
    return 3;
}

// Adds to TilePOS without clearing it, so callers reset first. The range is tested against the
// level played as, but the layout is fetched with the original number: passing the mapped one
// would return the plain design and lose the entries ReplayEntries appends.
void WriteLevelLayout(int level, int first, int last) {
    const int played = LevelPlayedAs(level);
    if (played < first || played > last) return;
    for (const LayoutEntry& e : GetLevelLayout(level).entries) {
        if (e.tile > 0 && e.tile < kTilePosSize) TilePOS[size_t(e.tile)] = e.point();
    }
}

void ResetTilePOS() {
    TilePOS.fill(eng::Vec2{});
}

// Fills TilePOS directly, without creating a holder node. The range is rebuilt from the holder
// number: holder 2 gives 101 to 200.
void LoadLevelLayout(int level) {
    if (level <= 0) {
        eng::logf(eng::LogLevel::Warning, "level number %d has no data; loading level 1", level);
    }
    level = LevelNumberFor(level);
    ResetTilePOS();
    const int holder = LevelHolderFor(level);
    const int first = (holder - 1) * 100 + 1;
    WriteLevelLayout(level, first, first + 99);
}

// Does not map replayed levels: above 300 the caller gets the default row 0. Code that wants the
// catalogue level's records passes the mapped number, as ReplayEntries does.
const LevelSpecials& GetLevelSpecials(int level) {
    static const std::array<LevelSpecials, kLevelsWithData + 1> table = BuildSpecials();
    level = LevelNumberFor(level);
    if (level > kLevelsWithData) return table[0];
    return table[size_t(level)];
}

bool IsWildCardLevel(int level) {
    return GetLevelSpecials(level).wildCard;
}

void ShowNoLevelMessage() {
    eng::Platform::messageBox(kNoLevelMessage, kNoLevelMessage);
}
