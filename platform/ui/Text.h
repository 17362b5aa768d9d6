#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace vesk {

class Font;

/// A label: UTF-8 text set in its rect with a TrueType font (DejaVu Sans unless told otherwise).
/// The text keeps its font size whatever the rect (no auto sizing) and may overflow the rect.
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
