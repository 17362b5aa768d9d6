#pragma once

#include "core/SingletonData.h"

namespace vesk {

/// The three vibration strengths (settings/HapticSettings.json). Durations in milliseconds,
/// amplitudes on the haptics device's scale (1..255); 0 until set in the asset.
class HapticSettings : public SingletonData<HapticSettings> {
public:
    /// Amplitude of a light vibration.
    int lightAmplitude = 0;
    /// Duration of a light vibration, ms.
    int lightDuration = 0;
    /// Amplitude of a medium vibration.
    int mediumAmplitude = 0;
    /// Duration of a medium vibration, ms.
    int mediumDuration = 0;
    /// Amplitude of a heavy vibration.
    int heavyAmplitude = 0;
    /// Duration of a heavy vibration, ms.
    int heavyDuration = 0;
};

} // namespace vesk
