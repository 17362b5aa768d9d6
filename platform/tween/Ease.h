#pragma once

namespace vesk {

/// Easing equations (Robert Penner's forms): progress in [0, 1] -> eased progress.
enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad };

/// The ease the tween manager uses when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

} // namespace vesk
