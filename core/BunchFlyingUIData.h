#pragma once

#include <glm/glm.hpp>

namespace vesk {

/// The shape of a bunch of flying reward icons (CoreSettings::defaultBunchData). Every range runs
/// from x to y; one value is drawn from it per use.
struct BunchFlyingUIData {
    /// Most icons a bunch may have in a file: each is a pooled object and a tween.
    static constexpr float kMaxCount = 1000.0f;
    /// Icons in a bunch (drawn as a whole number), each end 0..kMaxCount in a file.
    glm::vec2 count{0, 0};
    /// Distance each icon travels outward during the burst, canvas units (pixels).
    glm::vec2 sizeUpAmplitude{0, 0};
    /// Seconds of game time of the burst.
    glm::vec2 sizeUpDuration{0, 0};
    /// Uniform scale an icon grows to during the burst.
    glm::vec2 sizeUpScale{0, 0};
    /// Seconds of game time of the flight to the money counter.
    glm::vec2 afterMoveDuration{0, 0};
    /// Uniform scale an icon ends its flight with.
    glm::vec2 afterMoveScale{0, 0};
    /// Amplitude of the bunch's haptic pulses (the haptics layer's scale).
    int hapticAmplitude = 0;
    /// Duration of the bunch's haptic pulses, milliseconds.
    int hapticDuration = 0;
    /// Seconds; kept with the asset, no behaviour reads it.
    float sizeUpDelay = 0;

    /// The longest a bunch can take: the larger ends of the burst and flight times.
    float LongestFlight() const {
        return glm::max(sizeUpDuration.x, sizeUpDuration.y) + glm::max(afterMoveDuration.x, afterMoveDuration.y);
    }
};

} // namespace vesk
