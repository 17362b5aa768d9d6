#pragma once

#include "platform/physics/Collider.h"

namespace vesk {

/// The local axis a capsule runs along.
enum class CapsuleDirection { X, Y, Z };

/// A capsule collider: a cylinder with half-sphere caps along `Direction()`. `Height()` is the
/// whole length, caps included; a height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderKind::Capsule) {}

    /// Radius in local units, 0 or above (default 0.5). Raises Error for a negative or non-finite value.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    /// Whole length in local units, 0 or above (default 2). Raises Error like SetRadius.
    float Height() const { return height_; }
    void SetHeight(float height);
    /// The local axis of the capsule (default Y).
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);
    std::string Problem() const override;

private:
    friend void RegisterPhysicsTypes();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

} // namespace vesk
