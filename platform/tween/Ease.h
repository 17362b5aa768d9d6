#pragma once

namespace vesk {

/// Easing equations (Robert Penner's forms): progress in [0, 1] -> eased progress. `Custom` eases
/// by a tween's own curve (Tween::SetEase(curve)).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Custom,
};

/// The ease the tween manager uses when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress of `t`; exactly 0 at t <= 0 and exactly 1 at t >= 1 for every ease, so tweens
/// land on their end values. Back and elastic leave [0, 1] in between. `Custom` reads as linear
/// here (the curve lives on the tween).
float Evaluate(Ease ease, float t);

} // namespace vesk
