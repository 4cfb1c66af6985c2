// Internal tables of the level data: the fixed per-level tables and the generated constant data
// (layouts and special-tile records) that tools/leveldesign writes. Read through LevelData.h;
// the designer and the data tests use these directly.
#pragma once

#include <cstdint>

#include "game/levels/LevelData.h"

// Level whose layout level L uses (L itself when the layout is its own); 0 outside 1..300.
int LevelLayoutOwner(int level);

// Tile count table entry for 1..300 (no fallback).
int LevelTableTileCount(int level);

// One distinct layout of the generated data: its owner level and its entries.
struct GenLayoutRef {
    int16_t owner;
    int32_t first;  // index of its first entry in GenLayoutEntries
    int32_t count;
};

// Offsets and lengths into the generated pools, one row per level 0..300 (row 0 unused).
struct GenSpecialsRef {
    uint16_t glue, glueCount;
    uint16_t ice, iceCount;
    uint16_t gift, giftCount;
    uint16_t grass, grassCount;
    uint16_t chain, chainCount;
    uint16_t keys, keysCount;
    uint16_t bombs, bombsCount;
    uint16_t fog, fogCount;
    uint16_t curtains, curtainsCount;
    uint16_t mystery, mysteryCount;
    uint16_t stacks, stacksCount;
    bool wildCard;
};

// Generated: game/levels/LevelLayoutData.cpp.
extern const LayoutEntry GenLayoutEntries[];
extern const int GenLayoutEntryCount;
extern const GenLayoutRef GenLayouts[];
extern const int GenLayoutCount;

// Generated: game/levels/LevelSpecialData.cpp.
extern const GluePair GenGlue[];
extern const int GenTiles[];
extern const BombTile GenBombs[];
extern const FogTile GenFog[];
extern const CurtainTile GenCurtains[];
extern const TileMakerStack GenStacks[];
extern const GenSpecialsRef GenSpecials[kLevelsWithData + 1];
