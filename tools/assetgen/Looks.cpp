/*
 * Turns two tab-separated tables into a LookBook and answers name lookups against it. parseLooks
 * sends both texts through eachRow, which cuts lines into trimmed cells, and its two callbacks
 * either append an entry or leave a problem line. LookBook::find and fontFor scan those entries
 * from the front with globMatch, so table order is priority: a specific pattern must stand above a
 * general one. numbersOf and pick don't touch the tables; they turn a file name into numbers and a
 * number into a list entry.
 */
#include "tools/assetgen/Looks.h"

#include <cctype>
#include <sstream>

namespace assetgen {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Keeps empty pieces, so "a,,b" gives three, and text without a separator comes back as one piece.
// The result therefore has at least one element, which lets callers read the first unchecked.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// A caption field: "\n" stands for a line break.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

template <class Row>
void eachRow(const std::string& text, Row row) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the number in a problem line matches the table as
        // an editor shows it.
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Splits the untrimmed line: a leading tab must give an empty first column, not shift the
        // later columns left.
        std::vector<std::string> cols = split(line, '\t');
        for (std::string& c : cols) c = trim(c);
        row(cols, n);
    }
}

}  // namespace

// Matches the whole text, case-sensitively, and '*' also runs across '/'. Only the latest '*' is
// remembered for backtracking. With "a*bc" and "abbc", the star first takes nothing, 'c' fails
// against the second 'b', and the retry lets the star take one 'b' and succeeds.
bool globMatch(const std::string& pattern, const std::string& text) {
    size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The pointer leads into the looks vector, so adding or removing looks may invalidate it.
const Look* LookBook::find(const std::string& name) const {
    for (const Look& l : looks) {
        if (globMatch(l.pattern, name)) return &l;
    }
    return nullptr;
}

std::string LookBook::fontFor(const std::string& name) const {
    for (const FontMap& f : fonts) {
        if (globMatch(f.pattern, name)) return f.file;
    }
    return {};
}

LookBook parseLooks(const std::string& looksText, const std::string& fontsText) {
    LookBook book;
    eachRow(looksText, [&](const std::vector<std::string>& cols, int line) {
        if (cols.size() < 2 || cols[0].empty() || cols[1].empty()) {
            book.problems.push_back("looks line " + std::to_string(line) +
                                    ": needs a pattern and a role (skipped)");
            return;
        }
        Look l;
        l.pattern = cols[0];
        l.role = cols[1];
        l.line = line;
        if (cols.size() > 2 && cols[2] != "-" && !cols[2].empty()) {
            for (const std::string& i : split(cols[2], ','))
                if (!trim(i).empty()) l.icons.push_back(trim(i));
        }
        if (cols.size() > 3 && cols[3] != "-") l.palette = cols[3];
        if (cols.size() > 4 && cols[4] != "-" && !cols[4].empty()) {
            // Empty captions stay, unlike empty icons, because position is the variant number: in
            // "A||C" the third is still "C".
            for (const std::string& c : split(cols[4], '|')) l.captions.push_back(unescape(c));
        }
        book.looks.push_back(std::move(l));
    });
    eachRow(fontsText, [&](const std::vector<std::string>& cols, int line) {
        if (cols.size() < 2 || cols[0].empty() || cols[1].empty()) {
            book.problems.push_back("fonts line " + std::to_string(line) +
                                    ": needs a pattern and a font file (skipped)");
            return;
        }
        std::string file = cols[1];
        if (file[0] != '/') file = "/usr/share/fonts/truetype/" + file;
        book.fonts.push_back({cols[0], file});
    });
    return book;
}

// Drops the folder and the last extension first, so "a/b12_3.mp3" gives 12 and 3, without the 3 of
// "mp3". A leading dot doesn't count as an extension.
std::vector<int> numbersOf(const std::string& name) {
    size_t slash = name.rfind('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    std::vector<int> out;
    // -1 means no digit run is open, which keeps a real 0 apart from no number.
    int value = -1;
    for (char ch : base) {
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            value = (value < 0 ? 0 : value * 10) + (ch - '0');
            // The cap keeps the next multiplication by ten within int, however long the digit run
            // is.
            if (value > 100000) value = 100000;
        } else if (value >= 0) {
            out.push_back(value);
            value = -1;
        }
    }
    if (value >= 0) out.push_back(value);
    return out;
}

// Returns a reference into the list, or to a static string when the list is empty, so the result
// must not outlive the list.
const std::string& pick(const std::vector<std::string>& list, int number) {
    static const std::string empty;
    if (list.empty()) return empty;
    if (number <= 0) return list.front();
    // With three entries, number 5 gives index 4 % 3 = 1, the second entry.
    return list[static_cast<size_t>(number - 1) % list.size()];
}

}  // namespace assetgen
