#pragma once

#include <optional>

#include "animation/Axis.h"
#include "animation/VeskAnimation.h"

namespace vesk {

/// Rotates its target to Euler angles (degrees), counted out in full: 720 turns twice.
class RotateAnimation : public VeskAnimation {
public:
    /// Axis of the axis mode.
    Axis _axis = Axis::Z;
    /// End angles, and the far corner of the random box with randomness on.
    glm::vec3 _endPoint{0.0f};
    glm::vec3 _endPoint2{0.0f};
    /// End-point mode (else axis mode).
    bool isEndPointMode = true;

    /// The end angles, computed when not set yet: `to` on the axis, replaced by `_endPoint` in
    /// end-point mode, replaced by a random point of the end-point box with randomness on.
    glm::vec3 CalculatedDestination();
    void SetCalculatedDestination(std::optional<glm::vec3> destination) { _calculatedDestination = destination; }

    /// Custom end angles in end-point mode.
    VeskAnimation& SetEndPoint(const glm::vec3& point) override;

protected:
    Tween CreateTween() override;

    std::optional<glm::vec3> _calculatedDestination;
    bool _isCustomDestination = false;
};

} // namespace vesk
