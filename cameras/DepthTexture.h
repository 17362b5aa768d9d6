#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Makes the camera on its object keep what it draws' depth as a texture.
class DepthTexture : public Component {
public:
    /// The camera on the same object, found at set-up; missing when the object has none (reported).
    Ref<Camera> cam;

    void Start() override;
};

} // namespace vesk
