#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

class PhysicsWorld;
namespace detail {
struct ControllerRecord;
}

/// Which sides of a character controller touched something during a Move; flags combine.
enum class CollisionFlags : uint8_t {
    None = 0,
    Sides = 1,  ///< a wall (a surface steeper than the slope limit, or the capsule's side)
    Above = 2,  ///< a ceiling
    Below = 4,  ///< the ground
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
/// Whether `flags` has any of `which`.
constexpr bool Any(CollisionFlags flags, CollisionFlags which) { return (flags & which) != CollisionFlags::None; }

/// A kinematic capsule mover for walking characters: Move sweeps an upright capsule through the
/// scene's colliders (triggers left out, layers as the physics layer matrix lets the object's layer
/// collide), slides along what it meets, climbs steps up to `stepOffset` and moves the object's
/// transform, resting `skinWidth` above the ground. It is no rigid body and not in the simulation:
/// forces do not push it, it pushes nothing, and rays and overlaps do not see it (a kinematic
/// body with a collider on the object does, and the controller is not blocked by its own
/// object's colliders). Its Bullet shape belongs to the scene's physics world; without a
/// PhysicsModule, or switched off, it moves freely.
class CharacterController final : public Component {
public:
    CharacterController();
    ~CharacterController() override;

    /// Capsule radius, metres 0.01..100 (default 0.5).
    float radius = 0.5f;
    /// Whole capsule height, caps included, metres 0.01..100 (default 2); at least twice the radius counts.
    float height = 2.0f;
    /// Capsule centre in the object's local space (default origin; (0, height / 2, 0) puts the object at its feet).
    glm::vec3 center{0.0f};
    /// Steepest ground it stands and walks on, degrees 0..90 (default 45); steeper is a wall.
    float slopeLimit = 45.0f;
    /// Tallest step it climbs, metres 0..10 (default 0.3).
    float stepOffset = 0.3f;
    /// Gap kept between the capsule and what it touches, metres 0.001..1 (default 0.08).
    float skinWidth = 0.08f;

    /// Moves by `delta` metres in world space as far as the colliders let it, sliding along walls
    /// and stepping up small steps; what it touched on the way. A non-finite delta moves nothing.
    CollisionFlags Move(const glm::vec3& delta);
    /// Walks at the horizontal part of `velocity` (m/s) for this frame's time step, with the
    /// physics gravity pulling it down while it is in the air; returns whether it is grounded.
    bool SimpleMove(const glm::vec3& velocity);
    /// Whether the last move ended on the ground.
    bool IsGrounded() const { return grounded_; }
    /// Metres per second of the last move (its actual displacement over its time step).
    glm::vec3 Velocity() const { return velocity_; }
    /// What the last move touched.
    CollisionFlags Flags() const { return flags_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    CollisionFlags MoveFor(const glm::vec3& delta, float dt);

    PhysicsWorld* world_ = nullptr;
    detail::ControllerRecord* record_ = nullptr; // owned by world_
    bool grounded_ = false;
    float fallSpeed_ = 0.0f; // vertical m/s gathered from gravity by SimpleMove in the air (negative: down)
    glm::vec3 velocity_{0.0f};
    CollisionFlags flags_ = CollisionFlags::None;
};

} // namespace vesk
