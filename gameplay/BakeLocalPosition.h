#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

/// Pins its object's local position at the value it had before the first frame, whatever
/// moves it (an animation, physics, other code).
class BakeLocalPosition : public Component {
public:
    /// The pinned local position, metres (runtime).
    glm::vec3 _lp{0.0f};

    /// Remembers the local position.
    void Start() override;
    /// Restores it.
    void Update() override;
};

} // namespace vesk
