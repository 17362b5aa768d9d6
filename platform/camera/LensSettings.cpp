/*
 * Brings lens values into usable ranges and mixes two lenses linearly.
 */
#include "platform/camera/LensSettings.h"

#include <algorithm>
#include <cmath>

namespace vesk {
namespace {
constexpr float kMinFov = 1.0f;
constexpr float kMaxFov = 179.0f;
constexpr float kMinNear = 0.001f;

// std::clamp and std::max would let a NaN through, so it is replaced before they run.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
} // namespace

LensSettings LensSettings::Clamped() const {
    const LensSettings d;
    LensSettings out;
    out.fieldOfView = std::clamp(Finite(fieldOfView, d.fieldOfView), kMinFov, kMaxFov);
    out.nearClip = std::max(Finite(nearClip, d.nearClip), kMinNear);
    // Measured from the corrected near plane: with nearClip 0.3 the least farClip is 0.3 * 1.001 +
    // 0.001 = 0.3013.
    out.farClip = std::max(Finite(farClip, d.farClip), out.nearClip * 1.001f + kMinNear);
    return out;
}

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {mix(a.fieldOfView, b.fieldOfView), mix(a.nearClip, b.nearClip), mix(a.farClip, b.farClip)};
}

} // namespace vesk
