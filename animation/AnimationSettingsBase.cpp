#include "animation/AnimationSettingsBase.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace vesk::Utilities {

Tween Move::Play(Transform& target) const {
    return Engine::Get().Tweens().Move(target, to, duration).SetEase(ease).SetRelative(isRelative);
}

Tween Scale::Play(Transform& target) const {
    return Engine::Get().Tweens().Scale(target, to, duration).SetEase(ease).SetRelative(isRelative);
}

Tween Rotation::Play(Transform& target) const {
    TweenManager& tweens = Engine::Get().Tweens();
    Tween t = isLocal ? tweens.LocalRotate(target, to, duration) : tweens.Rotate(target, to, duration);
    return t.SetEase(ease).SetRelative(isRelative);
}

} // namespace vesk::Utilities
