#pragma once

#include <vector>

namespace vesk {

/// One key of a curve: time, value and the slopes entering and leaving it.
struct Keyframe {
    /// Where the key sits on the curve's input axis (seconds, or whatever the curve maps from).
    float time = 0;
    /// The curve's value at `time`.
    float value = 0;
    /// Slope arriving at the key, value per unit of time.
    float inTangent = 0;
    /// Slope leaving the key, value per unit of time.
    float outTangent = 0;
    /// Same time, value and tangents.
    bool operator==(const Keyframe&) const = default;
};

/// A curve of cubic Hermite segments between keys sorted by time; before the first key and after
/// the last one the end values hold.
class AnimationCurve {
public:
    /// A curve without keys (it evaluates to 0).
    AnimationCurve() = default;
    /// A curve through `keys`, sorted by time here (keys of equal time keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// A straight line from (t0, v0) to (t1, v1); flat when t0 equals t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// A flat line at `value`, with keys at t0 and t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    /// The curve's value at `time`; 0 for a curve without keys, NaN for a NaN time.
    float Evaluate(float time) const;
    /// The keys, sorted by time.
    const std::vector<Keyframe>& Keys() const { return keys_; }
    /// Inserts `key` in time order, after any keys of the same time.
    void AddKey(const Keyframe& key);
    /// Same keys in the same order.
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

} // namespace vesk
