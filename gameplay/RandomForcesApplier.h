#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

/// Gives the rigid body on its object one random push and one random spin before the first frame.
class RandomForcesApplier : public Component {
public:
    /// Each impulse component is drawn in [-range, range], newton-seconds.
    float _forceRange = 1.0f;
    /// Multiplies the drawn impulse per world axis; 0 leaves an axis alone.
    glm::vec3 _forceAxes{1.0f, 1.0f, 1.0f};
    /// Each angular impulse component is drawn in [-range, range], newton-metre-seconds.
    float _torqueRange = 1.0f;
    /// Multiplies the drawn angular impulse per world axis (scene files name it "__torqueAxes").
    glm::vec3 _torqueAxes{1.0f, 1.0f, 1.0f};

    /// Applies the impulses; without a rigid body it logs an error.
    void Start() override;
};

} // namespace vesk
