#pragma once

#include <glm/glm.hpp>

namespace vesk {

/// A half-line from `origin` along `direction` (world space, direction of unit length).
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    /// The point `distance` metres along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace vesk
