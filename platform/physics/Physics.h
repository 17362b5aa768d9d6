#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace vesk {

class Collider;

/// Queries and settings of the running physics, on the world of the engine's active scene. Each
/// raises Error when no PhysicsModule runs; a scene without physics components hits nothing.
/// Directions need not be unit length; a zero or non-finite direction, or a distance of 0 or
/// below, hits nothing. Triggers are hit unless `triggers` says Ignore.
struct Physics {
    /// Unlimited query distance.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest hit along the ray within `maxDistance` metres, against colliders on layers of
    /// `mask`; `hit` is written only on a hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                        RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Include);
    /// Whether the ray hits anything.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything(), QueryTriggers triggers = QueryTriggers::Include);
    /// One hit per collider along the ray (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                                              QueryTriggers triggers = QueryTriggers::Include);
    /// The colliders overlapping a box (`halfExtents` in metres, turned by `rotation`).
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                             LayerMask mask = LayerMask::Everything(),
                                             QueryTriggers triggers = QueryTriggers::Include);

    /// m/s², default (0, -9.81, 0).
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
    /// Makes layers `a` and `b` (0..31) ignore each other (or collide again with false).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// Whether layers `a` and `b` ignore each other.
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Reads transforms moved by code into the active scene's world now, for queries before the
    /// next step.
    static void SyncTransforms();
};

} // namespace vesk
