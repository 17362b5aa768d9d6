#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/math/UiRect.h"
#include "platform/ui/GlyphAtlas.h"

namespace vesk {

class Canvas;
class RenderTexture;
class Scene;

/// Which texture a quad samples: none, the glyph atlas, or an image listed in the draw list.
using UiTextureId = uint32_t;
/// Solid colour: the quad is filled with its colour.
inline constexpr UiTextureId kUiNoTexture = 0;
/// The glyph atlas: its one channel is coverage, used as alpha; the colour gives the rest.
inline constexpr UiTextureId kUiGlyphAtlas = 1;
/// The first id of an image file; `UiDrawList::TexturePath(id)` names it.
inline constexpr UiTextureId kUiFirstImage = 2;
/// The first id of a render texture a camera draws into; `UiDrawList::RenderTextureOf(id)` names
/// it. Its pixels hold colour already multiplied by alpha, as blending onto transparent leaves them.
inline constexpr UiTextureId kUiFirstRenderTexture = 0x80000000u;

/// One rectangle of the interface, in screen pixels with the origin at the bottom-left (y up).
/// The renderer draws the quads in list order (later ones on top) with alpha blending, sampling
/// texture x colour (component-wise), discarding what lies outside `clip`.
///
/// Texture coordinates: `uv0` belongs to the rect's bottom-left corner and `uv1` to its top-right
/// one (either may be the larger); v = 0 is the first texel row in memory. Image files are
/// therefore loaded bottom row first (flipped, as OpenGL expects), while the glyph atlas is
/// uploaded as it is.
///
/// A quad with a non-zero corner radius is a rounded rectangle: the renderer cuts each corner
/// with a quarter circle of that radius (pixels, at most half the shorter side), anti-aliased
/// over about one pixel. A quad with an `edgeSoftness` above 1 (a soft shadow) is the shape inset
/// by half the softness beyond that pixel, its edge fading over `edgeSoftness` pixels centred on
/// the shape's edge, out to the quad's own edge.
///
/// A glyph quad with a non-zero `glyphSpread` draws its glyph thickened by that many texture
/// coordinates in every direction (a text outline or shadow): the quad is larger than the glyph,
/// and the renderer samples only inside `glyphBox`, so neighbours in the atlas never bleed in.
struct UiQuad {
    UiRect rect;                       ///< where, in screen pixels
    glm::vec2 uv0{0.0f, 0.0f};         ///< texture coordinate at the rect's bottom-left corner
    glm::vec2 uv1{1.0f, 1.0f};         ///< texture coordinate at the rect's top-right corner
    Color color = Color::White();      ///< straight (not premultiplied) alpha
    UiTextureId texture = kUiNoTexture;
    UiRect clip;                       ///< screen pixels; the renderer scissors to it
    glm::vec4 cornerRadii{0.0f};       ///< pixels: top-left, top-right, bottom-right, bottom-left
    float edgeSoftness = 1.0f;         ///< pixels the edge fades over, centred on it; 1 or more
    glm::vec2 glyphSpread{0.0f};       ///< glyph quads: thickening in texture coordinates (u, v), 0 or more
    glm::vec4 glyphBox{0.0f};          ///< glyph quads with a spread: the glyph's texture box (u0, v0, u1, v1), min first
};

/// Everything the interface draws in one frame: quads in drawing order, the images they name and
/// its own glyph atlas. `Build(scene)` fills it from the enabled canvases of the scene, lowest sort
/// order first; the renderer calls it once per frame and draws the result over the 3D scene.
/// Rebuilding reuses the list's storage, so a steady interface allocates nothing.
class UiDrawList {
public:
    /// Lays out every enabled canvas of `scene` and rebuilds the quads from them.
    void Build(const Scene& scene);

    /// The quads of the last build, in drawing order.
    const std::vector<UiQuad>& Quads() const { return quads_; }
    /// The asset-relative path of image `id` ("textures/Coin.png"); ids stay the same for the
    /// life of this list, so the renderer may keep its loaded textures by id. Throws Error for an
    /// id that names no image.
    const std::string& TexturePath(UiTextureId id) const;
    /// Number of image ids handed out: they are kUiFirstImage .. kUiFirstImage + count - 1.
    size_t ImageCount() const { return texturePaths_.size(); }
    /// The render texture of `id`, or nullptr when `id` names none of the last build's.
    RenderTexture* RenderTextureOf(UiTextureId id) const;
    /// Some quad of the last build shows `texture`.
    bool Shows(const RenderTexture& texture) const;
    /// The glyph atlas the text quads sample; the list owns it, so it lives as long as the list's drawer.
    const GlyphAtlas& Atlas() const { return atlas_; }

    // Filled by the graphics while the list is built.
    /// Removes the quads (the image ids stay).
    void Clear() { quads_.clear(); }
    /// Appends a quad unless it lies wholly outside its clip rect or has no area.
    void Add(const UiQuad& quad);
    /// The id of image `path` (asset-relative), handing out a new one the first time.
    UiTextureId ImageId(std::string_view path);
    /// The id of `texture` for this build (render textures may go between frames, so their ids
    /// are handed out anew each build).
    UiTextureId RenderTextureId(RenderTexture& texture);

private:
    std::vector<UiQuad> quads_;
    std::vector<std::string> texturePaths_;
    std::vector<RenderTexture*> renderTextures_; // this build's, by id - kUiFirstRenderTexture
    std::vector<Canvas*> canvases_; // this build's canvases in drawing order, kept to reuse its storage
    GlyphAtlas atlas_;
    bool atlasFullReported_ = false;
};

} // namespace vesk
