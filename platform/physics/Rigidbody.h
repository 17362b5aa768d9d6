#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

namespace vesk {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

/// How the vector of AddForce, AddForceAtPosition, AddTorque and AddExplosionForce is read.
enum class ForceMode {
    Force,          ///< continuous force (N, or N·m for torque), integrated over the next step
    Acceleration,   ///< continuous acceleration (m/s², rad/s²) over the next step; mass is ignored
    Impulse,        ///< instant impulse (N·s, N·m·s), applied at once
    VelocityChange, ///< instant change of velocity (m/s, rad/s), applied at once; mass is ignored
};

/// Axes a body may not move along or turn about, in world axes. Flags combine with `|`.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
/// Whether `set` holds every flag of `flags`.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }

/// A rigid body: the object moves under gravity, forces and contacts, and the colliders on it and
/// on its descendants (down to the next Rigidbody) are its shape. The solid colliders form the
/// body; trigger and mesh colliders move with it. The centre of mass and the inertia follow from
/// the solid colliders at uniform density (a body without one gets the inertia of a unit cube).
///
/// Drag: after every step the velocity is multiplied by 1 / (1 + drag × dt), and the angular
/// velocity by 1 / (1 + angularDrag × dt); a body under a constant acceleration a tends to a / drag.
///
/// The body is simulated while its engine has a PhysicsModule and the component is on; otherwise
/// it keeps the velocities it was given and the Add... calls have no effect.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    /// Kilograms, above 0 (default 1). Raises Error for 0, a negative or a non-finite value.
    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Linear drag per second, 0 and above (default 0). Raises Error for a negative or non-finite value.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular drag per second, 0 and above (default 0.05). Raises Error like SetDrag.
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// Whether gravity pulls the body (default true).
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// A kinematic body ignores forces and contacts and follows its transform (or MovePosition /
    /// MoveRotation), pushing dynamic bodies out of its way.
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    /// Frozen world axes (default none).
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    /// World velocity of the centre of mass, m/s. Components on frozen axes read and write as 0.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// World angular velocity, rad/s. Components on frozen axes read and write as 0.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    /// Velocity of the body's material at a world point, m/s.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    /// The object's world position and rotation; setting them moves the body there at the next
    /// step (a teleport: the velocity is kept).
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    /// Moves the object to `position` during the next step: a kinematic body sweeps there (and
    /// pushes what is in the way), a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);
    /// Turns the object to `rotation` during the next step, as MovePosition does.
    void MoveRotation(const glm::quat& rotation);

    /// Centre of mass in the object's local space (origin until the body is simulated).
    glm::vec3 CenterOfMass() const;
    /// Centre of mass in world space.
    glm::vec3 WorldCenterOfMass() const;

    /// Pushes the body at its centre of mass (world vector).
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Pushes the body at a world point, which also turns it.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    /// Turns the body (world vector).
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `explosionPosition` (moved down by `upwardsModifier` metres, which
    /// lifts what it throws) with `explosionForce`, fading linearly to 0 at `explosionRadius`
    /// metres from the centre of mass; nothing beyond the radius; no fading for a radius of 0 or below.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsTypes();

    void Changed();
    bool Simulated() const { return record_ != nullptr; }

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    glm::vec3 velocity_{0.0f};        // kept while no world simulates the body
    glm::vec3 angularVelocity_{0.0f}; // likewise
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    glm::vec3 movePosition_{0.0f};
    glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
};

} // namespace vesk
