#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace vesk {

/// A TrueType font read from a file, owned by a FontLibrary. Sizes are in em: at size 20 the
/// font's em square is 20 units tall, whatever the units (canvas units for layout, pixels for
/// rasterizing).
class Font {
public:
    /// The font every text uses unless told otherwise (fonts-dejavu-core).
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Small number, unique among the fonts of its library (keys the glyph atlas).
    int Id() const { return id_; }
    const std::string& Path() const { return path_; }

    /// The glyph of `codepoint`; 0 (the font's missing-glyph box) when the font lacks it.
    int GlyphIndex(char32_t codepoint) const;
    /// Height above the baseline at `size`.
    float Ascent(float size) const;
    /// Depth below the baseline at `size` (negative).
    float Descent(float size) const;
    /// Baseline-to-baseline distance of single-spaced lines at `size`.
    float LineHeight(float size) const;
    /// Pen advance after `glyph` at `size`.
    float Advance(int glyph, float size) const;
    /// Extra pen advance between `left` and `right` at `size` (usually negative or zero).
    float Kerning(int left, int right, float size) const;

    /// The bitmap box of `glyph` at `pixelSize` pixels per em: its top-left relative to the pen
    /// on the baseline (y down) and its size in pixels (zero for blank glyphs).
    void GlyphBox(int glyph, int pixelSize, glm::ivec2& offset, glm::ivec2& size) const;
    /// Writes the coverage of `glyph` at `pixelSize` into `size` pixels at `out`, rows `stride`
    /// bytes apart; `size` as GlyphBox gave it.
    void Rasterize(int glyph, int pixelSize, unsigned char* out, glm::ivec2 size, int stride) const;

private:
    friend class FontLibrary;
    struct Info;
    Font(std::string path, std::vector<unsigned char> data, int id);
    // The font file at `path` with `id`; nullptr, the error logged, when it cannot be read or
    // holds no TrueType font.
    static std::unique_ptr<Font> Read(const std::string& path, int id);
    float ScaleFor(float size) const;

    std::string path_;
    std::vector<unsigned char> data_;
    std::unique_ptr<Info> info_;
    int id_;
};

} // namespace vesk
