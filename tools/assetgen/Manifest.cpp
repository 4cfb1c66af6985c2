/*
 * Reads the manifest text line by line into a list of unique entries plus messages about rows it
 * skipped or corrected. Each row passes the same gates in order: kind, name, then sizes for
 * pictures, and last the check for duplicates. A row that fails on kind or name is dropped, while
 * a bad size only falls back to the default. Because duplicates are looked up last, they are
 * compared by their final sizes, after defaults and clamping.
 */
#include "tools/assetgen/Manifest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace assetgen {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        out.push_back(trim(line.substr(start, tab == std::string::npos ? tab : tab - start)));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

bool parseKind(const std::string& s, Kind& kind) {
    static const std::map<std::string, Kind> kinds = {{"picture", Kind::Picture},
                                                      {"sound", Kind::Sound},
                                                      {"font", Kind::Font},
                                                      {"particle", Kind::Particle}};
    auto it = kinds.find(s);
    if (it == kinds.end()) return false;
    kind = it->second;
    return true;
}

// A size field: blank is 0 (use the default); otherwise a positive number of design units,
// rounded up to whole pixels. Returns false for anything else.
bool parseSize(const std::string& s, int& out) {
    out = 0;
    if (s.empty()) return true;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod also accepts "inf" and "nan" and stops quietly at trailing text, so "64px" is caught
    // by the check on end and the others by isfinite.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v) || v <= 0.0) return false;
    // The small subtraction absorbs rounding noise: 64.0000001 stays 64, while 64.2 becomes 65. A
    // tiny positive size would come out as 0, which means blank, hence the minimum of 1 below.
    out = static_cast<int>(std::ceil(v - 1e-6));
    if (out < 1) out = 1;
    return true;
}

}  // namespace

bool isSafeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // C file calls end a name at a NUL, so the name checked and the name opened would differ.
    if (name.find('\0') != std::string::npos) return false;
    std::stringstream ss(name);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    // getline yields no empty last part for "a/", so the loop can't see a trailing slash.
    return name.back() != '/';
}

Manifest parseManifest(const std::string& text) {
    Manifest m;
    std::map<std::pair<int, std::string>, size_t> seen;
    std::stringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto problem = [&](const std::string& what) {
        m.problems.push_back("manifest line " + std::to_string(lineNo) + ": " + what);
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Trimming the whole line also removes trailing tabs, so a row may have fewer columns than
        // the format names; the size checks on f below cover that. f[0] exists in any case.
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = splitTabs(line);
        Entry e;
        e.line = lineNo;
        if (!parseKind(f[0], e.kind)) {
            problem("unknown kind \"" + f[0] + "\" (row skipped)");
            continue;
        }
        if (f.size() < 2 || f[1].empty()) {
            problem("row without a name (skipped)");
            continue;
        }
        e.name = f[1];
        if (!isSafeAssetName(e.name)) {
            problem("name \"" + e.name + "\" leaves the asset folder (row skipped)");
            continue;
        }
        if (e.kind == Kind::Picture) {
            std::string ws = f.size() > 2 ? f[2] : std::string();
            std::string hs = f.size() > 3 ? f[3] : std::string();
            if (!parseSize(ws, e.width) || !parseSize(hs, e.height)) {
                problem("bad size for \"" + e.name + "\" (default size used)");
                // A bad width stops the test before the height is read, so both sides are reset
                // and the row gets the default for both.
                e.width = e.height = 0;
            }
            if (e.width == 0 || e.height == 0) {
                // Each blank side is filled alone: width 128 with no height gives 128 x 64.
                if (e.width == 0) e.width = kDefaultPictureSize;
                if (e.height == 0) e.height = kDefaultPictureSize;
            }
            if (e.width > kMaxPictureSide || e.height > kMaxPictureSide) {
                problem("size of \"" + e.name + "\" above " + std::to_string(kMaxPictureSide) +
                        " (clamped)");
                // Sides are clamped separately and the proportions may change: 10000 x 100 becomes
                // 8192 x 100.
                e.width = std::min(e.width, kMaxPictureSide);
                e.height = std::min(e.height, kMaxPictureSide);
            }
        }
        // The kind is part of the key, so a picture and a sound may share a name.
        auto key = std::make_pair(static_cast<int>(e.kind), e.name);
        auto it = seen.find(key);
        if (it != seen.end()) {
            const Entry& first = m.entries[it->second];
            if (first.width != e.width || first.height != e.height) {
                problem("\"" + e.name + "\" listed again with another size (line " +
                        std::to_string(first.line) + " kept)");
            }
            continue;
        }
        // Stores the index the entry is about to get; a pointer would not survive growth of the
        // vector. It must run before the push and before e is moved from.
        seen.emplace(key, m.entries.size());
        m.entries.push_back(std::move(e));
    }
    return m;
}

}  // namespace assetgen
