#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Graphic.h"

namespace vesk {

/// A rect showing part of a texture, chosen by a uv rect.
class RawImage final : public Graphic {
public:
    /// Asset-relative image path; empty draws the plain colour.
    std::string texture;
    /// The part of the texture shown: x, y of its bottom-left corner, width, height (0..1 each
    /// for the whole texture; larger values repeat it if the renderer wraps).
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Populate(UiDrawContext& ctx) override;
};

} // namespace vesk
