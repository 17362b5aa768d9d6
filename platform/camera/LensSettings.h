#pragma once

namespace vesk {

/// What a virtual camera asks of the real camera's lens.
struct LensSettings {
    /// Vertical field of view in degrees, in (0, 180).
    float fieldOfView = 60.0f;
    /// Distance to the near clipping plane in metres, above 0.
    float nearClip = 0.3f;
    /// Distance to the far clipping plane in metres, above nearClip.
    float farClip = 1000.0f;

    /// These settings pulled into their valid ranges (for values written at run time).
    LensSettings Clamped() const;
    /// Linear mix of two lenses; `t` in [0, 1].
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

} // namespace vesk
