/*
 * Caches glyph bitmaps in one texture, packing them left to right in rows. Find looks a glyph up
 * by its key and, on a miss, measures it, reserves a padded place and rasterizes straight into the
 * pixels. Once Allocate fails, Find takes no new glyphs until the atlas is cleared, which
 * BeginFrame does, though cached ones are still found.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace vesk {
namespace {
// One empty texel around each glyph keeps linear filtering from bleeding neighbours in.
constexpr int kPadding = 1;

uint64_t Key(const Font& font, int glyph, int pixelSize) {
    return (static_cast<uint64_t>(font.Id()) << 48) | (static_cast<uint64_t>(pixelSize & 0xFFFF) << 32) |
           static_cast<uint32_t>(glyph);
}
} // namespace

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : width_(width), height_(height), maxHeight_(std::max(height, maxHeight)),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    cursor_ = {0, 0};
    rowHeight_ = 0;
    full_ = false;
    ++version_;
    ++generation_;
}

void GlyphAtlas::BeginFrame() {
    if (full_) Clear();
    grewThisFrame_ = false;
}

bool GlyphAtlas::Allocate(glm::ivec2 size, glm::ivec2& position) {
    const glm::ivec2 padded = size + 2 * kPadding;
    if (padded.x > width_) return false;
    if (cursor_.x + padded.x > width_) {
        cursor_ = {0, cursor_.y + rowHeight_};
        rowHeight_ = 0;
    }
    while (cursor_.y + padded.y > height_) {
        // From 512 rows with a limit of 4096 the height goes 1024, 2048, 4096; the next doubling
        // is refused.
        if (height_ * 2 > maxHeight_) return false;
        // Rows keep their place when the atlas grows downward; only v coordinates change.
        height_ *= 2;
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
        grewThisFrame_ = true;
    }
    // An 8 by 10 glyph reserves 10 by 12 texels and starts one texel in from the corner.
    position = cursor_ + kPadding;
    cursor_.x += padded.x;
    rowHeight_ = std::max(rowHeight_, padded.y);
    return true;
}

const AtlasGlyph* GlyphAtlas::Find(const Font& font, int glyphIndex, int pixelSize) {
    const uint64_t key = Key(font, glyphIndex, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;
    AtlasGlyph g;
    font.GlyphBox(glyphIndex, pixelSize, g.offset, g.size);
    if (g.size.x > 0 && !Allocate(g.size, g.atlasPosition)) {
        full_ = true;
        return nullptr;
    }
    // Blank glyphs take no texels but are still cached below, so they are measured once.
    if (g.size.x > 0) {
        uint8_t* at = pixels_.data() + static_cast<size_t>(g.atlasPosition.y) * width_ + g.atlasPosition.x;
        font.Rasterize(glyphIndex, pixelSize, at, g.size, width_);
        ++version_;
    }
    // unordered_map keeps element addresses when it rehashes, so the returned pointer stays good
    // until Clear.
    return &glyphs_.emplace(key, g).first->second;
}

} // namespace vesk
