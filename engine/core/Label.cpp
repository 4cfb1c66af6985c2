/*
 * Keeps a label's text, its per-letter styles and a content size that follows from them without
 * measuring glyphs. Changes of text or box pass through relayout, which takes each positive box
 * side as given and estimates the others. Letter indexes count code points, not bytes.
 */
#include "engine/core/Label.h"

#include <algorithm>

namespace eng {

namespace {
size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

bool Label::init(const std::string& text, const std::string& font, float size, Size box,
                 TextHAlign h, TextVAlign v) {
    setAnchorPoint({0.5f, 0.5f});
    font_ = font;
    size_ = size > 0 ? size : 12.f;
    box_ = box;
    h_ = h;
    v_ = v;
    // Comes last because it lays out with size_ and box_.
    setString(text);
    return true;
}

// "ab\ncde" at size 10 has 3 characters in its longest line and 2 lines, giving 18 x 24. Empty
// text is 0 wide but one line high.
Size Label::estimate(const std::string& text, float size) {
    size_t longest = 0, cur = 0, lines = 1;
    for (unsigned char c : text) {
        if (c == '\n') {
            longest = std::max(longest, cur);
            cur = 0;
            ++lines;
        } else if ((c & 0xC0) != 0x80) {
            ++cur;
        }
    }
    longest = std::max(longest, cur);
    return {static_cast<float>(longest) * size * 0.6f, static_cast<float>(lines) * size * 1.2f};
}

void Label::relayout() {
    if (box_.width > 0 || box_.height > 0) {
        Size est = estimate(text_, size_);
        setContentSize(
            {box_.width > 0 ? box_.width : est.width, box_.height > 0 ? box_.height : est.height});
    } else {
        setContentSize(estimate(text_, size_));
    }
}

void Label::setString(const std::string& text) {
    text_ = text;
    // New text resets all letter colours and opacities, so style letters afterwards.
    letters_.assign(codePoints(text), Letter{});
    relayout();
}

void Label::setDimensions(Size box) {
    box_ = box;
    relayout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    h_ = h;
    v_ = v;
}

void Label::setLetterColor(size_t i, Color3B c) {
    if (i < letters_.size()) letters_[i].color = c;
}

void Label::setLetterOpacity(size_t i, uint8_t o) {
    if (i < letters_.size()) letters_[i].opacity = o;
}

Color3B Label::getLetterColor(size_t i) const {
    return i < letters_.size() ? letters_[i].color : Color3B{};
}

uint8_t Label::getLetterOpacity(size_t i) const {
    return i < letters_.size() ? letters_[i].opacity : 0;
}

void Label::setAllLettersOpacity(uint8_t o) {
    for (auto& l : letters_) l.opacity = o;
}

}  // namespace eng
