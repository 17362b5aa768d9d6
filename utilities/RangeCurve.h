#pragma once

#include <glm/glm.hpp>

#include "platform/math/AnimationCurve.h"

namespace vesk {

/// Maps a value through a response curve: the range's span is stretched over curve times 0..1
/// and the curve's value is scaled by `factor`. Set in the editor.
struct RangeCurve {
    /// Scale of the curve's value.
    float factor = 1.0f;
    /// The response, read at times 0..1.
    AnimationCurve curve;
    /// The input span; its ends may come in either order.
    glm::vec2 range{0.0f, 1.0f};

    /// The smaller end of `range`.
    float Min() const;
    /// The larger end of `range`.
    float Max() const;
    /// factor × curve((value - Min) / (Max - Min)), with the time held to 0 below the range and
    /// to 1 above it. A range of zero width reads the curve at 0 for every value not above it;
    /// a NaN value (or a time made NaN by infinite range ends) gives NaN.
    float Compute(float value) const;
};

} // namespace vesk
