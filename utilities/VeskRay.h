#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace vesk {

class Transform;

/// Raycast queries from a transform: one ray, one along its forward direction, and a fan of rays
/// around the world's vertical axis. Rays start at the transform's position, hit colliders on the
/// layers of `layerMask` (triggers included) and raise Error when the transform's engine has no PhysicsModule.
///
/// Editor aids of these queries (a debug line per ray and the pause after each cast that
/// CoreSettings.raycastDebugPauseEnabled asks for) have no counterpart in a build without an
/// editor, so a cast does exactly the query.
struct VeskRay {
    /// The first hit along `direction` within `length` metres; none on a miss.
    static std::optional<RaycastHit> GetHit(const Transform& transform, const glm::vec3& direction, float length,
                                            LayerMask layerMask);
    /// Whether that ray hits.
    static bool IsHit(const Transform& transform, const glm::vec3& direction, float length, LayerMask layerMask);
    /// GetHit along the transform's forward direction.
    static std::optional<RaycastHit> GetForwardHit(const Transform& transform, float length, LayerMask layerMask);
    static bool IsForwardHit(const Transform& transform, float length, LayerMask layerMask);

    /// Direction of ray `index` of a fan of `raysCount`: `normal` turned about world up by
    /// (360 / raysCount) × index degrees.
    static glm::vec3 FanDirection(const glm::vec3& normal, int index, int raysCount);
    /// The hits of a fan of `raysCount` rays (none for a count of 0 or below), in ray order; misses left out.
    static std::vector<RaycastHit> GetHitAngular(const Transform& transform, const glm::vec3& normal, float length,
                                                 LayerMask layerMask, int raysCount);
    /// Whether any ray of the fan hits.
    static bool IsHitAngular(const Transform& transform, const glm::vec3& normal, float length, LayerMask layerMask,
                             int raysCount);
    /// The plain mean of the fan angles (degrees, no wrap-around) of the rays that hit; none when
    /// none hit. Hits at 0 and 315 degrees give 157.5.
    static std::optional<float> GetAverageHitAngle(const Transform& transform, const glm::vec3& normal, float length,
                                                   LayerMask layerMask, int raysCount);
};

} // namespace vesk
