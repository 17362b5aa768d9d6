#pragma once

#include <glm/glm.hpp>

namespace vesk {

/// RGBA colour, each channel a float in [0, 1] (values outside are kept, not clamped).
struct Color {
    /// Red, green, blue and alpha (1 is opaque).
    float r = 0, g = 0, b = 0, a = 1;

    /// Opaque black.
    constexpr Color() = default;
    /// The colour of those channels; opaque unless `a_` is given.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    /// The colour of (r, g, b, a) = (x, y, z, w).
    explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    /// The channels as (x, y, z, w), for shaders.
    glm::vec4 ToVec4() const { return {r, g, b, a}; }

    /// Exactly equal channels.
    bool operator==(const Color&) const = default;

    /// Blends each channel from `x` (t = 0) to `y` (t = 1); `t` is not clamped.
    static Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// Opaque white.
    static constexpr Color White() { return {1, 1, 1, 1}; }
    /// Opaque black.
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    /// Fully transparent black.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

} // namespace vesk
