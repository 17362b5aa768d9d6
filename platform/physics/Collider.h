#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderRecord;
}

/// The shape families a collider can have.
enum class ColliderKind { Box, Sphere, Capsule, Mesh };

/// Base of the collider components: a shape on the object, placed at `Center()` in its local
/// space and scaled by its world scale. Colliders on an object with a Rigidbody, or below one,
/// belong to that body; the others are static. A trigger collider reports overlaps
/// (OnTriggerEnter / OnTriggerExit) instead of blocking; a trigger event needs a Rigidbody on at
/// least one side, a collision event a non-kinematic one.
///
/// A change of size, centre or trigger flag, or switching the collider off and on, rebuilds the
/// shape. A static collider also follows moves and scale changes of its object; a body's colliders
/// keep the scale and the place on the body they were built with until such a rebuild.
class Collider : public Component {
public:
    ~Collider() override;

    ColliderKind Kind() const { return kind_; }
    /// Whether the collider reports overlaps instead of blocking (default false).
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Shape centre in the object's local space (default origin).
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    /// Sliding friction coefficient, 0 (ice) and up (default 0.5); a contact uses the product of
    /// its two colliders' values. A change applies to contacts that start after it.
    float Friction() const { return friction_; }
    /// Raises Error for a negative or non-finite value.
    void SetFriction(float friction);
    /// The nearest switched-on Rigidbody on this object or an ancestor; nullptr when static.
    Rigidbody* AttachedRigidbody() const;
    /// What makes the collider's data unusable (as loaded from a file), or an empty text.
    virtual std::string Problem() const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    explicit Collider(ColliderKind kind) : kind_(kind) {}
    /// Tells the physics world that the shape changed.
    void ShapeChanged();
    /// "<Type> on '<object>'", for error messages.
    std::string Where() const;
    /// Raises Error naming the collider when `problem` is not empty.
    void Check(const std::string& problem) const;
    /// The text for `value` when it is not finite and 0 or above, else "".
    static std::string NonNegative(const char* what, float value);
    static std::string NonNegative(const char* what, const glm::vec3& value);

private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsTypes();

    ColliderKind kind_;
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    float friction_ = 0.5f;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
};

} // namespace vesk
