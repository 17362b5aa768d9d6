#pragma once

#include "platform/data/Asset.h"

namespace vesk {

/// One camera shake: noise gains, how long it fades out and how long it waits to begin
/// ("settings/shakes/WinShake.json").
class ShakeProfile : public Asset {
public:
    /// Frequency gain of the camera noise while the shake runs; 0 freezes the noise.
    float frequency = 1.0f;
    /// Amplitude gain of the camera noise at the start of the shake; 0 shakes nothing.
    float intensity = 1.0f;
    /// Seconds of game time over which the amplitude fades linearly to 0; 0 or less ends it at once.
    float time = 0.5f;
    /// Seconds of game time between the request and the start of the shake.
    float delay = 0.0f;
};

} // namespace vesk
