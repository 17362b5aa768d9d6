#pragma once

#include "animation/VeskAnimation.h"

namespace vesk {

/// Scales its target uniformly to `to`, or (from mode) from `to` back to its current x scale.
class ScaleAnimation : public VeskAnimation {
protected:
    Tween CreateTween() override;
};

} // namespace vesk
