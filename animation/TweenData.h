#pragma once

#include "platform/tween/Ease.h"

namespace vesk {

/// A small tween preset: how long, how far and how eased.
struct TweenData {
    /// Seconds.
    float duration = 0;
    /// Size of the effect (scale punch or shake strength).
    float amplitude = 0;
    Ease ease = kDefaultEase;
};

/// A punch preset.
struct PunchData : TweenData {
    /// Oscillations over the duration.
    int vibrato = 0;
    /// How far (0..1) the punch swings past the start on its way back.
    float elasticity = 0;
};

/// A shake preset.
struct ShakeData : TweenData {
    /// Shake points per second.
    int vibrato = 0;
    /// How far (0..180 degrees) each shake's direction strays from the last.
    float randomness = 0;
};

} // namespace vesk
