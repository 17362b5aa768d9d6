#pragma once

#include "platform/physics/Collider.h"

namespace vesk {

/// A box collider.
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderKind::Box) {}

    /// Edge lengths in local units, each 0 or above (default 1, 1, 1). Raises Error for a negative
    /// or non-finite component.
    glm::vec3 Size() const { return size_; }
    void SetSize(const glm::vec3& size);
    std::string Problem() const override;

private:
    friend void RegisterPhysicsTypes();
    glm::vec3 size_{1.0f};
};

} // namespace vesk
