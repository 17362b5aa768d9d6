/*
 * Turns stored settings into running tweens: each Play gets the tween manager through the target's
 * scene, starts the tween and then sets its ease and relative mode. Playing only reads the
 * settings, so one instance can serve several transforms.
 */
#include "animation/AnimationSettingsBase.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk::Utilities {

namespace {
TweenManager& TweensOf(const Transform& target) { return target.GetGameObject().GetScene().Services().GetTweens(); }
} // namespace

Tween Move::Play(Transform& target) const {
    return TweensOf(target).Move(target, to, duration).SetEase(ease).SetRelative(isRelative);
}

Tween Scale::Play(Transform& target) const {
    return TweensOf(target).Scale(target, to, duration).SetEase(ease).SetRelative(isRelative);
}

Tween Rotation::Play(Transform& target) const {
    TweenManager& tweens = TweensOf(target);
    // Only the starting call depends on the space; ease and relative mode are set the same way for
    // both.
    Tween t = isLocal ? tweens.LocalRotate(target, to, duration) : tweens.Rotate(target, to, duration);
    return t.SetEase(ease).SetRelative(isRelative);
}

} // namespace vesk::Utilities
