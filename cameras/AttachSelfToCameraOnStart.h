#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

/// Moves its object under the scene's camera before the first frame, at the camera's origin or
/// at a set offset, so that it travels with the view.
class AttachSelfToCameraOnStart : public Component {
public:
    /// Places the object at the camera's origin; otherwise at `swift`.
    bool _isZeroLocalPosition = true;
    /// Local position under the camera, metres, when `_isZeroLocalPosition` is off.
    glm::vec3 swift{0.0f};

    /// Re-parents the object under the first camera of the scene; without one it logs an error.
    void Start() override;
};

} // namespace vesk
