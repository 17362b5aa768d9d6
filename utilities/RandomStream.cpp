#include "utilities/RandomStream.h"

#include <algorithm>

namespace vesk {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// The published reference streams use 54; keeping it lets Seed(42) be checked against them.
constexpr uint64_t kStreamSelector = 54;
constexpr float kUnitSteps = 16777215.0f; // 2^24 - 1
} // namespace

void RandomStream::Seed(int seed) {
    state_ = 0;
    increment_ = (kStreamSelector << 1u) | 1u;
    NextUInt();
    state_ += static_cast<uint64_t>(static_cast<uint32_t>(seed));
    NextUInt();
}

uint32_t RandomStream::NextUInt() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float RandomStream::UnitFromBits(uint32_t bits) { return static_cast<float>(bits >> 8u) / kUnitSteps; }

float RandomStream::MapToRange(float a, float b, float unit) {
    if (unit >= 1.0f) return b;
    if (unit <= 0.0f) return a;
    // Weighted sum rather than a + (b - a) * unit: b - a overflows for ranges wider than the
    // float range's half, and rounding could step past an end.
    const float value = a * (1.0f - unit) + b * unit;
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

} // namespace vesk
