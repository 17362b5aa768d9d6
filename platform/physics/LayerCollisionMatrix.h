#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/Error.h"

namespace vesk {

/// Which pairs of layers (0..31) touch each other: every pair does until told otherwise. The
/// relation is symmetric.
class LayerCollisionMatrix {
public:
    /// Whether objects on layers `a` and `b` collide and trigger; false for a layer outside 0..31.
    bool Collides(int a, int b) const {
        if (!IsLayer(a) || !IsLayer(b)) return false;
        return ((ignored_[static_cast<size_t>(a)] >> b) & 1u) == 0;
    }
    /// Whether layers `a` and `b` were told to ignore each other; raises Error for a layer outside 0..31.
    bool Ignores(int a, int b) const {
        Check(a, b);
        return !Collides(a, b);
    }
    /// Makes layers `a` and `b` ignore each other (or collide again); raises Error for a layer
    /// outside 0..31.
    void SetIgnore(int a, int b, bool ignore) {
        Check(a, b);
        Set(a, b, ignore);
        Set(b, a, ignore);
    }
    bool operator==(const LayerCollisionMatrix&) const = default;

private:
    static constexpr bool IsLayer(int layer) { return layer >= 0 && layer < 32; }
    static void Check(int a, int b) {
        if (!IsLayer(a) || !IsLayer(b))
            throw Error("layers must be in the range [0...31], got " + std::to_string(a) + " and " + std::to_string(b));
    }
    void Set(int row, int column, bool ignore) {
        const uint32_t bit = 1u << column;
        uint32_t& r = ignored_[static_cast<size_t>(row)];
        r = ignore ? (r | bit) : (r & ~bit);
    }

    std::array<uint32_t, 32> ignored_{}; // row = layer, bit = other layer it ignores
};

} // namespace vesk
