/*
 * Turns the target to Euler angles picked in layers, where the last that applies wins: axis value,
 * end point, random box. CreateTween clears the cached angles before resolving them, unless
 * SetEndPoint supplied them.
 */
#include "animation/RotateAnimation.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "utilities/VeskMath.h"

namespace vesk {

glm::vec3 RotateAnimation::CalculatedDestination() {
    if (!_calculatedDestination) {
        glm::vec3 v(0.0f);
        v[static_cast<int>(_axis)] = CalculatedTo();
        if (isEndPointMode) v = _endPoint;
        // Comes last, so with randomness on the box decides even in axis mode, and the value
        // CalculatedTo returned goes unused.
        if (isRandomnessSupported) v = VeskMath::RandomPointInsideBox(_endPoint, _endPoint2);
        _calculatedDestination = v;
    }
    return *_calculatedDestination;
}

VeskAnimation& RotateAnimation::SetEndPoint(const glm::vec3& point) {
    _calculatedDestination = point;
    isEndPointMode = true;
    _isCustomDestination = true;
    return *this;
}

Tween RotateAnimation::CreateTween() {
    if (!_isCustomDestination) _calculatedDestination.reset();
    TweenManager& tweens = GetGameObject().GetScene().Services().GetTweens();
    Transform& t = Target();
    const glm::vec3 destination = CalculatedDestination();
    return _isLocal ? tweens.LocalRotate(t, destination, CalculatedDuration(), RotateMode::FastBeyond360)
                    : tweens.Rotate(t, destination, CalculatedDuration(), RotateMode::FastBeyond360);
}

} // namespace vesk
