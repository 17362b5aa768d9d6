#pragma once

#include <glm/glm.hpp>

namespace vesk {

/// How the follow distance follows the speed (editor-set).
struct CameraZoomData {
    /// Speeds in m/s (x = low, y = high) between which the distance moves.
    glm::vec2 velocityRange{20.0f, 60.0f};
    /// Camera distance in metres at the low (x) and the high (y) speed.
    glm::vec2 cameraDistanceRange{10.0f, 20.0f};
    /// Fraction of the remaining gap closed per update, in [0, 1] (clamped when used).
    float lerpTime = 0.05f;
};

} // namespace vesk
