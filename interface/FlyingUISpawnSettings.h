#pragma once

#include <glm/glm.hpp>

#include "platform/data/Asset.h"

namespace vesk {

/// How single flying icons start and what their arrival credits (an asset file per variant).
class FlyingUISpawnSettings : public Asset {
public:
    /// Range (x to y) of the random sideways and vertical scatter of an icon's start point, pixels;
    /// each axis draws its own value and sign.
    glm::vec2 amplitude{0, 0};
    /// Fixed offset added to an icon's start point, pixels.
    glm::vec3 swift{0, 0, 0};
    /// Money credited when one icon arrives (with needMoneyChange).
    int moneyAddPerEach = 1;
    /// An icon's arrival credits moneyAddPerEach.
    bool needMoneyChange = false;
    /// The icon drifts vertically by FlyingUISettings::rainAmplitude instead of flying to the counter.
    bool isRainAnimation = false;
};

} // namespace vesk
