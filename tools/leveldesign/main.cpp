// leveldesign: designs the 300 levels from a fixed seed and writes the generated data files of
// game/levels. Running it again gives byte-identical files.
//
//   leveldesign [--out DIR] [--tuning FILE]
//       DIR defaults to game/levels of the source tree, FILE to tools/leveldesign/tuning.txt:
//       the candidate kept for each layout and record.
//   leveldesign --tune [--jobs N] [--out DIR] [--tuning FILE]
//       chooses each layout and record among its candidates by trial games of the fair player,
//       writes the choices to FILE and the data to DIR.
//   leveldesign --trial DEALS [--first K] [--tuning FILE]
//       plays the designed levels (as the tuning file chooses them) over DEALS trial deals each,
//       from deal K on (1 by default; the tune itself plays deals 1 to 100), and prints each
//       level's share, its frozen boards and the bands.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "game/levels/LevelData.h"
#include "game/levels/LevelTables.h"
#include "tools/leveldesign/Design.h"
#include "tools/leveldesign/Trial.h"

namespace {

constexpr uint64_t kSeed = 20240601;

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "leveldesign: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool ReadTuning(const std::string& path, design::Tuning& t) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "leveldesign: no tuning file %s; every first candidate is kept\n",
                     path.c_str());
        return true;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!design::ParseTuning(text.str(), t, error)) {
        std::fprintf(stderr, "leveldesign: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

int Trial(const design::Design& d, int deals, int first) {
    double won[3] = {0, 0, 0}, played[3] = {0, 0, 0};
    int below = 0, frozen = 0, frozenLevels = 0;
    for (int level = 1; level <= kLevelsWithData; ++level) {
        const int owner = LevelLayoutOwner(level);
        const std::vector<LayoutEntry>* entries = nullptr;
        for (const design::DesignedLayout& l : d.layouts) {
            if (l.owner == owner) entries = &l.entries;
        }
        auto it = d.records.find(level);
        const design::TrialLevel t{level, LevelTileCount(level), entries,
                                   it == d.records.end() ? nullptr : &it->second};
        const design::TrialScore s = design::Score(t, deals, 0, first);
        const int band = level <= 20 ? 0 : level <= 100 ? 1 : 2;
        won[band] += s.fairWon;
        played[band] += s.deals;
        below += s.fairWon * 100 < 15 * s.deals ? 1 : 0;
        frozen += s.frozen;
        frozenLevels += s.frozen > 0 ? 1 : 0;
        std::printf("%d %d/%d frozen %d\n", level, s.fairWon, s.deals, s.frozen);
    }
    std::printf("levels 1-20 %.1f %%, 21-100 %.1f %%, 101-300 %.1f %%, %d levels below 15 %%\n",
                100 * won[0] / played[0], 100 * won[1] / played[1], 100 * won[2] / played[2],
                below);
    std::printf("frozen boards: %d of %.0f deals, on %d levels\n", frozen,
                played[0] + played[1] + played[2], frozenLevels);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = std::string(TILECOVE_SOURCE_DIR) + "/game/levels";
    std::string tuningPath = std::string(TILECOVE_SOURCE_DIR) + "/tools/leveldesign/tuning.txt";
    bool tune = false;
    int jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    int trialDeals = 0, firstDeal = 1;
    bool good = true;
    for (int i = 1; i < argc && good; ++i) {
        const bool v = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && v) {
            outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--tuning") == 0 && v) {
            tuningPath = argv[++i];
        } else if (std::strcmp(argv[i], "--tune") == 0) {
            tune = true;
        } else if (std::strcmp(argv[i], "--jobs") == 0 && v) {
            jobs = std::atoi(argv[++i]);
            good = jobs >= 1 && jobs <= 64;
        } else if (std::strcmp(argv[i], "--trial") == 0 && v) {
            trialDeals = std::atoi(argv[++i]);
            good = trialDeals >= 1 && trialDeals <= 1000;
        } else if (std::strcmp(argv[i], "--first") == 0 && v) {
            firstDeal = std::atoi(argv[++i]);
            good = firstDeal >= 1 && firstDeal <= 1000000;
        } else {
            good = false;
        }
    }
    if (!good || (tune && trialDeals > 0)) {
        std::fprintf(stderr,
                     "usage: leveldesign [--out DIR] [--tuning FILE]\n"
                     "       leveldesign --tune [--jobs N] [--out DIR] [--tuning FILE]\n"
                     "       leveldesign --trial DEALS [--first K] [--tuning FILE]\n");
        return 2;
    }
    design::Tuning tuning;
    if (!tune && !ReadTuning(tuningPath, tuning)) return 1;
    const design::Design d = design::BuildDesign(kSeed, tuning, tune, jobs);
    if (trialDeals > 0) return Trial(d, trialDeals, firstDeal);
    if (tune && !WriteFile(tuningPath, design::TuningText(tuning))) return 1;
    if (!WriteFile(outDir + "/LevelLayoutData.cpp", design::LayoutSource(d, kSeed)) ||
        !WriteFile(outDir + "/LevelSpecialData.cpp", design::SpecialsSource(d, kSeed))) {
        return 1;
    }
    std::printf("leveldesign: %zu layouts, %zu records written to %s\n", d.layouts.size(),
                d.records.size(), outDir.c_str());
    const design::Figures f = design::Measure(d);
    std::printf("layers:");
    for (auto [layers, n] : f.layers) std::printf(" %d:%d", layers, n);
    std::printf(
        "\nuncovered %d, diagonal %d, sideways %d, upright %d, exact %d in %d layouts, "
        "other %d\n",
        f.uncovered, f.diagonal, f.sideways, f.upright, f.exact, f.exactLayouts, f.other);
    return 0;
}
