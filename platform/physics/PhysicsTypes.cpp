/*
 * Reads rigidbody constraints from JSON and registers the physics components and enums with the
 * type registry, tying field names to members. Most fields are bound without a range, so unusable
 * values are dealt with later, when PhysicsWorld rebuilds the body or shape. Only the character
 * controller's sizes and limits carry ranges here.
 */
#include "platform/physics/PhysicsTypes.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SphereCollider.h"

namespace vesk {
namespace {

// Serves both the lookup and the error text, so a name added here is accepted and listed at once,
// in this order.
constexpr std::array<std::pair<std::string_view, RigidbodyConstraints>, 10> kConstraintNames{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

// Accepts a single string that matches a name exactly, case included. Nothing is returned after
// Expected, so this relies on that call not coming back.
RigidbodyConstraints ConstraintNamed(const Json& j, ReadContext& c) {
    if (j.is_string())
        for (const auto& [name, flags] : kConstraintNames)
            if (j.get_ref<const std::string&>() == name) return flags;
    std::string names;
    for (const auto& [name, flags] : kConstraintNames) names += (names.empty() ? "" : ", ") + std::string(name);
    c.Expected("a constraint name (one of: " + names + ")", j);
}

} // namespace

void FieldTraits<RigidbodyConstraints>::Read(const Json& j, RigidbodyConstraints& v, ReadContext& c) {
    if (!j.is_array()) {
        v = ConstraintNamed(j, c);
        return;
    }
    // Flags gather in a local and reach v only after every element was read, so a bad name leaves
    // v as it was. An empty array yields None, and a nested array is refused because
    // ConstraintNamed takes strings only.
    RigidbodyConstraints all = RigidbodyConstraints::None;
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope scope(c, i);
        all = all | ConstraintNamed(j[i], c);
    }
    v = all;
}

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // Rigidbody stands for the whole set: once it is found, nothing below runs again.
    if (r.Find<Rigidbody>()) return;
    r.Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                    {"Acceleration", ForceMode::Acceleration},
                                    {"Impulse", ForceMode::Impulse},
                                    {"VelocityChange", ForceMode::VelocityChange}});
    r.Enum<CapsuleDirection>("CapsuleDirection",
                             {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}});
    r.Enum<QueryTriggers>("QueryTriggers", {{"Include", QueryTriggers::Include}, {"Ignore", QueryTriggers::Ignore}});
    // Binds the members directly. On a rebuild PhysicsWorld simulates an unusable mass as 1 and an
    // unusable drag as 0, and logs an error.
    r.Component<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("constraints", &Rigidbody::constraints_);
    r.Component<BoxCollider>("BoxCollider")
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("friction", &Collider::friction_)
        .Field("center", &Collider::center_)
        .Field("size", &BoxCollider::size_);
    r.Component<SphereCollider>("SphereCollider")
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("friction", &Collider::friction_)
        .Field("center", &Collider::center_)
        .Field("radius", &SphereCollider::radius_);
    // The height includes both round ends: at scale 1, height 2 and radius 0.5 give a cylinder of
    // 2 - 2 * 0.5 = 1. A height below the diameter gives a cylinder of 0, a sphere.
    r.Component<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("friction", &Collider::friction_)
        .Field("center", &Collider::center_)
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
    // Each three indices form one triangle. A mesh without triangles gets no shape, and one under
    // a non-kinematic Rigidbody is left out with an error.
    r.Component<MeshCollider>("MeshCollider")
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("friction", &Collider::friction_)
        .Field("center", &Collider::center_)
        .Field("vertices", &MeshCollider::vertices_)
        .Field("indices", &MeshCollider::indices_);
    // The ranges don't relate fields to each other: radius 0.5 with height 0.5 fits both, and
    // SweepCapsule then raises the height to 1, twice the radius.
    r.Component<CharacterController>("CharacterController")
        .Field("radius", &CharacterController::radius, Within{0.01, 100})
        .Field("height", &CharacterController::height, Within{0.01, 100})
        .Field("center", &CharacterController::center)
        .Field("slopeLimit", &CharacterController::slopeLimit, Within{0, 90})
        .Field("stepOffset", &CharacterController::stepOffset, Within{0, 10})
        .Field("skinWidth", &CharacterController::skinWidth, Within{0.001, 1});
}

} // namespace vesk
