#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace vesk {

class Collider;
class Scene;

/// Queries on the physics world of `scene` and settings of the physics module of its engine, as a
/// component asks them: `Physics::Raycast(GetGameObject().GetScene(), ...)`. Each raises Error when
/// the scene's engine has no PhysicsModule; a scene without physics components hits nothing.
/// Directions need not be unit length; a zero or non-finite direction, or a distance of 0 or
/// below, hits nothing. Triggers are hit unless `triggers` says Ignore.
struct Physics {
    /// Unlimited query distance.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest hit along the ray within `maxDistance` metres, against colliders on layers of
    /// `mask`; `hit` is written only on a hit.
    static bool Raycast(const Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                        RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Include);
    /// Whether the ray hits anything.
    static bool Raycast(const Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything(), QueryTriggers triggers = QueryTriggers::Include);
    /// One hit per collider along the ray (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                                              QueryTriggers triggers = QueryTriggers::Include);
    /// The colliders overlapping a box (`halfExtents` in metres, turned by `rotation`).
    static std::vector<Collider*> OverlapBox(const Scene& scene, const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                             LayerMask mask = LayerMask::Everything(),
                                             QueryTriggers triggers = QueryTriggers::Include);

    /// m/s², default (0, -9.81, 0).
    static glm::vec3 Gravity(const Scene& scene);
    /// Raises Error when not finite.
    static void SetGravity(const Scene& scene, const glm::vec3& gravity);
    /// Makes layers `a` and `b` (0..31) ignore each other (or collide again with false).
    static void IgnoreLayerCollision(const Scene& scene, int a, int b, bool ignore = true);
    /// Whether layers `a` and `b` ignore each other.
    static bool GetIgnoreLayerCollision(const Scene& scene, int a, int b);
    /// Reads transforms moved by code into the scene's world now, for queries before the next step.
    static void SyncTransforms(const Scene& scene);
};

} // namespace vesk
