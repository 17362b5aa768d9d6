#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

/// Moves its object by a random offset in world space before the first frame.
class RandomSwiftApplier : public Component {
public:
    /// Each offset component is drawn in [-amplitude, amplitude], metres.
    float _amplitude = 1.0f;
    /// Multiplies the drawn offset per world axis; 0 leaves an axis alone.
    glm::vec3 _axes{1.0f, 1.0f, 1.0f};

    /// Draws and applies the offset now (a builder with its own random stream calls it); Start
    /// then leaves it.
    void Apply();
    /// Applies the offset unless Apply ran.
    void Start() override;

private:
    bool applied_ = false;
};

} // namespace vesk
