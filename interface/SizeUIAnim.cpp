/*
 * Plays both directions as scale tweens through ScaleTo.
 */
#include "interface/SizeUIAnim.h"

#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

void SizeUIAnim::ScaleTo(float scale) {
    // When relative, a current scale of 1 and a value of 0.9 aim for 1.9.
    GetGameObject().GetScene().Services().GetTweens().Scale(GetTransform(), scale, duration).SetRelative(_isRelative);
}

void SizeUIAnim::Positive() { ScaleTo(to); }
void SizeUIAnim::Negative() { ScaleTo(from); }

} // namespace vesk
