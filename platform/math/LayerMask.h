#pragma once

#include <cstdint>

namespace vesk {

/// A set of layers 0..31, one bit each.
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}
    static constexpr LayerMask Of(int layer) { return LayerMask(1u << layer); }
    static constexpr LayerMask Everything() { return LayerMask(0xffffffffu); }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

} // namespace vesk
