/*
 * Opens TrueType fonts by name and pixel size, and turns labels into textures ready to draw. A
 * label request is hashed over what the label shows; a matching hash returns the stored texture,
 * otherwise the text is split into letters, laid out in lines, rendered as alpha masks, coloured
 * letter by letter in a memory buffer and uploaded. The label cache borrows both the renderer and
 * the font cache, so both must outlive it. Measuring and rendering share one font handle, whose
 * outline setting must be back at 0 between uses.
 */
#include "engine/sdl/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Label.h"
#include "engine/services/Log.h"

namespace eng::sdl {

namespace fs = std::filesystem;

namespace {

// The error_code overload keeps a missing or unreadable path from throwing; it simply counts as no
// file.
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Byte offsets of the UTF-8 code points of s, plus s.size() at the end. A malformed byte counts
// as one letter of its own.
void codePoints(const std::string& s, std::vector<size_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        out.push_back(i);
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte matches no pattern and takes one.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xe  ? 3
                     : (c >> 3) == 0x1e ? 4
                                        : 1;
        // Only continuation bytes that are really there are taken, so a sequence cut short by an
        // ASCII letter doesn't swallow that letter.
        size_t j = 1;
        while (j < len && i + j < s.size() && (static_cast<unsigned char>(s[i + j]) & 0xc0) == 0x80)
            ++j;
        i += j;
    }
    // The closing offset lets letter k span out[k] to out[k + 1], the last one included: the bytes
    // 61 C3 A9 give 0, 1, 3, two letters. Empty text gives just 0.
    out.push_back(s.size());
}

// Running 64-bit hash in the manner of FNV-1a: xor a byte in, then multiply. The order of the
// calls counts, so the same fields must be fed in the same order each time.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the raw bytes of the object, so T must hold its value directly: padding or a pointer
    // inside would make equal values hash differently.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    // The length goes in too, so that neighbouring strings can't trade letters: "ab" then "c"
    // differs from "a" then "bc".
    void str(const std::string& s) {
        bytes(s.data(), s.size());
        value(s.size());
    }
};

// Measures the string as a whole, not as a sum of letters, so kerning is counted. Empty text and a
// failed measurement both give 0, which the layout takes as fitting.
int textWidth(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

struct Line {
    size_t firstLetter = 0, endLetter = 0;  // letters [first, end) of the text
    std::string text;
    int width = 0;
};

// Breaks the text into lines at its line breaks and, when maxWidth > 0, between words so that
// each line fits (a word wider than the box is broken between letters).
std::vector<Line> layoutLines(TTF_Font* font, const std::string& text,
                              const std::vector<size_t>& cp, int maxWidth) {
    std::vector<Line> lines;
    // Needs the offsets from codePoints, which hold at least one entry even for empty text.
    size_t letters = cp.size() - 1;
    auto sub = [&](size_t a, size_t b) { return text.substr(cp[a], cp[b] - cp[a]); };
    size_t start = 0;
    // The <= lets an empty last paragraph through: "a\n" has two letters and yields the lines "a"
    // and "", and empty text yields one empty line.
    while (start <= letters) {
        size_t end = start;
        while (end < letters && text[cp[end]] != '\n') ++end;
        // Paragraph [start, end).
        size_t lineStart = start;
        while (true) {
            if (maxWidth <= 0 || textWidth(font, sub(lineStart, end)) <= maxWidth) {
                Line l{lineStart, end, sub(lineStart, end), 0};
                lines.push_back(std::move(l));
                break;
            }
            // Longest prefix that fits, preferring to break after a space.
            size_t fit = lineStart;
            size_t lastSpace = std::string::npos;
            for (size_t k = lineStart + 1; k <= end; ++k) {
                if (textWidth(font, sub(lineStart, k)) > maxWidth) break;
                fit = k;
                // Holds the index after the space, so the space stays at the end of the line it
                // closes.
                if (text[cp[k - 1]] == ' ') lastSpace = k;
            }
            // With room for four letters, "ab cd" has fit = 4 and lastSpace = 3, so it is cut into
            // "ab " and "cd". "abcde" has no space and is cut at fit, after "abcd".
            size_t cut = lastSpace != std::string::npos && lastSpace > lineStart ? lastSpace : fit;
            if (cut == lineStart) cut = lineStart + 1;  // not even one letter fits: one a line
            lines.push_back(Line{lineStart, cut, sub(lineStart, cut), 0});
            lineStart = cut;
            while (lineStart < end && text[cp[lineStart]] == ' ') ++lineStart;  // spaces at a break
            // Nothing but spaces was left after the cut: the paragraph ends here without an extra
            // blank line.
            if (lineStart >= end) break;
        }
        if (end >= letters) break;
        start = end + 1;  // past the line break
    }
    for (Line& l : lines) {
        // Trailing spaces of a wrapped line take no room.
        std::string t = l.text;
        while (!t.empty() && t.back() == ' ' && maxWidth > 0) t.pop_back();
        l.width = textWidth(font, t);
    }
    return lines;
}

// Pixels of a rendered line as alpha (the renders are white).
struct Mask {
    // One byte per pixel, rows packed without padding. A failed or empty render stays 0 x 0, so
    // the drawing loops simply do nothing.
    int w = 0, h = 0;
    std::vector<uint8_t> a;
};

Mask renderMask(TTF_Font* font, const std::string& text) {
    Mask m;
    if (text.empty()) return m;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return m;
    // RGBA32 means the byte order R, G, B, A on any machine, which is why alpha can be read at
    // offset 3 below.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return m;
    m.w = conv->w;
    m.h = conv->h;
    m.a.resize(static_cast<size_t>(m.w) * m.h);
    SDL_LockSurface(conv);
    for (int y = 0; y < m.h; ++y) {
        // Rows are found through the pitch, since a surface row may be longer than its w * 4
        // bytes.
        const auto* row =
            static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch;
        for (int x = 0; x < m.w; ++x) m.a[static_cast<size_t>(y) * m.w + x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return m;
}

}  // namespace

int quantizedFontSize(float pixels) {
    // Written as a negated test so that NaN is caught as well as zero and negatives. The 0 tells
    // the callers there is nothing to draw.
    if (!(pixels > 0.f)) return 0;
    if (pixels <= 12.f) return std::max(4, static_cast<int>(std::lround(pixels)));
    // Above 12 px: steps of about 6%.
    float step = std::round(std::log(pixels / 12.f) / std::log(1.06f));
    // Rounds to the nearest power of 1.06 above 12 px: 97 and 100 both land on step 36 and give
    // 98, so a label growing between them keeps its texture.
    return static_cast<int>(std::lround(12.f * std::pow(1.06f, step)));
}

FontCache::FontCache(std::string packDir) : packDir_(std::move(packDir)) {
    if (TTF_Init() != 0) {  // counted: every cache pairs it with its own TTF_Quit
        logf(LogLevel::Error, "fonts can't start: %s", TTF_GetError());
        return;
    }
    // Stays false after a failed start, which makes get return nullptr and the destructor skip
    // TTF_Quit.
    ttfStarted_ = true;
}

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit. An entry may be nullptr, because failed opens are
    // stored too.
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

// Falls back for an empty name, an empty pack folder or a path that is no regular file. The
// fallback's own existence isn't checked here; that shows when it is opened.
std::string FontCache::resolve(const std::string& packDir, const std::string& name) {
    if (!name.empty() && !packDir.empty()) {
        fs::path p = fs::path(packDir) / name;
        if (isFile(p)) return p.string();
    }
    return kFallbackFont;
}

std::string FontCache::resolve(const std::string& name) const {
    return resolve(packDir_, name);
}

// Looks up in two steps, name to file and then file and size to font, so that several names
// resolving to the fallback share one handle per size. The cache owns the font; callers must not
// close it.
TTF_Font* FontCache::get(const std::string& name, int pixelSize) {
    if (!ttfStarted_ || pixelSize <= 0) return nullptr;
    auto fit = files_.find(name);
    if (fit == files_.end()) {
        std::string file = resolve(name);
        if (file == kFallbackFont && !name.empty()) {
            logf(LogLevel::Info, "font \"%s\" is not in the asset pack; using %s", name.c_str(),
                 kFallbackFont);
        }
        fit = files_.emplace(name, file).first;
    }
    auto key = std::make_pair(fit->second, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fit->second.c_str(), pixelSize);
    if (!font && fit->second != kFallbackFont) {
        logf(LogLevel::Warning, "font %s can't be opened (%s); using %s", fit->second.c_str(),
             TTF_GetError(), kFallbackFont);
        // Stored below under the pack file's key, so this handle is separate from the fallback's
        // own entry and each is closed once.
        font = TTF_OpenFont(kFallbackFont, pixelSize);
    }
    if (!font) logf(LogLevel::Error, "no font for \"%s\": %s", name.c_str(), TTF_GetError());
    // A nullptr is stored as well: a font that can't be opened is neither tried nor logged again
    // at this size.
    fonts_.emplace(key, font);
    return font;
}

LabelTextures::LabelTextures(SDL_Renderer* renderer, FontCache& fonts)
    : renderer_(renderer), fonts_(fonts) {}

// Runs while the renderer still exists, since destroying an SDL renderer frees its textures too.
LabelTextures::~LabelTextures() {
    for (auto& [label, e] : entries_) {
        if (e.result.texture) SDL_DestroyTexture(e.result.texture);
    }
}

// The returned texture still belongs to the cache. It is valid until this label is rendered again
// or evicted, so it should be fetched afresh for each frame.
LabelTextures::Result LabelTextures::get(const Label& label, float pixelsPerUnit, uint64_t frame) {
    int px = quantizedFontSize(label.getFontSize() * pixelsPerUnit);
    // Any further label property that render comes to use must be hashed here too, or a change to
    // it would leave the old texture on screen.
    Hash h;
    h.str(label.getString());
    h.str(label.getFont());
    h.value(px);
    Size box = label.getDimensions();
    h.value(box.width);
    h.value(box.height);
    h.value(static_cast<int>(label.getHAlign()));
    h.value(static_cast<int>(label.getOverflow()));
    h.value(label.getTextColor());
    h.value(label.getOutlineWidth());
    // The colour of an outline that isn't drawn is left out, so changing it costs no new render.
    if (label.getOutlineWidth() > 0) h.value(label.getOutlineColor());
    for (size_t i = 0; i < label.letterCount(); ++i) {
        h.value(label.getLetterColor(i));
        h.value(label.getLetterOpacity(i));
    }
    auto it = entries_.find(&label);
    if (it != entries_.end() && it->second.key == h.h) {
        it->second.lastUsed = frame;
        return it->second.result;
    }
    if (it == entries_.end()) it = entries_.emplace(&label, Entry{}).first;
    Entry& e = it->second;
    if (e.result.texture) SDL_DestroyTexture(e.result.texture);
    // The scale really rendered at, after the size was stepped: font size 20 at 5 pixels per unit
    // wants 100 px, gets 98, and so reports 4.9.
    float ppu =
        label.getFontSize() > 0 ? static_cast<float>(px) / label.getFontSize() : pixelsPerUnit;
    e.result = render(label, px, ppu);
    // Kept even when there is no texture, so an empty or failed label isn't rendered again until
    // something changes.
    e.key = h.h;
    e.lastUsed = frame;
    ++renders_;
    return e.result;
}

void LabelTextures::evict(uint64_t frame, uint64_t keepFrames) {
    scratch_.clear();
    for (auto& [label, e] : entries_) {
        // Added rather than subtracted because the values are unsigned: at frame 5, 5 - 120 would
        // wrap to a huge number. A label last used at frame 10 goes at frame 131.
        if (e.lastUsed + keepFrames < frame) scratch_.push_back(label);
    }
    // Erased in a second pass, since erasing inside the loop above would invalidate its iterator.
    // The pointers serve only as keys, so the labels may already be gone.
    for (const Label* l : scratch_) {
        auto it = entries_.find(l);
        if (it->second.result.texture) SDL_DestroyTexture(it->second.result.texture);
        entries_.erase(it);
    }
}

LabelTextures::Result LabelTextures::render(const Label& label, int pixelSize, float ppu) {
    Result r;
    r.pixelsPerUnit = ppu;
    const std::string& text = label.getString();
    if (text.empty() || pixelSize <= 0) return r;
    TTF_Font* font = fonts_.get(label.getFont(), pixelSize);
    if (!font) return r;

    std::vector<size_t> cp;
    codePoints(text, cp);
    const bool wraps = label.getOverflow() == TextOverflow::Wrap;
    // Rounded down so that lines never exceed the box: 75 units at 1.5 give 112 px. 0 means no
    // wrapping.
    int boxW = wraps && label.getDimensions().width > 0
                   ? static_cast<int>(std::floor(label.getDimensions().width * ppu))
                   : 0;
    std::vector<Line> lines = layoutLines(font, text, cp, boxW);
    // At least one pixel, so a thin outline doesn't vanish at a small scale.
    int outline = label.getOutlineWidth() > 0
                      ? std::max(1, static_cast<int>(std::lround(label.getOutlineWidth() * ppu)))
                      : 0;
    int skip = std::max(1, TTF_FontLineSkip(font));
    int height = TTF_FontHeight(font);
    int W = 0;
    for (const Line& l : lines) W = std::max(W, l.width);
    W += 2 * outline;
    // Each line but the last takes the line skip, the last its full height: 3 lines with skip 30,
    // height 28 and outline 2 make 60 + 28 + 4 = 92.
    int H = skip * static_cast<int>(lines.size() - 1) + height + 2 * outline;
    if (W <= 2 * outline || H <= 0) return r;
    if (W > 8192 || H > 8192) {
        logf(LogLevel::Warning, "label text too large to draw (%dx%d px)", W, H);
        return r;
    }

    Color4B tc = label.getTextColor();
    Color4B oc = label.getOutlineColor();
    std::vector<uint8_t> out(static_cast<size_t>(W) * H * 4, 0);
    std::vector<int> letterOfColumn;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // A blank line draws nothing but still takes up its row, because oy comes from the line
        // index.
        if (line.text.empty()) continue;
        Mask glyphs = renderMask(font, line.text);
        Mask rim;
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
            rim = renderMask(font, line.text);
            // The outline is a state of the shared font; left on, it would widen every later
            // measurement and render.
            TTF_SetFontOutline(font, 0);
        }
        // Which letter each column of the line belongs to.
        int lineW = std::max(glyphs.w, 1);
        letterOfColumn.assign(static_cast<size_t>(lineW) + 2 * outline + 1,
                              static_cast<int>(line.firstLetter));
        int prev = 0;
        for (size_t k = line.firstLetter; k < line.endLetter; ++k) {
            // Measures the growing prefix so that the borders match the kerned text. Prefixes of
            // 10, 18 and 30 px give columns 0-9, 10-17 and 18-29 to three letters.
            int x1 = textWidth(font,
                               text.substr(cp[line.firstLetter], cp[k + 1] - cp[line.firstLetter]));
            for (int x = std::max(prev, 0); x < std::min(x1, lineW); ++x)
                letterOfColumn[static_cast<size_t>(x)] = static_cast<int>(k);
            prev = std::max(prev, x1);
        }
        // Columns past the last measured width, such as an overhanging glyph edge, go to the last
        // letter.
        for (int x = std::max(prev, 0); x < static_cast<int>(letterOfColumn.size()); ++x)
            letterOfColumn[static_cast<size_t>(x)] = static_cast<int>(
                line.endLetter > line.firstLetter ? line.endLetter - 1 : line.firstLetter);

        int ox = 0;
        if (label.getHAlign() == TextHAlign::Center)
            ox = (W - 2 * outline - line.width) / 2;
        else if (label.getHAlign() == TextHAlign::Right)
            ox = W - 2 * outline - line.width;
        int oy = static_cast<int>(li) * skip;
        auto letterAt = [&](int col) {
            // Outline columns left of the text come in negative and count as the first letter.
            // Call this only when the label has letters, as letterCount() - 1 would wrap at 0.
            col = std::clamp(col, 0, static_cast<int>(letterOfColumn.size()) - 1);
            size_t k = static_cast<size_t>(letterOfColumn[static_cast<size_t>(col)]);
            return k < label.letterCount() ? k : label.letterCount() - 1;
        };
        // The outline first, then the letters over it.
        auto put = [&](int x, int y, Color4B c, float a) {
            if (x < 0 || y < 0 || x >= W || y >= H || a <= 0.f) return;
            uint8_t* d = &out[(static_cast<size_t>(y) * W + x) * 4];
            float da = d[3] / 255.f;
            // Blends over what is there and divides by the resulting alpha, because the buffer
            // holds colours not multiplied by alpha. On an empty pixel this leaves the colour as
            // it was.
            float oa = a + da * (1 - a);
            if (oa <= 0.f) return;
            for (int ch = 0; ch < 3; ++ch) {
                float sc = (ch == 0 ? c.r : ch == 1 ? c.g : c.b) / 255.f;
                float dc = d[ch] / 255.f;
                d[ch] =
                    static_cast<uint8_t>(std::lround((sc * a + dc * da * (1 - a)) / oa * 255.f));
            }
            d[3] = static_cast<uint8_t>(std::lround(oa * 255.f));
        };
        bool letters = label.letterCount() > 0;
        if (outline > 0) {
            for (int y = 0; y < rim.h; ++y) {
                for (int x = 0; x < rim.w; ++x) {
                    uint8_t a = rim.a[static_cast<size_t>(y) * rim.w + x];
                    if (!a) continue;
                    float op =
                        letters ? label.getLetterOpacity(letterAt(x - outline)) / 255.f : 1.f;
                    put(ox + x, oy + y, oc, a / 255.f * oc.a / 255.f * op);
                }
            }
        }
        for (int y = 0; y < glyphs.h; ++y) {
            for (int x = 0; x < glyphs.w; ++x) {
                uint8_t a = glyphs.a[static_cast<size_t>(y) * glyphs.w + x];
                if (!a) continue;
                Color4B c = tc;
                float op = 1.f;
                if (letters) {
                    size_t k = letterAt(x);
                    Color3B lc = label.getLetterColor(k);
                    // A letter's colour tints the text colour: 200 with 128 gives 100, and 255
                    // changes nothing.
                    c.r = static_cast<uint8_t>(tc.r * lc.r / 255);
                    c.g = static_cast<uint8_t>(tc.g * lc.g / 255);
                    c.b = static_cast<uint8_t>(tc.b * lc.b / 255);
                    op = label.getLetterOpacity(k) / 255.f;
                }
                // Shifted by the outline, because the rim's mask is larger by that much on each
                // side and starts at the corner itself.
                put(ox + outline + x, oy + outline + y, c, a / 255.f * tc.a / 255.f * op);
            }
        }
    }
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, W, H);
    if (!tex) {
        logf(LogLevel::Warning, "label texture can't be made: %s", SDL_GetError());
        return r;
    }
    SDL_UpdateTexture(tex, nullptr, out.data(), W * 4);
    // Starts inside out so that the first ink pixel sets all four edges.
    r.inkX0 = W;
    r.inkY0 = H;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Very faint pixels don't count as ink, so soft edges don't widen the box.
            if (out[(static_cast<size_t>(y) * W + x) * 4 + 3] < 24) continue;
            r.inkX0 = std::min(r.inkX0, x);
            r.inkX1 = std::max(r.inkX1, x + 1);
            r.inkY0 = std::min(r.inkY0, y);
            r.inkY1 = std::max(r.inkY1, y + 1);
        }
    }
    // No pixel was strong enough: the inside-out start values become an empty box.
    if (r.inkX1 <= r.inkX0) r.inkX0 = r.inkY0 = r.inkX1 = r.inkY1 = 0;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // The texture is usually drawn slightly scaled, since font sizes come in steps; linear
    // filtering smooths that.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    r.texture = tex;
    r.width = W;
    r.height = H;
    return r;
}

}  // namespace eng::sdl
