// The designer's tuning: which candidate (by its attempt number) it keeps for each layout it
// makes (by the level that owns it) and for each record it makes (by level). leveldesign --tune
// chooses them by trial games and writes them to a small text file; the plain run reads it and
// makes the same levels again without playing.
#pragma once

#include <map>
#include <sstream>
#include <string>

#include "game/levels/LevelData.h"

namespace design {

struct Tuning {
    std::map<int, int> layouts, records;
};

inline std::string TuningText(const Tuning& t) {
    std::ostringstream o;
    o << "# The candidate the designer keeps for each layout (by the level that owns it) and for\n"
         "# each record it makes, found by leveldesign --tune; leveldesign makes them again.\n";
    for (auto [owner, attempt] : t.layouts) o << "layout " << owner << " " << attempt << "\n";
    for (auto [level, attempt] : t.records) o << "record " << level << " " << attempt << "\n";
    return o.str();
}

inline bool ParseTuning(const std::string& text, Tuning& t, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string what;
        long number = 0, attempt = 0;
        std::string rest;
        if (!(fields >> what >> number >> attempt) || (fields >> rest) || number < 1 ||
            number > kLevelsWithData || attempt < 0 || attempt >= 1000000 ||
            (what != "layout" && what != "record")) {
            error = "line " + std::to_string(n) + " is not a tuning line: " + line;
            return false;
        }
        (what == "layout" ? t.layouts : t.records)[int(number)] = int(attempt);
    }
    return true;
}

}  // namespace design
