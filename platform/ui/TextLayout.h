#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace vesk {

class Font;

/// Where a text block sits in its rectangle: vertical then horizontal.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// How a text is set: font, size (em, layout units), alignment, wrapping and line spacing.
struct TextStyle {
    const Font* font = nullptr;                 ///< may be missing: nothing is laid out
    float fontSize = 14.0f;                     ///< em size in layout units, > 0
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;                           ///< break lines at the rect's width (else only at '\n')
    float lineSpacing = 1.0f;                   ///< multiple of the font's line height

    bool operator==(const TextStyle&) const = default;
};

/// One character placed by a layout.
struct LaidGlyph {
    int glyph = 0;          ///< the font's glyph index (0: missing from the font)
    char32_t codepoint = 0; ///< the character
    glm::vec2 pen{0.0f};    ///< pen position on the baseline, from the rect's bottom-left corner
    int line = 0;           ///< index into Lines()
};

/// One line of a layout.
struct TextLine {
    int first = 0;        ///< index of its first glyph in Glyphs()
    int count = 0;        ///< glyphs on the line (inner spaces included)
    float x = 0.0f;       ///< left end, from the rect's left edge
    float width = 0.0f;   ///< advance of its characters, trailing spaces left out
    float baseline = 0.0f; ///< height of the baseline above the rect's bottom edge
};

/// Breaks a UTF-8 string into lines and places its characters in a rectangle. Lines break at
/// '\n'; with wrapping also before a word that would pass the right edge, or inside a word longer
/// than a whole line. Spaces at a wrap point are dropped. Malformed UTF-8 shows the replacement
/// character. The text may overflow the rectangle at the top and bottom. Rebuilding reuses the
/// storage.
class TextLayout {
public:
    /// Lays out `text` in a rectangle of `rectSize` layout units.
    void Build(std::string_view text, const TextStyle& style, glm::vec2 rectSize);

    const std::vector<LaidGlyph>& Glyphs() const { return glyphs_; }
    const std::vector<TextLine>& Lines() const { return lines_; }
    /// Width of the widest line.
    float Width() const;
    /// From the top of the first line (ascent) to the bottom of the last (descent); 0 when empty.
    float Height() const { return height_; }

private:
    struct Char {
        char32_t codepoint;
        int glyph;
        float advance;
    };

    std::vector<Char> chars_;
    std::vector<LaidGlyph> glyphs_;
    std::vector<TextLine> lines_;
    float height_ = 0.0f;
};

} // namespace vesk
