#pragma once

#include <glm/glm.hpp>

namespace vesk {

/// Maps a measured value from an input range onto an output range and eases a current value
/// toward the result by a fixed fraction per step (not scaled by time).
struct RangeFollow {
    /// Where `value` lies between `in`.x and `in`.y, in [0, 1]; 0 when the ends are equal. An
    /// inverted range (x above y) maps x to 0 and y to 1 all the same.
    static float Share(float value, const glm::vec2& in);
    /// `out`.x + Share(value, in) × (`out`.y − `out`.x).
    static float Goal(float value, const glm::vec2& in, const glm::vec2& out);
    /// `current` moved by the fraction clamp(lerpTime, 0, 1) of the gap to `goal`.
    static float Step(float current, float goal, float lerpTime);
    /// All five numbers are finite (the editor can hold NaN or infinity).
    static bool IsFinite(const glm::vec2& in, const glm::vec2& out, float lerpTime);
};

} // namespace vesk
