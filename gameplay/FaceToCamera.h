#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Turns its object every frame to look at the scene's camera (a sign or label facing the view).
class FaceToCamera : public Component {
public:
    /// The first camera of the scene, found before the first frame; may be missing.
    Ref<Camera> _mainCamera;

    /// Finds the camera; a missing one is reported.
    void Start() override;
    /// Looks at the camera; does nothing when neither the camera, the object nor its parent moved.
    void Update() override;

private:
    // What the last turn was computed from and what it wrote, so an unchanged view costs a compare.
    bool turned_ = false;
    glm::vec3 lastCamera_{0.0f};
    glm::vec3 lastPosition_{0.0f};
    glm::quat lastParentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat lastLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace vesk
