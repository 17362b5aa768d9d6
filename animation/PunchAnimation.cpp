#include "animation/PunchAnimation.h"

#include "animation/TweenSugar.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace vesk {

Tween PunchAnimation::CreateTween() {
    _lastPunch.Kill();
    Transform& own = GetTransform();
    if (!_originalScale) _originalScale = own.LocalScale();
    own.SetLocalScale(*_originalScale);
    _lastPunch = _isPunchUI ? TweenSugar::PunchUI(Target())
                            : Engine::Get().Tweens().PunchScale(Target(), glm::vec3(CalculatedTo()), CalculatedDuration(),
                                                                _vibratio, _elasity);
    return _lastPunch;
}

} // namespace vesk
