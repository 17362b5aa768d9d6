#pragma once

#include "animation/TweenData.h"
#include "core/SingletonData.h"

namespace vesk {

/// Shared punch and shake presets and the destroy margin of animations (settings/TweenSettings.json).
class TweenSettings : public SingletonData<TweenSettings> {
public:
    /// Seconds added to a finished animation's duration before its target is destroyed.
    float killDelay = 0.05f;
    /// The pop of interface elements.
    PunchData UIPunch = MakePunch(0.3f, 0.2f, Ease::InOutSine, 8, 1);
    /// The pop of gameplay objects.
    PunchData GameplayPunch = MakePunch(0.2f, 0.2f, Ease::OutQuad, 10, 1);
    /// Shake of interface elements; set in the asset.
    ShakeData UIShake;
    /// Shake of gameplay objects; set in the asset.
    ShakeData GameplayShake;

private:
    static PunchData MakePunch(float duration, float amplitude, Ease ease, int vibrato, float elasticity) {
        PunchData p;
        p.duration = duration;
        p.amplitude = amplitude;
        p.ease = ease;
        p.vibrato = vibrato;
        p.elasticity = elasticity;
        return p;
    }
};

} // namespace vesk
