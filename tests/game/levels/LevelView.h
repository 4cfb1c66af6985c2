// A level as the board starts it, built through the level data's public interface only, and the
// rules the tests judge it by (tile box and probe sizes come from the asset manifest).
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/LevelData.h"

namespace levels_test {

struct PictureSize {
    int width = 0, height = 0;
};

// Sizes of the pictures named in assets/manifest.tsv.
inline const std::map<std::string, PictureSize>& ManifestPictures() {
    static const std::map<std::string, PictureSize> sizes = [] {
        std::map<std::string, PictureSize> out;
        std::ifstream in(std::string(TILECOVE_SOURCE_DIR) + "/assets/manifest.tsv");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream row(line);
            std::string kind, name, w, h;
            std::getline(row, kind, '\t');
            std::getline(row, name, '\t');
            std::getline(row, w, '\t');
            std::getline(row, h, '\t');
            if (kind == "picture" && !out.count(name)) {
                out[name] = {std::atoi(w.c_str()), std::atoi(h.c_str())};
            }
        }
        return out;
    }();
    return sizes;
}

struct Geometry {
    float tileHalfW, tileHalfH;                                // the tile box, at scale 1
    float probeAHalfW, probeAHalfH, probeBHalfW, probeBHalfH;  // the probes, at scale 0.8
};

inline Geometry BoardGeometry() {
    const auto& p = ManifestPictures();
    auto half = [&](const char* name, float scale, bool width) {
        auto it = p.find(name);
        if (it == p.end()) return 0.f;
        return (width ? it->second.width : it->second.height) * scale / 2.f;
    };
    return {half("CPA_Tile_Box_4.png", 1.f, true),   half("CPA_Tile_Box_4.png", 1.f, false),
            half("PA_GrassDummy_1.png", 0.8f, true), half("PA_GrassDummy_1.png", 0.8f, false),
            half("PA_GrassDummy_2.png", 0.8f, true), half("PA_GrassDummy_2.png", 0.8f, false)};
}

// The free-tile rule: the upper tile's box, grown by one unit with rounded corners, holds the
// lower tile's centre.
inline bool Blocks(const Geometry& g, eng::Vec2 upper, eng::Vec2 lower) {
    const float dx = std::abs(lower.x - upper.x), dy = std::abs(lower.y - upper.y);
    const float w = g.tileHalfW, h = g.tileHalfH;
    if (dx > w + 1 || dy > h + 1) return false;
    if (dx <= w || dy <= h) return true;
    return (dx - w) * (dx - w) + (dy - h) * (dy - h) <= 1;
}

// Boxes meeting, edges included.
inline bool BoxesMeet(eng::Vec2 a, float ahw, float ahh, eng::Vec2 b, float bhw, float bhh) {
    return std::abs(a.x - b.x) <= ahw + bhw && std::abs(a.y - b.y) <= ahh + bhh;
}

struct LevelView {
    int level = 0;
    int tiles = 0;
    std::vector<eng::Vec2> home;   // TilePOS after loading, by tile number
    std::vector<eng::Vec2> start;  // after the stacks are laid and their top tiles released
    std::vector<char> stacked, waiting, free;
    const LevelSpecials* specials = nullptr;

    bool neighbour(const Geometry& g, int z, int u, bool probeA) const {
        const eng::Vec2 p = start[size_t(z)], q = start[size_t(u)];
        if (p == q) return false;
        return probeA ? BoxesMeet(p, g.probeAHalfW, g.probeAHalfH, q, g.tileHalfW, g.tileHalfH)
                      : BoxesMeet(p, g.probeBHalfW, g.probeBHalfH, q, g.tileHalfW, g.tileHalfH);
    }
    int freeCount() const {
        int n = 0;
        for (int t = 1; t <= tiles; ++t) n += free[size_t(t)] && !waiting[size_t(t)];
        return n;
    }
};

inline LevelView ViewLevel(int level) {
    const Geometry g = BoardGeometry();
    LevelView v;
    v.level = level;
    v.tiles = LevelTileCount(level);
    LoadLevelLayout(level);
    v.home.assign(TilePOS.begin(), TilePOS.end());
    v.start = v.home;
    v.specials = &GetLevelSpecials(level);
    v.stacked.assign(v.home.size(), 0);
    v.waiting.assign(v.home.size(), 0);
    for (const TileMakerStack& s : v.specials->stacks) {
        for (int t = s.anchor; t <= s.top(); ++t) {
            v.stacked[size_t(t)] = 1;
            v.waiting[size_t(t)] = t != s.top();
            v.start[size_t(t)] = v.home[size_t(s.anchor)];
        }
        v.start[size_t(s.top())].y -= 72;
    }
    v.free.assign(v.home.size(), 1);
    for (int a = v.tiles; a >= 2; --a) {
        for (int b = a - 1; b >= 1; --b) {
            if (Blocks(g, v.start[size_t(a)], v.start[size_t(b)])) v.free[size_t(b)] = 0;
        }
    }
    return v;
}

// Layers by tile number: a tile lies one layer above the highest lower-numbered tile whose
// 78 x 72 cell it overlaps.
inline std::vector<int> Layers(std::span<const LayoutEntry> entries) {
    std::vector<int> layer(entries.size(), 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (std::abs(entries[i].x - entries[j].x) < 78 &&
                std::abs(entries[i].y - entries[j].y) < 72) {
                layer[i] = std::max(layer[i], layer[j] + 1);
            }
        }
    }
    return layer;
}

inline std::vector<int> DistinctOwners() {
    std::set<int> owners;
    for (int l = 1; l <= kLevelsWithData; ++l) owners.insert(GetLevelLayout(l).owner);
    return {owners.begin(), owners.end()};
}

}  // namespace levels_test
