#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/camera/LensSettings.h"

namespace vesk {

/// Where a camera is, where it looks and through which lens: what a virtual camera computes and
/// the brain hands to the real camera.
struct CameraState {
    /// World position in metres.
    glm::vec3 position{0.0f};
    /// World rotation; the camera looks along its +z.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings lens;

    /// Position and lens mixed linearly, rotation along the shorter arc; `t` in [0, 1].
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

} // namespace vesk
