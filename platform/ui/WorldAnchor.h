#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

class Camera;
class Transform;

/// Keeps an interface element over a point of the 3D world (a label over a rider): after every
/// late update the element's pivot is moved to the screen point of `_target` + `_worldOffset`
/// as the main camera sees it. Its graphics are hidden while that point is behind the camera,
/// farther ahead than `_maxDistance`, or the target is missing, and shown again once it is back.
class WorldAnchor : public Component {
public:
    /// The world object followed; may be missing (the element is then hidden).
    Ref<Transform> _target;
    /// Offset from the target's position, world units.
    glm::vec3 _worldOffset{0.0f};
    /// Depth in front of the camera (world units) beyond which the element hides, so that far
    /// labels do not pile up on the horizon; 0 or less: no limit.
    float _maxDistance = 0.0f;

    void LateUpdate() override;

private:
    void ShowGraphics(bool visible);

    Ref<Camera> camera_;
    bool visible_ = true;
};

} // namespace vesk
