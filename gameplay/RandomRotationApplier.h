#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

/// Turns its object by a random amount about its own axes before the first frame.
class RandomRotationApplier : public Component {
public:
    /// Each Euler angle of the turn is drawn in [-amplitude, amplitude], degrees.
    float _amplitude = 10.0f;
    /// Multiplies the drawn angles per axis; 0 leaves an axis alone.
    glm::vec3 _axes{1.0f, 1.0f, 1.0f};

    /// Draws and applies now (a builder with its own random stream calls it); Start then leaves it.
    void Apply();
    /// Applies the turn unless Apply ran.
    void Start() override;

private:
    bool applied_ = false;
};

} // namespace vesk
