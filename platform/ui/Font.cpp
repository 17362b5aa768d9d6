/*
 * Loads a font file into memory, checks that it can be parsed and answers metric and bitmap
 * queries through stb_truetype. Read builds the Font around the file's bytes first, because the
 * parser state keeps pointing into them, then validates them and initialises that state. The
 * metric methods scale font units to the requested em size, and GlyphBox gives the size of the
 * bitmap that Rasterize fills.
 */
#include "platform/ui/Font.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"

// The implementation stays private to this file, so that another user of stb_truetype cannot clash.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace vesk {

struct Font::Info {
    stbtt_fontinfo font{};
};

namespace {
// A font collection's header: tag, version, font count and the first font's offset.
constexpr size_t kCollectionHeader = 16;
// A font's table directory: its header, then one 16-byte record per table.
constexpr size_t kDirectoryHeader = 12;
constexpr size_t kTableRecord = 16;

// The caller must have checked that the bytes read lie within data. Bytes 0x01 0x02 give 0x0102,
// which is 258.
uint32_t BigEndian(const std::vector<unsigned char>& data, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | data[at + static_cast<size_t>(i)];
    return value;
}

// stb_truetype reads the headers and the tables they name without bounds checks, so a truncated
// file must be caught here: the directory at `start` and every table it lists lie inside `data`.
bool TablesFit(const std::vector<unsigned char>& data, size_t start) {
    if (start + kDirectoryHeader > data.size()) return false;
    const size_t tables = BigEndian(data, start + 4, 2);
    // With 17 tables the directory takes 12 + 17 * 16 = 284 bytes from start; the records may be
    // read only once those are known to exist.
    if (start + kDirectoryHeader + tables * kTableRecord > data.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = start + kDirectoryHeader + i * kTableRecord;
        // Offset and length are 32 bits each, so they are added in 64 bits; a 32-bit sum could
        // wrap round to a small value and pass the check.
        const uint64_t end = uint64_t{BigEndian(data, record + 8, 4)} + BigEndian(data, record + 12, 4);
        if (end > data.size()) return false;
    }
    return true;
}
} // namespace

Font::Font(std::string path, std::vector<unsigned char> data, int id)
    : path_(std::move(path)), data_(std::move(data)), info_(std::make_unique<Info>()), id_(id) {}

// Defined here, where Info is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Read(const std::string& path, int id) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("font " + path + ": cannot read the file");
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = std::unique_ptr<Font>(new Font(path, std::move(data), id));
    // The order matters: data under 16 bytes yields -1 before the header is read, a negative
    // offset stops before the cast to size_t, and the tables are checked before stb_truetype
    // parses them.
    const int offset = font->data_.size() < kCollectionHeader ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !TablesFit(font->data_, static_cast<size_t>(offset)) ||
        !stbtt_InitFont(&font->info_->font, font->data_.data(), offset)) {
        Log::Error("font " + path + ": not a TrueType font");
        return nullptr;
    }
    return font;
}

float Font::ScaleFor(float size) const { return stbtt_ScaleForMappingEmToPixels(&info_->font, size); }

int Font::GlyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
}

float Font::Ascent(float size) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    return static_cast<float>(ascent) * ScaleFor(size);
}

float Font::Descent(float size) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    return static_cast<float>(descent) * ScaleFor(size);
}

float Font::LineHeight(float size) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    // Descent is negative, so subtracting it adds: 900, -200 and 50 font units make 1150 before
    // scaling.
    return static_cast<float>(ascent - descent + gap) * ScaleFor(size);
}

float Font::Advance(int glyph, float size) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &advance, &bearing);
    return static_cast<float>(advance) * ScaleFor(size);
}

float Font::Kerning(int left, int right, float size) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, left, right)) * ScaleFor(size);
}

// Uses the same scale as Rasterize, so the box matches the bitmap drawn later.
void Font::GlyphBox(int glyph, int pixelSize, glm::ivec2& offset, glm::ivec2& size) const {
    const float scale = ScaleFor(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->font, glyph, scale, scale, &x0, &y0, &x1, &y1);
    offset = {x0, y0};
    size = {x1 - x0, y1 - y0};
    if (size.x <= 0 || size.y <= 0) size = {0, 0};
}

void Font::Rasterize(int glyph, int pixelSize, unsigned char* out, glm::ivec2 size, int stride) const {
    const float scale = ScaleFor(static_cast<float>(pixelSize));
    stbtt_MakeGlyphBitmap(&info_->font, out, size.x, size.y, stride, scale, scale, glyph);
}

} // namespace vesk
