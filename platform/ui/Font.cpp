#include "platform/ui/Font.h"

#include <fstream>
#include <iterator>
#include <map>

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
// Path -> font; a null entry remembers a failed load so that its error is logged once.
std::map<std::string, std::unique_ptr<Font>>& Library() {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}
} // namespace

Font::Font(std::string path, std::vector<unsigned char> data, int id)
    : path_(std::move(path)), data_(std::move(data)), info_(std::make_unique<Info>()), id_(id) {}

Font::~Font() = default;

const Font* Font::Load(const std::string& path) {
    auto& fonts = Library();
    if (auto it = fonts.find(path); it != fonts.end()) return it->second.get();
    std::unique_ptr<Font>& slot = fonts[path];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("font " + path + ": cannot read the file");
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int id = static_cast<int>(fonts.size());
    auto font = std::unique_ptr<Font>(new Font(path, std::move(data), id));
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (font->data_.empty() || offset < 0 || !stbtt_InitFont(&font->info_->font, font->data_.data(), offset)) {
        Log::Error("font " + path + ": not a TrueType font");
        return nullptr;
    }
    slot = std::move(font);
    return slot.get();
}

const Font* Font::Default() {
    // Kept, so that asking every frame builds no path string.
    static const Font* font = Load(kDefaultPath);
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
