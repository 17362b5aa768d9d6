#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

namespace vesk {

/// Holds chosen world axes of its object's position, and optionally its rotation, at the values
/// they had when the object was created.
class TransformFreezer : public Component {
public:
    /// Holds the world x position.
    bool freezeX = false;
    /// Holds the world y position.
    bool freezeY = false;
    /// Holds the world z position.
    bool freezeZ = false;
    /// Holds the world rotation.
    bool freezeRotation = false;
    /// World position remembered at creation, metres.
    glm::vec3 initialPosition{0.0f};
    /// World rotation remembered at creation.
    glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};

    /// Remembers the world position and rotation.
    void Awake() override;
    /// Puts the frozen values back.
    void Update() override;
};

} // namespace vesk
