// A text label in a TrueType font. The model keeps text, font, size, box, alignment, colour,
// outline and a colour and opacity per letter (for typing effects); the window draws it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };
// What a boxed label does with text wider than its box: wrap it onto more lines, or keep its own
// lines and draw it smaller, evenly, until it fits the box.
enum class TextOverflow { Wrap, Shrink };

class Label : public Node {
  public:
    // `box` (0 x 0: fit the text) wraps and aligns the text inside a fixed area.
    static Label* createWithTTF(const std::string& text, const std::string& font, float size,
                                Size box = {}, TextHAlign h = TextHAlign::Center,
                                TextVAlign v = TextVAlign::Center) {
        return makeNode<Label>(text, font, size, box, h, v);
    }
    bool init(const std::string& text, const std::string& font, float size, Size box, TextHAlign h,
              TextVAlign v);
    Kind kind() const override { return Kind::Label; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFont() const { return font_; }
    float getFontSize() const { return size_; }
    void setDimensions(Size box);
    Size getDimensions() const { return box_; }
    void setAlignment(TextHAlign h, TextVAlign v = TextVAlign::Center);
    TextHAlign getHAlign() const { return h_; }
    TextVAlign getVAlign() const { return v_; }
    void setOverflow(TextOverflow o) { overflow_ = o; }
    TextOverflow getOverflow() const { return overflow_; }
    void setTextColor(Color4B c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }
    void enableOutline(Color4B c, int width) {
        outlineColor_ = c;
        outlineWidth_ = width;
    }
    void disableOutline() { outlineWidth_ = 0; }
    int getOutlineWidth() const { return outlineWidth_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }

    // Letters are the text's characters (UTF-8 code points), line breaks included.
    size_t letterCount() const { return letters_.size(); }
    void setLetterColor(size_t i, Color3B c);
    void setLetterOpacity(size_t i, uint8_t o);
    Color3B getLetterColor(size_t i) const;
    uint8_t getLetterOpacity(size_t i) const;
    // Sets every letter's opacity at once.
    void setAllLettersOpacity(uint8_t o);

    // Size of a text without a box. The default estimate is deterministic (tests and layout
    // use it); the window may measure real glyphs for drawing only.
    using Measure =
        std::function<Size(const std::string& text, const std::string& font, float size)>;
    static Size estimate(const std::string& text, float size);

  private:
    void relayout();
    std::string text_, font_;
    float size_ = 12.f;
    Size box_;
    TextHAlign h_ = TextHAlign::Center;
    TextVAlign v_ = TextVAlign::Center;
    TextOverflow overflow_ = TextOverflow::Wrap;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    struct Letter {
        Color3B color{255, 255, 255};
        uint8_t opacity = 255;
    };
    std::vector<Letter> letters_;
};

}  // namespace eng
