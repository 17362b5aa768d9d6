#pragma once

#include <optional>

#include "animation/VeskAnimation.h"

namespace vesk {

/// Punches its target's scale; every build starts from the scale first recorded, so repeated
/// punches never grow the object.
class PunchAnimation : public VeskAnimation {
public:
    /// Use the interface preset (TweenSugar::PunchUI) instead of the fields below.
    bool _isPunchUI = false;
    /// Oscillations of the punch.
    int _vibratio = 0;
    /// How far (0..1) the punch swings past the start on its way back.
    float _elasity = 0;

protected:
    Tween CreateTween() override;

    /// The own object's local scale when first read.
    std::optional<glm::vec3> _originalScale;
    Tween _lastPunch;
};

} // namespace vesk
