#include "utilities/RangeCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vesk {

float RangeCurve::Min() const { return std::min(range.x, range.y); }

float RangeCurve::Max() const { return std::max(range.x, range.y); }

float RangeCurve::Compute(float value) const {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    if (std::isnan(value)) return kNaN;
    const float min = Min(), max = Max();
    float time = 0.0f;
    if (value > max)
        time = 1.0f;
    else if (value >= min && max > min)
        time = std::min((value - min) / (max - min), 1.0f);
    // Infinite range ends can make the time NaN, which the curve cannot be read at.
    if (std::isnan(time)) return kNaN;
    // One scaling for all three cases, so the result is continuous at both ends of the range.
    return curve.Evaluate(time) * factor;
}

} // namespace vesk
