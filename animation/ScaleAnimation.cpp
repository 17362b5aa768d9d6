#include "animation/ScaleAnimation.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {

Tween ScaleAnimation::CreateTween() {
    TweenManager& tweens = GetGameObject().GetScene().Services().GetTweens();
    Transform& t = Target();
    // The end value is drawn before the duration, so a seed always gives the same pair.
    const float end = CalculatedTo();
    const float seconds = CalculatedDuration();
    if (!_isFrom) return tweens.Scale(t, end, seconds);
    // The end is uniform at the current x scale; From applies the start at once.
    t.SetLocalScale(glm::vec3(t.LocalScale().x));
    return tweens.Scale(t, end, seconds).From();
}

} // namespace vesk
