// Design input of the level designer: the summary of every level's specials, the layouts and
// special-tile records that are fixed in full, and the tile numbers that introductions and
// tutorials point at.
#pragma once

#include <string>
#include <vector>

#include "game/levels/LevelData.h"

namespace design {

// Summary of a level's specials: g glue pairs, i ice, p gifts, r grass, c chains, k keys,
// b bombs, f fog, u curtains, m mystery boxes, s stacks (sizes joined by +), w wild card.
const char* SpecialSummary(int level);

struct FixedLayout {
    int level;
    std::vector<LayoutEntry> entries;
};
// The layouts given in full (levels 1, 2, 3 and 12).
const std::vector<FixedLayout>& FixedLayouts();

// A special-tile record in plain vectors.
struct Record {
    std::vector<GluePair> glue;
    std::vector<int> ice, gift, grass, chain, keys;
    std::vector<BombTile> bombs;
    std::vector<FogTile> fog;
    std::vector<CurtainTile> curtains;
    std::vector<int> mystery;
    std::vector<TileMakerStack> stacks;
    bool wildCard = false;
};

struct FixedRecord {
    int level;
    Record record;
};
// The records given in full.
const std::vector<FixedRecord>& FixedRecords();

}  // namespace design
