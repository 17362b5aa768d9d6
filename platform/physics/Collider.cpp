/*
 * Holds the shared behaviour of the collider components and the checked setters of the box, sphere
 * and capsule. Enabling a collider hands it to its scene's PhysicsWorld, and disabling or
 * destroying it takes it out again. Setters for sizes, centre and friction validate before they
 * store, and a real change of shape data or trigger flag goes through ShapeChanged to the world.
 * Problem applies the same rules to the stored fields, for values that did not come through a
 * setter.
 */
#include "platform/physics/Collider.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/base/Error.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// NaN fails the comparison and infinity fails isfinite; zero passes.
bool Usable(float v) { return v >= 0 && std::isfinite(v); }

std::string Text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string Text(const glm::vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

} // namespace

Collider::~Collider() {
    // A scene freed without its hooks still lets go of the simulation.
    if (world_) world_->Remove(*this);
}

// With no PhysicsModule in the scene's services the collider is not added, and ShapeChanged and
// OnDisable do nothing while world_ is null.
void Collider::OnEnable() {
    Scene& scene = GetGameObject().GetScene();
    if (PhysicsModule* physics = scene.Services().physics) physics->WorldFor(scene).Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::ShapeChanged() {
    if (world_) world_->Changed(*this);
}

std::string Collider::Where() const { return TypeLabel() + " on '" + Name() + "'"; }

// Setters call this before assigning, so a throw leaves the old value in place.
void Collider::Check(const std::string& problem) const {
    if (!problem.empty()) throw Error(Where() + ": " + problem);
}

// A radius of -1 gives "radius must be finite and 0 or above, got -1".
std::string Collider::NonNegative(const char* what, float value) {
    return Usable(value) ? "" : std::string(what) + " must be finite and 0 or above, got " + Text(value);
}

std::string Collider::NonNegative(const char* what, const glm::vec3& value) {
    return Usable(value.x) && Usable(value.y) && Usable(value.z)
               ? ""
               : std::string(what) + " must be finite and 0 or above, got " + Text(value);
}

// Reports the first problem only; the derived overrides ask here first and test their own sizes
// when this is empty.
std::string Collider::Problem() const {
    if (!std::isfinite(center_.x) || !std::isfinite(center_.y) || !std::isfinite(center_.z))
        return "center must be finite, got " + Text(center_);
    return NonNegative("friction", friction_);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

// Skips ShapeChanged, because friction is no part of the shape.
void Collider::SetFriction(float friction) {
    Check(NonNegative("friction", friction));
    friction_ = friction;
}

void Collider::SetCenter(const glm::vec3& center) {
    // A centre may be negative, so only finiteness is tested.
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z))
        Check("center must be finite, got " + Text(center));
    // Setting the same value again must not cost a rebuild.
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

// Starts at the collider's own object and climbs. A switched-off body is passed over, so the
// collider then belongs to the next active body above it, if there is one.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

std::string BoxCollider::Problem() const {
    std::string p = Collider::Problem();
    return p.empty() ? NonNegative("size", size_) : p;
}

void BoxCollider::SetSize(const glm::vec3& size) {
    Check(NonNegative("size", size));
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

std::string SphereCollider::Problem() const {
    std::string p = Collider::Problem();
    return p.empty() ? NonNegative("radius", radius_) : p;
}

void SphereCollider::SetRadius(float radius) {
    Check(NonNegative("radius", radius));
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

// A height below twice the radius is no problem here, as such a capsule counts as a sphere.
std::string CapsuleCollider::Problem() const {
    std::string p = Collider::Problem();
    if (p.empty()) p = NonNegative("radius", radius_);
    return p.empty() ? NonNegative("height", height_) : p;
}

void CapsuleCollider::SetRadius(float radius) {
    Check(NonNegative("radius", radius));
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    Check(NonNegative("height", height));
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

// Needs no Check, as there is no number to validate.
void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

} // namespace vesk
