/*
 * Resolves a destination from a custom point, an end point, a random box point or a value on one
 * axis, and moves the target there in local or world space. Each build discards the cached
 * destination, unless SetEndPoint supplied it, and resolves a new one.
 */
#include "animation/MovementAnimation.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "utilities/VeskMath.h"

namespace vesk {

glm::vec3 MovementAnimation::CalculatedDestination() {
    if (!_calculatedDestination) {
        if (isEndPointModee) {
            _calculatedDestination =
                isRandomnessSupported ? VeskMath::RandomPointInsideBox(_endPoint, _endPoint2) : _endPoint;
        } else {
            glm::vec3 v(0.0f);
            // Axis Y with a drawn value of 3 gives (0, 3, 0).
            v[static_cast<int>(_axis)] = CalculatedTo();
            _calculatedDestination = v;
        }
    }
    return *_calculatedDestination;
}

VeskAnimation& MovementAnimation::SetEndPoint(const glm::vec3& point) {
    _calculatedDestination = point;
    isEndPointModee = true;
    // Without this flag the next CreateTween would discard the point. Nothing is rebuilt here, so
    // the point counts from the next build on.
    _isCustomDestination = true;
    return *this;
}

void MovementAnimation::OnBeforeFirstPlayAndInit() {
    if (!_isHalf) return;
    Transform& t = Target();
    const glm::vec3 destination = CalculatedDestination();
    if (_isLocal) t.SetLocalPosition(t.LocalPosition() - destination);
    else t.SetPosition(t.Position() - destination);
    _calculatedDestination = destination * 2.0f;
    _calculatedDuration = CalculatedDuration() * 2;
}

Tween MovementAnimation::CreateTween() {
    if (!_isCustomDestination) _calculatedDestination.reset();
    TweenManager& tweens = GetGameObject().GetScene().Services().GetTweens();
    Transform& t = Target();
    const glm::vec3 destination = CalculatedDestination();
    return _isLocal ? tweens.LocalMove(t, destination, CalculatedDuration())
                    : tweens.Move(t, destination, CalculatedDuration());
}

} // namespace vesk
