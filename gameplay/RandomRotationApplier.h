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

    /// Applies the turn.
    void Start() override;
};

} // namespace vesk
