#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace vesk {

class Font;

/// Where one rasterized glyph sits in the atlas and how it hangs off the pen position.
struct AtlasGlyph {
    glm::ivec2 atlasPosition{0}; ///< top-left texel (x, row) of the bitmap in the atlas
    glm::ivec2 size{0};          ///< bitmap size in texels; zero for blank glyphs (space)
    glm::ivec2 offset{0};        ///< bitmap top-left relative to the pen on the baseline, y down
};

/// Glyphs rasterized once per font and pixel size, packed in rows into one single-channel
/// texture (coverage 0..255). Row 0 of `Pixels()` is the first in memory (v = 0). `Version()`
/// grows whenever the pixels or the size change, so the renderer re-uploads only then.
///
/// When a glyph does not fit, the atlas doubles its height up to `maxHeight`; past that it is
/// cleared and refilled with what the next frame needs (`Generation()` tells the glyphs apart).
class GlyphAtlas {
public:
    /// Width and starting height in texels; `maxHeight` bounds the growth.
    explicit GlyphAtlas(int width = 1024, int height = 512, int maxHeight = 4096);

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Width x Height coverage bytes, row after row.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    uint64_t Version() const { return version_; }
    /// Grows each time the atlas is cleared.
    uint32_t Generation() const { return generation_; }

    /// The glyph `glyphIndex` of `font` at `pixelSize` (pixels per em), rasterized on first use.
    /// Returns nullptr when it fits nowhere even after growing; the atlas is then cleared at the
    /// next `BeginFrame`.
    const AtlasGlyph* Find(const Font& font, int glyphIndex, int pixelSize);
    /// Clears the atlas when the last frame ran out of room.
    void BeginFrame();
    /// Whether the atlas grew or ran out of room since the last `BeginFrame` (glyphs placed
    /// earlier in the frame then have stale texture coordinates).
    bool ChangedLayoutThisFrame() const { return grewThisFrame_ || full_; }
    /// Drops every glyph.
    void Clear();

private:
    bool Allocate(glm::ivec2 size, glm::ivec2& position);

    int width_, height_, maxHeight_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    uint32_t generation_ = 1;
    // Shelf packing: glyphs fill the current row left to right, rows stack downward.
    glm::ivec2 cursor_{0};
    int rowHeight_ = 0;
    bool full_ = false;
    bool grewThisFrame_ = false;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
};

} // namespace vesk
