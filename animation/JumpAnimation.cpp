/*
 * Draws an end point, hop height and hop count, then hands one jump tween to the scene's tween
 * manager for the base class to configure and pause.
 */
#include "animation/JumpAnimation.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "utilities/VeskMath.h"

namespace vesk {

VeskAnimation& JumpAnimation::SetEndPoint(const glm::vec3& point) {
    _endPoint = point;
    _isCustomEndPoint = true;
    // The rebuild also resets the play count, so the next play is a first play again.
    return ReInit(false);
}

Tween JumpAnimation::CreateTween() {
    glm::vec3 end = _endPoint;
    if (!_isCustomEndPoint && isRandomnessSupported) {
        end = VeskMath::RandomPointInsideBox(_endPoint, _endPoint2);
        Log::Info("to");
    }
    // Reordering these draws would change what a given seed yields.
    const float jumpPower = VeskMath::RandomFloat(Power());
    const int jumps = VeskMath::RandomInt(Steps());
    return GetGameObject().GetScene().Services().GetTweens().Jump(Target(), end, jumpPower, jumps, CalculatedDuration(),
                                                                  _isLocal);
}

} // namespace vesk
