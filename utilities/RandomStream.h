#pragma once

#include <cstdint>

namespace vesk {

/// A seedable stream of uniform random numbers: PCG32 (64-bit state, XSH-RR output, stream
/// selector 54). Integer arithmetic only up to the float mapping, so one seed gives the same
/// sequence on every machine and with every standard library.
class RandomStream {
public:
    /// A stream seeded with 0.
    RandomStream() { Seed(0); }
    explicit RandomStream(int seed) { Seed(seed); }

    /// Restarts the stream; any signed 32-bit seed is valid (negative seeds are taken as their
    /// unsigned 32-bit pattern).
    void Seed(int seed);
    /// The next 32 uniform bits.
    uint32_t NextUInt();
    /// A uniform float in [0, 1], both ends included (2^24 evenly spaced values).
    float NextUnit() { return UnitFromBits(NextUInt()); }
    /// A uniform float between `a` and `b`, both ends included; the ends may come in either order.
    float Range(float a, float b) { return MapToRange(a, b, NextUnit()); }

    /// The unit value [0, 1] that 32 drawn bits stand for: the top 24 bits over 2^24 - 1, so all
    /// zeros give exactly 0 and all ones exactly 1.
    static float UnitFromBits(uint32_t bits);
    /// The point at `unit` (0..1) of the way from `a` to `b`: exactly `a` at 0, exactly `b` at 1, and
    /// never outside the two ends, even for ranges as wide as the float range.
    static float MapToRange(float a, float b, float unit);

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

} // namespace vesk
