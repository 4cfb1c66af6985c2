// The level designer: builds the layouts and special-tile records of all 300 levels from a
// fixed seed, following the layout rules (grid and lattice, layers, field, fans, numbering,
// symmetry, shared layouts, tile-maker stacks) and the special-tile rules.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/leveldesign/Given.h"
#include "tools/leveldesign/Tuning.h"

namespace design {

// Counts of a level's specials as its summary gives them.
struct Summary {
    int glue = 0, ice = 0, gift = 0, grass = 0, chain = 0, keys = 0, bombs = 0, fog = 0,
        curtains = 0, mystery = 0;
    std::vector<int> stacks;
    bool wildCard = false;
    bool operator==(const Summary&) const = default;
};
Summary ParseSummary(const std::string& text);
Summary Summarise(const Record& r);

struct DesignedLayout {
    int owner = 0;
    std::vector<LayoutEntry> entries;
    std::vector<TileMakerStack> stacks;  // the stacks every level on this layout uses
};

struct Design {
    std::vector<DesignedLayout> layouts;  // sorted by owner
    std::map<int, Record> records;        // levels 13..300 with a non-empty record
};

// Designs the levels. With `tune`, each layout and record is chosen among its candidates by
// trial games (on `jobs` threads) and the choices are written into `tuning`; without, the
// choices are read from it (a layout or record it does not name takes its first valid
// candidate).
Design BuildDesign(uint64_t seed, Tuning& tuning, bool tune = false, int jobs = 1);

// How the distinct layouts pile up: layouts by their number of layers, tiles on no lower
// tile, and how the others stand on the tile directly below them (the highest-numbered lower
// tile whose cell they overlap).
struct Figures {
    std::map<int, int> layers;
    int uncovered = 0, diagonal = 0, sideways = 0, upright = 0, exact = 0, exactLayouts = 0,
        other = 0;
};
Figures Measure(const Design& d);

// The two generated sources, as text.
std::string LayoutSource(const Design& d, uint64_t seed);
std::string SpecialsSource(const Design& d, uint64_t seed);

}  // namespace design
