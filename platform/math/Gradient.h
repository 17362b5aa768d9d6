#pragma once

#include <vector>

#include "platform/math/Color.h"

namespace vesk {

/// A colour key at a time in [0, 1].
struct GradientColorKey {
    /// The colour at the key; its alpha is not used (alpha keys give it).
    Color color;
    /// Where the key sits, 0..1.
    float time = 0;
    /// Same colour and time.
    bool operator==(const GradientColorKey&) const = default;
};

/// An alpha key at a time in [0, 1].
struct GradientAlphaKey {
    /// The alpha at the key, 0 (clear) to 1 (opaque).
    float alpha = 1;
    /// Where the key sits, 0..1.
    float time = 0;
    /// Same alpha and time.
    bool operator==(const GradientAlphaKey&) const = default;
};

/// A colour gradient over [0, 1]: colours and alphas interpolate linearly between their keys
/// (or step, in fixed mode); outside the keys the end values hold.
class Gradient {
public:
    /// Blend: linear between keys. Fixed: each key's value holds from the key before up to it.
    enum class Mode { Blend, Fixed };

    /// A gradient without keys (opaque white everywhere).
    Gradient() = default;
    /// A gradient of those keys, each list sorted by time here (equal times keep their order).
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, Mode mode = Mode::Blend);

    /// The colour at `time`; white for a gradient without colour keys, alpha 1 without alpha keys.
    Color Evaluate(float time) const;
    /// The colour keys, sorted by time.
    const std::vector<GradientColorKey>& ColorKeys() const { return colors_; }
    /// The alpha keys, sorted by time.
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphas_; }
    /// How values between keys are found.
    Mode GetMode() const { return mode_; }
    /// Same keys and mode.
    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> colors_;
    std::vector<GradientAlphaKey> alphas_;
    Mode mode_ = Mode::Blend;
};

} // namespace vesk
