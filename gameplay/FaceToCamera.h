#pragma once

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
    /// Looks at the camera.
    void Update() override;
};

} // namespace vesk
