#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace vesk {

/// Follows its parent's position without its rotation and scale: before the first frame it
/// leaves the parent and from then on keeps the parent's position plus its old local position.
class RotationIgnorer : public Component {
public:
    /// The former parent (runtime); missing for an object at the root.
    Ref<Transform> _target;
    /// The local position before leaving the parent, metres (runtime).
    glm::vec3 _originalSwift{0.0f};

    /// Leaves the parent; an object without one is reported.
    void Start() override;
    /// Keeps the gap to the former parent.
    void Update() override;
};

} // namespace vesk
