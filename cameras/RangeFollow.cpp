/*
 * Goal turns a measured value into a target by way of Share, and Step moves the current value part
 * of the way there.
 */
#include "cameras/RangeFollow.h"

#include <algorithm>
#include <cmath>

namespace vesk {

float RangeFollow::Share(float value, const glm::vec2& in) {
    if (in.x == in.y) return 0.0f;
    // std::clamp needs low <= high; an inverted range is clamped between its smaller and larger end.
    const float clamped = std::clamp(value, std::min(in.x, in.y), std::max(in.x, in.y));
    // Inverted range 30 to 0: the value 15 gives (15 - 30) / (0 - 30) = 0.5.
    return std::clamp((clamped - in.x) / (in.y - in.x), 0.0f, 1.0f);
}

float RangeFollow::Goal(float value, const glm::vec2& in, const glm::vec2& out) {
    return out.x + Share(value, in) * (out.y - out.x);
}

float RangeFollow::Step(float current, float goal, float lerpTime) {
    // With lerpTime 0.1, 60 heading for 70 becomes 61, then 61.9.
    return current + (goal - current) * std::clamp(lerpTime, 0.0f, 1.0f);
}

bool RangeFollow::IsFinite(const glm::vec2& in, const glm::vec2& out, float lerpTime) {
    return std::isfinite(in.x) && std::isfinite(in.y) && std::isfinite(out.x) && std::isfinite(out.y) &&
           std::isfinite(lerpTime);
}

} // namespace vesk
