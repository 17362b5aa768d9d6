#pragma once

#include "platform/physics/Collider.h"

namespace vesk {

/// A sphere collider; the largest axis of the world scale scales its radius.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderKind::Sphere) {}

    /// Radius in local units, 0 or above (default 0.5). Raises Error for a negative or non-finite value.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    std::string Problem() const override;

private:
    friend void RegisterPhysicsTypes();
    float radius_ = 0.5f;
};

} // namespace vesk
