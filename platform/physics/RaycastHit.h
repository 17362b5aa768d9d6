#pragma once

#include <glm/glm.hpp>

#include "platform/base/Object.h"

namespace vesk {

class Collider;
class Rigidbody;

/// Whether a query reports trigger colliders.
enum class QueryTriggers {
    Include, ///< triggers are hit like solid colliders
    Ignore,  ///< triggers are passed through
};

/// What a ray hit.
struct RaycastHit {
    glm::vec3 point{0.0f};     ///< world position of the hit
    glm::vec3 normal{0.0f};    ///< unit surface normal at the hit, facing the ray's origin side
    float distance = 0.0f;     ///< metres from the ray's origin to `point`
    Ref<Collider> collider;    ///< the collider hit
    Ref<Rigidbody> rigidbody;  ///< the body the collider belongs to; empty for a static collider
};

} // namespace vesk
