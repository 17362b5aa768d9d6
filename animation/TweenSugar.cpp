/*
 * Turns punch and shake presets into tweens made by the tween manager of the target's scene, so
 * the target must be in one. The UI and gameplay variants only look up their preset in
 * TweenSettings and pass it to Punch or Shake, which keeps the tuning in one place.
 */
#include "animation/TweenSugar.h"

#include "animation/TweenSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "utilities/VeskMath.h"

namespace vesk {

namespace {

TweenManager& TweensOf(const Transform& target) { return target.GetGameObject().GetScene().Services().GetTweens(); }

} // namespace

Tween TweenSugar::Punch(Transform& target, const PunchData& data) {
    return TweensOf(target)
        .PunchScale(target, glm::vec3(data.amplitude), data.duration, data.vibrato, data.elasticity)
        .SetEase(data.ease);
}

Tween TweenSugar::PunchUI(Transform& target) {
    return Punch(target, TweenSettings::InstanceOrDefaults(target.GetGameObject().GetScene()).UIPunch);
}

Tween TweenSugar::PunchGameplay(Transform& target) {
    return Punch(target, TweenSettings::InstanceOrDefaults(target.GetGameObject().GetScene()).GameplayPunch);
}

Tween TweenSugar::Shake(Transform& target, const ShakeData& data) {
    // ShakePosition takes duration before strength, PunchScale the reverse. Each call draws one
    // seed from the game's stream, so an added or dropped shake shifts later random results.
    return TweensOf(target)
        .ShakePosition(target, data.duration, glm::vec3(data.amplitude), data.vibrato, data.randomness, true,
                       VeskMath::Stream().NextUInt())
        .SetEase(data.ease);
}

Tween TweenSugar::ShakeUI(Transform& target) {
    return Shake(target, TweenSettings::InstanceOrDefaults(target.GetGameObject().GetScene()).UIShake);
}

Tween TweenSugar::ShakeGameplay(Transform& target) {
    return Shake(target, TweenSettings::InstanceOrDefaults(target.GetGameObject().GetScene()).GameplayShake);
}

int TweenSugar::RestartTween(GameObject& object, std::string_view id) { return TweenAnimation::RestartAll(object, id); }

} // namespace vesk
