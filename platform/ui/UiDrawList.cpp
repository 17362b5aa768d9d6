/*
 * Gathers the quads of a scene's canvases and numbers the textures they sample. Image paths keep
 * their ids from one build to the next, while render textures are numbered again on each
 * populating pass. Layout runs once per build; populating runs again if the atlas moved its glyphs
 * during the first pass.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphAtlas.h"

namespace vesk {
const std::string& UiDrawList::TexturePath(UiTextureId id) const {
    // The lower bound is tested first because the ids are unsigned: 1 - kUiFirstImage would wrap
    // to a huge number.
    if (id < kUiFirstImage || id - kUiFirstImage >= texturePaths_.size())
        throw Error("texture id " + std::to_string(id) + " names no image of this draw list");
    return texturePaths_[id - kUiFirstImage];
}

UiTextureId UiDrawList::ImageId(std::string_view path) {
    for (size_t i = 0; i < texturePaths_.size(); ++i)
        if (texturePaths_[i] == path) return kUiFirstImage + static_cast<UiTextureId>(i);
    texturePaths_.emplace_back(path);
    return kUiFirstImage + static_cast<UiTextureId>(texturePaths_.size() - 1);
}

RenderTexture* UiDrawList::RenderTextureOf(UiTextureId id) const {
    if (id < kUiFirstRenderTexture || id - kUiFirstRenderTexture >= renderTextures_.size()) return nullptr;
    return renderTextures_[id - kUiFirstRenderTexture];
}

// Quads with other kinds of texture yield nullptr from the lookup, which never equals the address
// of a real texture.
bool UiDrawList::Shows(const RenderTexture& texture) const {
    for (const UiQuad& q : quads_)
        if (RenderTextureOf(q.texture) == &texture) return true;
    return false;
}

UiTextureId UiDrawList::RenderTextureId(RenderTexture& texture) {
    for (size_t i = 0; i < renderTextures_.size(); ++i)
        if (renderTextures_[i] == &texture) return kUiFirstRenderTexture + static_cast<UiTextureId>(i);
    // Only the pointer is kept, so the texture must outlive the use of this build's quads.
    renderTextures_.push_back(&texture);
    return kUiFirstRenderTexture + static_cast<UiTextureId>(renderTextures_.size() - 1);
}

void UiDrawList::Add(const UiQuad& quad) {
    if (quad.rect.IsEmpty() || quad.color.a <= 0) return;
    if (quad.clip.Intersect(quad.rect).IsEmpty()) return;
    quads_.push_back(quad);
}

void UiDrawList::Build(const Scene& scene) {
    atlas_.BeginFrame();
    Canvas::Ordered(scene, canvases_);
    for (Canvas* c : canvases_) c->UpdateLayout();
    // Glyphs placed before the atlas grew or was cleared carry stale coordinates: one more pass
    // finds every glyph of the frame already in place.
    for (int pass = 0; pass < 2; ++pass) {
        // Both lists restart together, since the quads hold ids that index renderTextures_;
        // keeping the first pass would also draw everything twice.
        quads_.clear();
        renderTextures_.clear();
        for (Canvas* c : canvases_) c->Populate(*this, atlas_);
        if (!atlas_.ChangedLayoutThisFrame()) return;
        atlas_.BeginFrame();
    }
    if (atlas_.ChangedLayoutThisFrame() && !atlasFullReported_) {
        atlasFullReported_ = true;
        Log::Warning("the glyph atlas is full: some text of this frame is not drawn");
    }
}

} // namespace vesk
