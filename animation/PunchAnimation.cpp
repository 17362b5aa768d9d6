#include "animation/PunchAnimation.h"

#include "animation/TweenSugar.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {

Tween PunchAnimation::CreateTween() {
    _lastPunch.Kill();
    Transform& own = GetTransform();
    if (!_originalScale) _originalScale = own.LocalScale();
    own.SetLocalScale(*_originalScale);
    if (_isPunchUI) {
        _lastPunch = TweenSugar::PunchUI(Target());
    } else {
        // The end value is drawn before the duration, so a seed always gives the same pair.
        const float end = CalculatedTo();
        const float seconds = CalculatedDuration();
        TweenManager& tweens = GetGameObject().GetScene().Services().GetTweens();
        _lastPunch = tweens.PunchScale(Target(), glm::vec3(end), seconds, _vibratio, _elasity);
    }
    return _lastPunch;
}

} // namespace vesk
