// leveldesign: designs the 300 levels from a fixed seed and writes the generated data files of
// game/levels. Running it again gives byte-identical files.
//
//   leveldesign [--out DIR]    DIR defaults to game/levels of the source tree
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/leveldesign/Design.h"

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

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = std::string(TILECOVE_SOURCE_DIR) + "/game/levels";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: leveldesign [--out DIR]\n");
            return 2;
        }
    }
    const design::Design d = design::BuildDesign(kSeed);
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
