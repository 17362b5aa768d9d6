#pragma once

#include <string_view>

#include "animation/TweenData.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

class GameObject;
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
    /// Restarts, from their start values, every TweenAnimation with `id` on `object` (not on its
    /// children) that is on; returns how many. None with that id is a restart of nothing: nothing
    /// happens and 0 is returned.
    static int RestartTween(GameObject& object, std::string_view id);
};

} // namespace vesk
