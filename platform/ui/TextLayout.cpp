/*
 * Turns a UTF-8 string into positioned glyphs in three stages. Decoding fills a list of characters
 * with their advances, greedy breaking cuts that list into lines whose glyphs sit on a zero
 * baseline, and a last pass moves each glyph to its line's left end and baseline. The vertical
 * step has to wait, because the block height depends on the number of lines.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

namespace vesk {
namespace {
constexpr int kTabSpaces = 4;
// Rounding slack, so that a text measured to fit its rect exactly does not wrap.
constexpr float kFitSlack = 1e-3f;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

float HorizontalFactor(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

// Relies on TextAnchor listing three anchors per row from the top: LowerCenter is 7, and 7 / 3
// gives row 2. Reordering the enum breaks this.
int VerticalRow(TextAnchor a) { return static_cast<int>(a) / 3; } // 0 upper, 1 middle, 2 lower
} // namespace

float TextLayout::Width() const {
    float w = 0;
    for (const TextLine& l : lines_) w = std::max(w, l.width);
    return w;
}

void TextLayout::Build(std::string_view text, const TextStyle& style, glm::vec2 rectSize) {
    chars_.clear();
    glyphs_.clear();
    lines_.clear();
    height_ = 0;
    const Font* font = style.font;
    // The clearing above comes first, so an early return leaves an empty layout and not the
    // previous one.
    if (!font || text.empty() || style.fontSize <= 0) return;
    const float size = style.fontSize;

    const int spaceGlyph = font->GlyphIndex(U' ');
    for (size_t at = 0; at < text.size();) {
        const char32_t c = DecodeUtf8(text, at);
        if (c == U'\r') continue;
        if (c == U'\t') chars_.push_back({c, spaceGlyph, font->Advance(spaceGlyph, size) * kTabSpaces});
        else if (c == U'\n') chars_.push_back({c, 0, 0.0f});
        else {
            const int g = font->GlyphIndex(c);
            chars_.push_back({c, g, font->Advance(g, size)});
        }
    }

    // Greedy line breaking; each line is placed as soon as its end is known.
    const size_t n = chars_.size();
    const float maxWidth = rectSize.x + kFitSlack;
    const float factor = HorizontalFactor(style.alignment);
    auto placeLine = [&](size_t begin, size_t end) {
        TextLine line;
        line.first = static_cast<int>(glyphs_.size());
        float pen = 0, width = 0;
        int prev = -1;
        for (size_t i = begin; i < end; ++i) {
            const Char& c = chars_[i];
            // A line's first character has no predecessor and so no kerning. The measuring loop
            // below applies the same rule; if the two differed, lines would break at widths other
            // than the ones drawn.
            if (prev >= 0 && !IsSpace(c.codepoint)) pen += font->Kerning(prev, c.glyph, size);
            glyphs_.push_back({c.glyph, c.codepoint, {pen, 0.0f}, static_cast<int>(lines_.size())});
            pen += c.advance;
            if (!IsSpace(c.codepoint)) width = pen;
            prev = c.glyph;
        }
        line.count = static_cast<int>(glyphs_.size()) - line.first;
        line.width = width;
        // Centred, a 60 wide line in a 100 wide rect starts at 20; a 120 wide one starts at -10
        // and overflows both sides equally.
        line.x = (rectSize.x - width) * factor;
        lines_.push_back(line);
    };

    size_t start = 0;
    while (true) {
        float pen = 0;
        int prev = -1;
        size_t lastSpace = n; // a space of this line where it may break
        // n + 1 means the text is used up. A '\n' as the last character sets next to n instead, so
        // "a\n" still gets a second, empty line.
        size_t end = n, next = n + 1;
        for (size_t i = start; i < n; ++i) {
            const Char& c = chars_[i];
            if (c.codepoint == U'\n') {
                end = i;
                next = i + 1;
                break;
            }
            const float step = c.advance + (prev >= 0 && !IsSpace(c.codepoint) ? font->Kerning(prev, c.glyph, size) : 0.0f);
            // Requiring i > start keeps at least one character on each line, so a rect narrower
            // than a glyph cannot loop forever.
            if (style.wrap && !IsSpace(c.codepoint) && i > start && pen + step > maxWidth) {
                if (lastSpace != n) {
                    end = lastSpace;
                    next = lastSpace + 1;
                    while (next < n && IsSpace(chars_[next].codepoint)) ++next;
                } else {
                    end = i;
                    next = i;
                }
                break;
            }
            if (IsSpace(c.codepoint)) lastSpace = i;
            pen += step;
            prev = c.glyph;
        }
        placeLine(start, end);
        if (next > n) break;
        start = next;
    }

    // Vertical placement of the block, then every glyph on its line's baseline.
    const float lineHeight = font->LineHeight(size) * style.lineSpacing;
    const float ascent = font->Ascent(size), descent = font->Descent(size);
    height_ = static_cast<float>(lines_.size() - 1) * lineHeight + ascent - descent;
    const int row = VerticalRow(style.alignment);
    // For the middle row, a 40 high block in a 100 high rect has its top at 70 and its bottom at
    // 30.
    const float top = row == 0 ? rectSize.y : row == 1 ? (rectSize.y + height_) * 0.5f : height_;
    for (size_t l = 0; l < lines_.size(); ++l) lines_[l].baseline = top - ascent - static_cast<float>(l) * lineHeight;
    for (LaidGlyph& g : glyphs_) {
        const TextLine& line = lines_[g.line];
        g.pen += glm::vec2(line.x, line.baseline);
    }
}

} // namespace vesk
