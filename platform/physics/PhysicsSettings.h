#pragma once

#include <glm/glm.hpp>

#include "platform/physics/LayerCollisionMatrix.h"

namespace vesk {

/// Settings every physics world of the running game shares.
struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f}; ///< m/s², applied to bodies that use gravity
    LayerCollisionMatrix layers;           ///< which layers collide and trigger
};

} // namespace vesk
