/*
 * Turns a string into glyph quads for the draw list. Populate gets the layout, which is rebuilt
 * only when the text, style or size changed, then adds up to three passes of quads: shadow,
 * outline and the text itself. The layout is in canvas units while glyph bitmaps are made at a
 * pixel size, and AddGlyphQuads brings the two together. It takes its font from laidStyle_, so
 * Layout has to run first.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/data/AssetDatabase.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneServices.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace vesk {
namespace {
// Glyphs are rasterized at the size they show on screen, within these bounds.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
} // namespace

Text::Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }

const Font* Text::FontInUse() const {
    const SceneServices& services = GetGameObject().GetScene().Services();
    if (!services.fonts) {
        if (!reportedNoFonts_) Log::Error("Text on '" + Name() + "': the scene has no font library; showing no text");
        reportedNoFonts_ = true;
        return nullptr;
    }
    if (font.empty()) return services.fonts->Default();
    if (font == foundFont_) return fontFound_;
    // Remembered before the lookup, so a failed path keeps its null result and is searched and
    // reported once, until font changes.
    foundFont_ = font;
    fontFound_ = nullptr;
    const AssetDatabase* assets = services.assets;
    // Without an asset database a Missing result is made up here, so both failures share the error
    // message below.
    const AssetFile file = assets ? assets->Folder().Locate(font) : AssetFile{AssetFile::Status::Missing, {}, "needs an asset folder"};
    if (file.Found()) fontFound_ = services.fonts->Load(file.file.string());
    else Log::Error("Text on '" + Name() + "': font \"" + font + "\" " + file.problem + "; showing no text");
    return fontFound_;
}

void Text::Start() {
    // Start corrects the value once; the field can still change later, so Populate checks it
    // again.
    if (fontSize <= 0) {
        Log::Warning("Text on '" + Name() + "': fontSize must be above 0; using 14");
        fontSize = 14;
    }
    if (lineSpacing <= 0) {
        Log::Warning("Text on '" + Name() + "': lineSpacing must be above 0; using 1");
        lineSpacing = 1.0f;
    }
}

const TextLayout& Text::Layout() {
    const RectTransform* rt = Rect();
    const glm::vec2 size = rt ? rt->Size() : glm::vec2(0.0f);
    const TextStyle style{FontInUse(), static_cast<float>(fontSize), alignment, wrap, lineSpacing};
    // Position and colour play no part here, so moving or fading a label reuses the glyphs already
    // laid out.
    if (text != laidText_ || style != laidStyle_ || size != laidSize_) {
        layout_.Build(text, style, size);
        laidText_ = text;
        laidStyle_ = style;
        laidSize_ = size;
    }
    return layout_;
}

void Text::Populate(UiDrawContext& ctx) {
    const RectTransform* rt = Rect();
    if (!rt || fontSize <= 0) return;
    const TextLayout& layout = Layout();
    // The font is null when FontInUse failed, and AddGlyphQuads dereferences it unchecked.
    if (!laidStyle_.font || layout.Glyphs().empty()) return;

    // A font size of 14 at a canvas scale of 1.5 is rasterized at 21 pixels. The element's own
    // scale is left out and made up for by stretching in AddGlyphQuads.
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * ctx.canvasScale)), kMinPixelSize, kMaxPixelSize);
    const glm::vec2 scale = PixelScale();
    // Outline and shadow are sized in canvas units, like the font, and scale with the element.
    const float unit = std::min(std::abs(scale.x), std::abs(scale.y));
    const float outlinePixels = outline.Visible() ? std::min(outline.width, TextOutline::kMaxWidth) * unit : 0.0f;
    const Color tint = DrawColor();
    if (shadow.Visible()) {
        const glm::vec2 offset = glm::clamp(shadow.offset, glm::vec2(-TextShadow::kMaxOffset), glm::vec2(TextShadow::kMaxOffset));
        // The shadow gets the outline's spread too, so it matches the outlined shape. Its alpha
        // follows the text: 0.5 under text at 0.5 draws at 0.25.
        AddGlyphQuads(ctx, Color(shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a * tint.a), outlinePixels,
                      offset * scale, pixelSize);
    }
    // The outline fades with the text, so a fading label leaves no dark ghost behind.
    if (outlinePixels > 0.0f)
        AddGlyphQuads(ctx, Color(outline.color.r, outline.color.g, outline.color.b, outline.color.a * tint.a), outlinePixels,
                      glm::vec2(0.0f), pixelSize);
    // Added last, with no spread, so the text itself lies over its shadow and outline.
    AddGlyphQuads(ctx, tint, 0.0f, glm::vec2(0.0f), pixelSize);
}

void Text::AddGlyphQuads(UiDrawContext& ctx, Color tint, float spreadPixels, glm::vec2 shift, int pixelSize) const {
    const Font& f = *laidStyle_.font;
    const glm::vec2 scale = PixelScale();
    // Texels of the rasterized glyph to screen pixels (1 unless the element itself is scaled).
    const glm::vec2 texel = scale * (static_cast<float>(fontSize) / static_cast<float>(pixelSize));
    const UiRect local = Rect()->Rect();
    // Pen positions count from the rect's bottom-left corner; the shift is already in screen
    // pixels and is added after the transform.
    const glm::vec2 origin = glm::vec2(GetTransform().TransformPoint({local.x, local.y, 0.0f})) + shift;
    const glm::vec2 atlasSize(static_cast<float>(ctx.atlas.Width()), static_cast<float>(ctx.atlas.Height()));
    // The spread in texture coordinates: screen pixels to texels to the atlas's unit square.
    const glm::vec2 spread = spreadPixels > 0.0f ? spreadPixels / glm::abs(texel) / atlasSize : glm::vec2(0.0f);

    UiQuad q;
    q.color = tint;
    q.clip = ctx.clip;
    q.texture = kUiGlyphAtlas;
    q.glyphSpread = spread;
    for (const LaidGlyph& g : layout_.Glyphs()) {
        const AtlasGlyph* a = ctx.atlas.Find(f, g.glyph, pixelSize);
        // Glyphs that are unavailable or have no width, as a blank may, add no quad.
        if (!a || a->size.x == 0) continue;
        const glm::vec2 pen = origin + g.pen * scale;
        const glm::vec2 size = glm::vec2(a->size) * texel;
        const float left = pen.x + static_cast<float>(a->offset.x) * texel.x;
        // Screen y grows upward while the bitmap offset counts downward, hence the minus.
        const float top = pen.y - static_cast<float>(a->offset.y) * texel.y;
        // Grown on all four sides: a glyph 10 pixels wide with a spread of 2 gets a quad 14 wide,
        // its left edge 2 further left.
        q.rect = UiRect(left - spreadPixels, top - size.y - spreadPixels, size.x + 2 * spreadPixels, size.y + 2 * spreadPixels);
        const glm::vec2 t0 = glm::vec2(a->atlasPosition) / atlasSize;
        const glm::vec2 t1 = glm::vec2(a->atlasPosition + a->size) / atlasSize;
        // The bitmap's first row is its top: the quad's bottom edge samples the last row.
        q.uv0 = {t0.x - spread.x, t1.y + spread.y};
        // The texture window widens by the same spread as the quad, so the glyph keeps its size
        // inside the larger quad.
        q.uv1 = {t1.x + spread.x, t0.y - spread.y};
        // Holds the glyph's own bounds in the atlas, without the spread, since the widened window
        // can reach into neighbouring glyphs.
        if (spreadPixels > 0.0f) q.glyphBox = {t0.x, t0.y, t1.x, t1.y};
        ctx.list.Add(q);
    }
}

} // namespace vesk
