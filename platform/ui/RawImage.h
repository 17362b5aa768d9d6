#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/base/Object.h"
#include "platform/ui/Graphic.h"

namespace vesk {

class RenderTexture;

/// A rect showing part of a texture, chosen by a uv rect: an image file, or what a camera drew
/// into a render texture (blended over what lies below, so effects overlay the game).
class RawImage final : public Graphic {
public:
    /// Asset-relative image path; empty draws the plain colour.
    std::string texture;
    /// Shown instead of `texture` while set; may be missing. A camera drawing into it draws only
    /// in frames where some image shows it.
    Ref<RenderTexture> renderTexture;
    /// The part of the texture shown: x, y of its bottom-left corner, width, height (0..1 each
    /// for the whole texture; larger values repeat it if the renderer wraps).
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Populate(UiDrawContext& ctx) override;
};

} // namespace vesk
