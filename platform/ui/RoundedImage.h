#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Graphic.h"

namespace vesk {

/// A rectangle with rounded corners, drawn procedurally (no texture needed).
class RoundedImage final : public Graphic {
public:
    /// Asset-relative image path shown inside the shape; empty draws the plain colour.
    std::string texture;
    /// Corner radii in canvas units: top-left, top-right, bottom-right, bottom-left. Each is
    /// drawn at most half the rect's shorter side; negative counts as 0.
    glm::vec4 radii{0.0f};

    /// Sets all four corner radii to `radius`.
    void SetRadius(float radius) { radii = glm::vec4(radius); }

    void Populate(UiDrawContext& ctx) override;
};

} // namespace vesk
