#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

/// Gives its object a random uniform scale before the first frame.
class RandomScaleApplier : public Component {
public:
    /// The scale factor is drawn from this range (x one end, y the other).
    glm::vec2 _scaleRange{0.8f, 1.2f};
    /// Multiplies the current local scale instead of replacing it.
    bool _isRelative = false;

    /// Draws and applies now (a builder with its own random stream calls it); Start then leaves it.
    void Apply();
    /// Applies the scale unless Apply ran.
    void Start() override;

private:
    bool applied_ = false;
};

} // namespace vesk
