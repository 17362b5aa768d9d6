#include "interface/SizeUIAnim.h"

#include "platform/engine/Engine.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

void SizeUIAnim::ScaleTo(float scale) {
    Engine::Get().Tweens().Scale(GetTransform(), scale, duration).SetRelative(_isRelative);
}

void SizeUIAnim::Positive() { ScaleTo(to); }
void SizeUIAnim::Negative() { ScaleTo(from); }

} // namespace vesk
