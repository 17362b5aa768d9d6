#pragma once

#include "animation/VeskAnimation.h"

namespace vesk {

/// Jumps its target to an end point in hops.
class JumpAnimation : public VeskAnimation {
public:
    /// Hop height (single value / random range).
    float power = 1;
    glm::vec2 _power{1.0f, 1.0f};
    /// Number of hops (single value / random range, drawn as a whole number).
    int steps = 1;
    glm::vec2 _steps{1.0f, 1.0f};
    /// End point, and the far corner of the random box with randomness on.
    glm::vec3 _endPoint{0.0f};
    glm::vec3 _endPoint2{0.0f};

    /// The range with randomness on, else (v, v).
    glm::vec2 Power() const { return isRandomnessSupported ? _power : glm::vec2(power); }
    glm::vec2 Steps() const { return isRandomnessSupported ? _steps : glm::vec2(float(steps)); }

    /// Takes `point` as the exact end point and rebuilds at once (the previous tween is kept).
    VeskAnimation& SetEndPoint(const glm::vec3& point) override;

protected:
    Tween CreateTween() override;

    bool _isCustomEndPoint = false;
};

} // namespace vesk
