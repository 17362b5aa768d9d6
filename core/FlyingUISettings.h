#pragma once

#include <glm/glm.hpp>

#include "platform/tween/Ease.h"

namespace vesk {

/// Tuning of the flying reward icons; values come from the CoreSettings asset.
struct FlyingUISettings {
    /// Range of icons for a claim (x one end, y the other); no behaviour reads it.
    glm::vec2 claimCount{0, 0};
    /// Seconds of real time before a bunch's money is credited to the database.
    float updateMoneyDbDelay = 0;
    /// Uniform scale of an icon when it appears.
    float startScale = 0;
    /// Uniform scale an icon reaches at the end of its flight.
    float endScale = 0;
    /// Seconds of one icon's flight.
    float animationsDuration = 0;
    /// Ease of the flight and the scale tween.
    Ease animationEase = kDefaultEase;
    /// Range of the vertical drift in rain mode, interface units (x one end, y the other).
    glm::vec2 rainAmplitude{0, 0};
};

} // namespace vesk
