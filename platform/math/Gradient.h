#pragma once

#include <vector>

#include "platform/math/Color.h"

namespace vesk {

/// A colour key at a time in [0, 1].
struct GradientColorKey {
    Color color;
    float time = 0;
    bool operator==(const GradientColorKey&) const = default;
};

/// An alpha key at a time in [0, 1].
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    bool operator==(const GradientAlphaKey&) const = default;
};

/// A colour gradient over [0, 1]: colours and alphas interpolate linearly between their keys
/// (or step, in fixed mode); outside the keys the end values hold.
class Gradient {
public:
    enum class Mode { Blend, Fixed };

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, Mode mode = Mode::Blend);

    /// The colour at `time`; white for a gradient without keys.
    Color Evaluate(float time) const;
    const std::vector<GradientColorKey>& ColorKeys() const { return colors_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphas_; }
    Mode GetMode() const { return mode_; }
    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> colors_;
    std::vector<GradientAlphaKey> alphas_;
    Mode mode_ = Mode::Blend;
};

} // namespace vesk
