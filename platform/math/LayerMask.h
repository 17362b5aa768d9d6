#pragma once

#include <cstdint>

namespace vesk {

/// A set of layers 0..31, one bit each.
struct LayerMask {
    /// Bit n set: layer n is in the set.
    uint32_t value = 0;

    /// No layer.
    constexpr LayerMask() = default;
    /// The layers whose bits are set in `bits`.
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}
    /// Just `layer`, which must be in 0..31.
    static constexpr LayerMask Of(int layer) { return LayerMask(1u << layer); }
    /// All 32 layers.
    static constexpr LayerMask Everything() { return LayerMask(0xffffffffu); }
    /// `layer` is in the set; false for a layer outside 0..31.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    /// Same layers.
    bool operator==(const LayerMask&) const = default;
};

} // namespace vesk
