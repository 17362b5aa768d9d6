#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace vesk {

class CharacterController;
class Collider;
class Rigidbody;
class Scene;
struct PhysicsSettings;
enum class ForceMode;
namespace detail {
struct BodyRecord;
struct ColliderRecord;
struct ControllerRecord;
} // namespace detail

/// The simulation of one scene: owns every body, shape and contact of it, single-threaded and
/// deterministic (the same scene and calls give the same trajectory, bit for bit). Components
/// join it when they switch on; the PhysicsModule creates one per scene and steps it.
///
/// A step, in order: structural changes (colliders and bodies added, removed or resized), then
/// transforms moved by code (teleported dynamic bodies, kinematic bodies, static and trigger
/// colliders) are read into the simulation, one simulation step of exactly `dt` runs, drag and
/// constraints are applied, bodies are written back to their transforms, and finally trigger
/// enter/exit and collision enter are derived from the contacts and sent to every component of
/// the objects involved (also to switched-off components, so that they can switch on in
/// response). A contact begins when two colliders touch or overlap and lasts while they stay
/// within a small contact distance (2 % of the smaller shape's radius, so about 1 cm for a
/// 1 m box). A pair that ends because a collider switched off or was destroyed sends no exit.
///
/// Queries see the bodies where the last step or SyncTransforms left them; colliders added since
/// are placed where their transforms are.
class PhysicsWorld {
public:
    PhysicsWorld(Scene& scene, const PhysicsSettings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& GetScene() const;
    /// One step of `dt` seconds (nothing for 0 or below), then the trigger and collision callbacks.
    void Step(float dt);
    /// Whether Step is running (its callbacks included).
    bool IsStepping() const;

    /// The nearest collider on a layer of `mask` along the ray, within `maxDistance` metres;
    /// false for a zero or non-finite direction or a distance of 0 or below.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 QueryTriggers triggers, RaycastHit* hit);
    /// Every collider along the ray, one hit each (its nearest), nearest first, into `out`.
    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                    QueryTriggers triggers, std::vector<RaycastHit>& out);
    /// The colliders overlapping a box of `halfExtents` at `center` turned by `rotation`, in the
    /// order they joined the world, into `out`.
    void OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, LayerMask mask,
                    QueryTriggers triggers, std::vector<Collider*>& out);
    /// Reads transforms moved by code into the simulation now, as a step does first.
    void SyncTransforms();
    /// Applies changed gravity or layer collisions to everything in the world.
    void SettingsChanged();
    /// Lets every component go (they stop being simulated) and empties the world.
    void DetachAll();

    int BodyCount() const;
    int ColliderCount() const;
    /// How many objects raycasts and overlaps have tested shape against shape so far; the
    /// objects they leave out after the broad phase are not counted.
    uint64_t QueryNarrowPhaseTests() const;

    /// Where a swept character capsule first touches something.
    struct SweepHit {
        float fraction = 1; ///< 0..1 of the sweep travelled before touching
        glm::vec3 normal{0.0f}; ///< of the surface touched, unit length, facing the capsule
        glm::vec3 point{0.0f};  ///< where it touches, world space
    };

private:
    friend class Rigidbody;
    friend class Collider;
    friend class CharacterController;
    struct Impl;

    // For CharacterController: its capsule shape, and sweeps of it from one centre to another
    // against the solid colliders its object's layer collides with (its own object's left out).
    void Add(CharacterController& controller);
    void Remove(CharacterController& controller);
    bool SweepCapsule(CharacterController& controller, const glm::vec3& from, const glm::vec3& to, SweepHit& hit);

    // Called by the components as they switch on, change and switch off.
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Changed(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Changed(Collider& collider);

    // State of a simulated body, for Rigidbody.
    glm::vec3 Velocity(const detail::BodyRecord& body) const;
    void SetVelocity(detail::BodyRecord& body, const glm::vec3& velocity);
    glm::vec3 AngularVelocity(const detail::BodyRecord& body) const;
    void SetAngularVelocity(detail::BodyRecord& body, const glm::vec3& velocity);
    glm::vec3 WorldCenterOfMass(const detail::BodyRecord& body) const;
    glm::vec3 LocalCenterOfMass(const detail::BodyRecord& body) const;
    void ApplyForce(detail::BodyRecord& body, const glm::vec3& force, const glm::vec3* worldPoint, ForceMode mode);
    void ApplyTorque(detail::BodyRecord& body, const glm::vec3& torque, ForceMode mode);

    std::unique_ptr<Impl> impl_;
};

} // namespace vesk
