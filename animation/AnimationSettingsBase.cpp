#include "animation/AnimationSettingsBase.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk::Utilities {

Tween Move::Play(Transform& target) const {
    return target.GetGameObject().GetScene().Services().GetTweens().Move(target, to, duration).SetEase(ease).SetRelative(isRelative);
}

Tween Scale::Play(Transform& target) const {
    return target.GetGameObject().GetScene().Services().GetTweens().Scale(target, to, duration).SetEase(ease).SetRelative(isRelative);
}

Tween Rotation::Play(Transform& target) const {
    TweenManager& tweens = target.GetGameObject().GetScene().Services().GetTweens();
    Tween t = isLocal ? tweens.LocalRotate(target, to, duration) : tweens.Rotate(target, to, duration);
    return t.SetEase(ease).SetRelative(isRelative);
}

} // namespace vesk::Utilities
