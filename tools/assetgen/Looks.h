// What each asset looks or sounds like, as data beside the manifest: "looks.tsv" gives, for a
// pattern of names, the role of the picture or sound, its icons, palette and caption;
// "fonts.tsv" maps the font files the game names to the free fonts that stand in for them.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct Look {
    std::string pattern;                // a file-name glob: '*' any run, '?' one character
    std::string role;                   // how it is drawn (see Pictures.cpp) or sounded
    std::vector<std::string> icons;     // icon-set names ("1f34e") or drawn shapes ("@rug")
    std::string palette;                // a palette name of Paint.h
    std::vector<std::string> captions;  // the wording, one per numbered variant
    int line = 0;
};

struct FontMap {
    std::string pattern;
    std::string file;  // an absolute path, or a path under /usr/share/fonts/truetype
};

struct LookBook {
    std::vector<Look> looks;
    std::vector<FontMap> fonts;
    std::vector<std::string> problems;

    // The first look whose pattern matches the name; nullptr when none does.
    const Look* find(const std::string& name) const;
    // The font file that stands in for a font name; empty when no row maps it.
    std::string fontFor(const std::string& name) const;
};

bool globMatch(const std::string& pattern, const std::string& text);

// Parses the two tables (either may be empty). Bad rows become problem lines.
LookBook parseLooks(const std::string& looksText, const std::string& fontsText);

// The numbers in a file name's stem, in order ("PA1_Item_5_2.png" -> 1, 5, 2).
std::vector<int> numbersOf(const std::string& name);

// Picks from a list by a 1-based number, wrapping; the first entry for 0 or less.
const std::string& pick(const std::vector<std::string>& list, int number);

}  // namespace assetgen
