#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/display/GlProgram.h"

namespace vesk {

class RenderTargets;
class TextureCache;
class UiDrawList;

/// Draws an interface draw list over what is in the bound framebuffer: instanced quads with
/// colour, optional texture, clip rect, rounded corners and thickened glyphs (text outlines and
/// shadows). Solid and text quads share one draw; a new draw starts only where the image texture
/// changes. Render textures are shown from `targets`; one nothing was drawn into is not shown.
/// Needs a current GL 3.3 context.
class UiRenderer {
public:
    UiRenderer(TextureCache& textures, const RenderTargets& targets);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Draws `list` on a screen of `width` x `height` pixels; returns the draw calls issued.
    int Draw(const UiDrawList& list, int width, int height);

private:
    struct QuadInstance {
        glm::vec4 rect;   // x, y, width, height in pixels
        glm::vec4 uv;     // u0, v0 at the bottom-left corner, u1, v1 at the top-right one
        glm::vec4 color;
        glm::vec4 clip;   // x0, y0, x1, y1 in pixels
        glm::vec4 radii;  // top-left, top-right, bottom-right, bottom-left
        glm::vec4 params; // texture kind: 0 none, 1 glyph atlas, 2 image, 3 premultiplied image; glyph spread (u, v); edge softness
        glm::vec4 glyphBox; // texture box of a spread glyph (u0, v0, u1, v1)
    };

    void SyncAtlas(const UiDrawList& list);
    GLuint ImageTexture(const UiDrawList& list, uint32_t id);

    TextureCache& textures_;
    const RenderTargets& targets_;
    GlProgram program_;
    GLuint vao_ = 0, corners_ = 0, buffer_ = 0;
    size_t capacity_ = 0;
    GLuint atlas_ = 0;
    uint64_t atlasVersion_ = 0;
    std::vector<QuadInstance> instances_;
    std::vector<GLuint> images_; // by image id - kUiFirstImage; 0 until looked up
};

} // namespace vesk
