#pragma once

#include "animation/VeskAnimation.h"

namespace vesk {

/// Fades the interface graphics of its target and its descendants (except those on objects
/// marked AvoidChildrenFade) to the alpha `to`, or from it back to their current alpha. The first
/// graphic's fade is the animation's tween; the others fade alongside on the default settings.
class FadeAnimation : public VeskAnimation {
protected:
    /// Throws Error "Can`t fade because there is no maskable or SpriteRenderer!" when there is
    /// nothing to fade.
    Tween CreateTween() override;
};

} // namespace vesk
