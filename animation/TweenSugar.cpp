#include "animation/TweenSugar.h"

#include "animation/TweenSettings.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"
#include "utilities/VeskMath.h"

namespace vesk {

Tween TweenSugar::Punch(Transform& target, const PunchData& data) {
    return Engine::Get()
        .Tweens()
        .PunchScale(target, glm::vec3(data.amplitude), data.duration, data.vibrato, data.elasticity)
        .SetEase(data.ease);
}

Tween TweenSugar::PunchUI(Transform& target) { return Punch(target, TweenSettings::InstanceOrDefaults().UIPunch); }

Tween TweenSugar::PunchGameplay(Transform& target) {
    return Punch(target, TweenSettings::InstanceOrDefaults().GameplayPunch);
}

Tween TweenSugar::Shake(Transform& target, const ShakeData& data) {
    return Engine::Get()
        .Tweens()
        .ShakePosition(target, data.duration, glm::vec3(data.amplitude), data.vibrato, data.randomness, true,
                       VeskMath::Stream().NextUInt())
        .SetEase(data.ease);
}

Tween TweenSugar::ShakeUI(Transform& target) { return Shake(target, TweenSettings::InstanceOrDefaults().UIShake); }

Tween TweenSugar::ShakeGameplay(Transform& target) {
    return Shake(target, TweenSettings::InstanceOrDefaults().GameplayShake);
}

} // namespace vesk
