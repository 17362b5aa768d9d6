#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Graphic.h"

namespace vesk {

/// A soft shadow under an interface panel: the panel's shape in one colour, moved and blurred,
/// drawn just before it. Off while its colour is transparent.
struct PanelShadow {
    /// Farthest a file may move the shadow, canvas units in each axis.
    static constexpr float kMaxOffset = 64.0f;
    /// Widest blur a file may ask for, canvas units.
    static constexpr float kMaxSoftness = 64.0f;

    /// Colour of the shadow; transparent (off) unless told otherwise.
    Color color = Color::Clear();
    /// Where it sits from the panel, canvas units (x right, y up), each within -kMaxOffset..kMaxOffset.
    glm::vec2 offset{0.0f, -6.0f};
    /// Width of its blurred edge, canvas units, 0..kMaxSoftness.
    float softness = 12.0f;

    bool Visible() const { return color.a > 0.0f; }
};

/// A rectangle with rounded corners, drawn procedurally (no texture needed), with an optional
/// soft shadow under it in the same draw.
class RoundedImage final : public Graphic {
public:
    /// Asset-relative image path shown inside the shape; empty draws the plain colour.
    std::string texture;
    /// Corner radii in canvas units: top-left, top-right, bottom-right, bottom-left. Each is
    /// drawn at most half the rect's shorter side; negative counts as 0.
    glm::vec4 radii{0.0f};
    /// Soft shadow drawn under the shape; off by default.
    PanelShadow shadow;

    /// Sets all four corner radii to `radius`.
    void SetRadius(float radius) { radii = glm::vec4(radius); }

    void Populate(UiDrawContext& ctx) override;
};

} // namespace vesk
