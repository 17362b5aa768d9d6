#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace vesk {

class Font;

/// A line drawn around every glyph of a text, under all of its glyphs, so that light text reads
/// over a light background. Off while its width is 0 or its colour is transparent.
struct TextOutline {
    /// Thickest outline a file may ask for, canvas units: the renderer samples this far around
    /// each pixel of the outline, so wider ones cost more and look lumpy.
    static constexpr float kMaxWidth = 8.0f;

    /// Colour of the outline.
    Color color = Color::Black();
    /// Thickness around each glyph, canvas units, 0..kMaxWidth; 0 draws none.
    float width = 0.0f;

    bool Visible() const { return width > 0.0f && color.a > 0.0f; }
};

/// A copy of a text's glyphs (with their outline, when it has one) drawn under them, offset.
/// Off while its offset is zero or its colour is transparent.
struct TextShadow {
    /// Farthest a file may move the shadow, canvas units in each axis.
    static constexpr float kMaxOffset = 32.0f;

    /// Colour of the shadow; half-transparent black unless told otherwise.
    Color color{0.0f, 0.0f, 0.0f, 0.5f};
    /// Where the shadow sits from the glyphs, canvas units (x right, y up), each within
    /// -kMaxOffset..kMaxOffset; (0, 0) draws none.
    glm::vec2 offset{0.0f};

    bool Visible() const { return offset != glm::vec2(0.0f) && color.a > 0.0f; }
};

/// A label: UTF-8 text set in its rect with a TrueType font (DejaVu Sans unless told otherwise).
/// The text keeps its font size whatever the rect (no auto sizing) and may overflow the rect.
/// An outline and a drop shadow make it readable over busy backgrounds; both are drawn from the
/// same glyph atlas in the same draw as the glyphs: all shadows first, then all outlines, then the
/// glyphs, so that no glyph's outline covers its neighbour.
class Text final : public Graphic {
public:
    /// The string shown, UTF-8; '\n' starts a new line.
    std::string text;
    /// Em size in canvas units; above 0.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Path of a TrueType file below the asset folder ("fonts/Title.ttf"); empty for the default font.
    std::string font;
    /// Break lines at the rect's width; off keeps each line whole.
    bool wrap = true;
    /// Multiple of the font's line height between baselines.
    float lineSpacing = 1.0f;
    /// Line around the glyphs; off by default.
    TextOutline outline;
    /// Offset copy under the glyphs; off by default.
    TextShadow shadow;

    Text();

    /// The layout of the current text in the current rect, rebuilt when either changed.
    const TextLayout& Layout();
    /// The font in use, from the font library of the scene's engine; missing when its file cannot
    /// be read (reported once per path) or the scene has no font library (reported once).
    const Font* FontInUse() const;

    /// Reports values out of range once and brings them in range.
    void Start() override;
    void Populate(UiDrawContext& ctx) override;

private:
    // Appends one quad per laid glyph: the glyph spread by `spreadPixels` and moved by `shift`
    // (screen pixels), in `tint`.
    void AddGlyphQuads(UiDrawContext& ctx, Color tint, float spreadPixels, glm::vec2 shift, int pixelSize) const;

    TextLayout layout_;
    // What the layout was built from.
    std::string laidText_;
    TextStyle laidStyle_;
    glm::vec2 laidSize_{-1.0f};
    // The font file last looked up in the asset folder, and what it gave, so that a frame
    // touches no file.
    mutable std::string foundFont_;
    mutable const Font* fontFound_ = nullptr;
    mutable bool reportedNoFonts_ = false;
};

} // namespace vesk
