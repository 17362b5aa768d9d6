#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

/// Moves its object steadily along a world direction every frame while allowed.
class AxisMover : public Component {
public:
    /// Metres per second along `_axis` (for a unit `_axis`).
    float _speed = 1.0f;
    /// World direction of the move; its length multiplies the speed.
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};
    /// Moves only while set.
    bool canMove = true;

    /// One step of the move.
    void Update() override;
};

} // namespace vesk
