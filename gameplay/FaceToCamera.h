#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Turns its object every frame to look at the scene's camera (a sign or label facing the view),
/// while the object may be in sight: behind the camera, past its far plane or well off the sides
/// of its view it keeps its last turn, and it is turned again before it comes into view.
class FaceToCamera : public Component {
public:
    /// The first camera of the scene, found before the first frame; may be missing.
    Ref<Camera> _mainCamera;

    /// Finds the camera; a missing one is reported.
    void Start() override;
    /// Looks at the camera; does nothing while the direction to it has turned less than a quarter of
    /// a degree and neither the object's nor its parent's rotation was changed.
    void Update() override;

private:
    // Whether the camera's move by `moved` since the last turn turned the direction to it by less
    // than the unseen angle.
    bool TurnUnseen(const glm::vec3& moved) const;

    // What the last turn was computed from and what it wrote, so an unchanged view costs a compare.
    bool turned_ = false;
    glm::vec3 lastForward_{0.0f};
    float lastDistance_ = 0.0f;
    glm::vec3 lastCamera_{0.0f};
    glm::vec3 lastPosition_{0.0f};
    glm::quat lastParentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat lastLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace vesk
