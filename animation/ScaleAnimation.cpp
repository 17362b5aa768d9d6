#include "animation/ScaleAnimation.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace vesk {

Tween ScaleAnimation::CreateTween() {
    TweenManager& tweens = Engine::Get().Tweens();
    Transform& t = Target();
    if (!_isFrom) return tweens.Scale(t, CalculatedTo(), CalculatedDuration());
    // The end is uniform at the current x scale; From applies the start at once.
    t.SetLocalScale(glm::vec3(t.LocalScale().x));
    return tweens.Scale(t, CalculatedTo(), CalculatedDuration()).From();
}

} // namespace vesk
