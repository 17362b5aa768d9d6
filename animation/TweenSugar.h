#pragma once

#include "animation/TweenData.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

class Transform;

/// The punch and shake presets used for every pop of an icon, a label or a gameplay object; the
/// tweens and settings are those of the target's scene.
struct TweenSugar {
    /// Punches the target's local scale by (a, a, a), a = data.amplitude.
    static Tween Punch(Transform& target, const PunchData& data);
    /// Punch with TweenSettings' UIPunch / GameplayPunch.
    static Tween PunchUI(Transform& target);
    static Tween PunchGameplay(Transform& target);
    /// Shakes the target's local position with strength data.amplitude on every axis, fading
    /// out; the shake points come from the game's random stream (VeskMath).
    static Tween Shake(Transform& target, const ShakeData& data);
    /// Shake with TweenSettings' UIShake / GameplayShake.
    static Tween ShakeUI(Transform& target);
    static Tween ShakeGameplay(Transform& target);
};

} // namespace vesk
