/*
 * Keeps one body's settings and passes them, along with forces and velocities, to the PhysicsWorld
 * it has joined. Enabling joins the scene's world, and disabling or destruction leaves it. While
 * simulated, velocities and centre of mass come from the world through `record_`; otherwise
 * velocities live in fields and the centre of mass falls back to the transform. Setters for mass,
 * gravity, kinematic state and constraints store the new value first and then call Changed, so the
 * world is notified after the field is up to date.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/base/Error.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// Zeroes each component whose freeze flag is set in `k`. With only `y` set, (1, 2, 3) becomes (1,
// 0, 3).
glm::vec3 Mask(RigidbodyConstraints k, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z,
               const glm::vec3& v) {
    return {HasAll(k, x) ? 0.0f : v.x, HasAll(k, y) ? 0.0f : v.y, HasAll(k, z) ? 0.0f : v.z};
}
glm::vec3 MaskLinear(RigidbodyConstraints k, const glm::vec3& v) {
    return Mask(k, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                RigidbodyConstraints::FreezePositionZ, v);
}
glm::vec3 MaskAngular(RigidbodyConstraints k, const glm::vec3& v) {
    return Mask(k, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                RigidbodyConstraints::FreezeRotationZ, v);
}

} // namespace

Rigidbody::~Rigidbody() {
    // A scene freed without its hooks still lets go of the simulation.
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
    Scene& scene = GetGameObject().GetScene();
    // Without a physics service the body joins no world, and its setters just update the fields.
    if (PhysicsModule* physics = scene.Services().physics) physics->WorldFor(scene).Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::Changed() {
    if (world_) world_->Changed(*this);
}

void Rigidbody::SetMass(float kilograms) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // rejected too. The throw comes before the assignment, so a bad value leaves the old mass in
    // place.
    if (!(kilograms > 0) || !std::isfinite(kilograms))
        throw Error("Rigidbody on '" + Name() + "': mass must be a finite number above 0, got " + std::to_string(kilograms));
    if (kilograms == mass_) return;
    mass_ = kilograms;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag))
        throw Error("Rigidbody on '" + Name() + "': drag must be a finite number of 0 or above, got " + std::to_string(drag));
    drag_ = drag; // read at every step
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag))
        throw Error("Rigidbody on '" + Name() + "': angular drag must be a finite number of 0 or above, got " +
                    std::to_string(drag));
    // Like `drag_`, stored without calling Changed.
    angularDrag_ = drag;
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints == constraints_) return;
    constraints_ = constraints;
    // The stored velocities are masked before Changed runs, so motion held there on a frozen axis
    // is lost and does not return when the axis is freed.
    velocity_ = MaskLinear(constraints_, velocity_);
    angularVelocity_ = MaskAngular(constraints_, angularVelocity_);
    Changed();
}

glm::vec3 Rigidbody::Velocity() const {
    // Masked on reading as well as on writing, so a frozen axis reads 0 whatever the simulation
    // holds.
    return MaskLinear(constraints_, Simulated() ? world_->Velocity(*record_) : velocity_);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    const glm::vec3 v = MaskLinear(constraints_, velocity);
    if (Simulated()) world_->SetVelocity(*record_, v);
    else velocity_ = v;
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return MaskAngular(constraints_, Simulated() ? world_->AngularVelocity(*record_) : angularVelocity_);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    const glm::vec3 w = MaskAngular(constraints_, radiansPerSecond);
    if (Simulated()) world_->SetAngularVelocity(*record_, w);
    else angularVelocity_ = w;
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    // Linear velocity plus spin times the arm from the centre of mass. Moving at (3, 0, 0) and
    // spinning at (0, 2, 0), a point at offset (1, 0, 0) moves at (3, 0, -2).
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

glm::vec3 Rigidbody::Position() const { return GetTransform().Position(); }
// Goes through the transform, which the world reads at its next step or SyncTransforms.
void Rigidbody::SetPosition(const glm::vec3& position) { GetTransform().SetPosition(position); }
glm::quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }
void Rigidbody::SetRotation(const glm::quat& rotation) { GetTransform().SetRotation(rotation); }

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!Simulated()) {
        GetTransform().SetPosition(position);
        return;
    }
    // Records a target and leaves the transform alone; a later call replaces a target still
    // pending. The flag is needed because any position, the origin included, is a valid target.
    hasMovePosition_ = true;
    movePosition_ = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!Simulated()) {
        GetTransform().SetRotation(rotation);
        return;
    }
    hasMoveRotation_ = true;
    moveRotation_ = glm::normalize(rotation);
}

// The zero offset for an unsimulated body agrees with WorldCenterOfMass, which then returns the
// transform's position.
glm::vec3 Rigidbody::CenterOfMass() const { return Simulated() ? world_->LocalCenterOfMass(*record_) : glm::vec3(0.0f); }

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    return Simulated() ? world_->WorldCenterOfMass(*record_) : GetTransform().Position();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Forces on an unsimulated body are dropped, not kept for later. The null point marks a force
    // given without a place of application.
    if (Simulated()) world_->ApplyForce(*record_, force, nullptr, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (Simulated()) world_->ApplyForce(*record_, force, &position, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (Simulated()) world_->ApplyTorque(*record_, torque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (!Simulated()) return;
    const glm::vec3 center = WorldCenterOfMass();
    // Lowering the origin only tilts the push upwards; distance is still measured from the real
    // blast position. For a blast at (0, 0, 0), a modifier of 4 and a body at (3, 0, 0), `away` is
    // (3, 4, 0) and the direction (0.6, 0.8, 0).
    const glm::vec3 origin = explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const float distance = glm::length(center - explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius) return;
    const glm::vec3 away = center - origin;
    const float length = glm::length(away);
    // A body right at the blast goes straight up.
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    // Fades linearly to 0 at the radius: force 100, radius 10 and distance 4 give 60. A radius of
    // 0 or below means no limit and no fading.
    const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    AddForce(direction * (explosionForce * falloff), mode);
}

} // namespace vesk
