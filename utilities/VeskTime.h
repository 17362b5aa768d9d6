#pragma once

namespace vesk {

struct SceneServices;

/// The game clock's time scale, kept in step with the physics step, and a slow-motion effect.
struct VeskTime {
    /// Physics step in seconds at a time scale of 1.
    static constexpr float FixedDeltaTimeFactor = 0.02f;
    /// Time scale held during slow motion.
    static constexpr float SlowMoTimeScale = 0.2f;
    /// Real seconds from the start of slow motion until the way back to normal speed begins.
    static constexpr float SlowMoDuration = 1.5f;
    /// Seconds (scaled game time) each easing between normal speed and slow motion takes.
    static constexpr float SlowMoLerpDuration = 0.3f;

    /// The time scale of the clock of `services` (0 and above).
    static float TimeScale(const SceneServices& services);
    /// Sets the time scale to `value` and the physics step to `value` × 0.02 s, so the number of
    /// physics steps per real second stays the same. Negative values count as 0; a value that is
    /// not finite raises Error and changes nothing. Acts on the clock of `services`.
    static void SetTimeScale(const SceneServices& services, float value);

    /// Eases the time scale down to 0.2, and 1.5 real seconds after the call back up to 1; returns
    /// at once; runs on the tweens and routines of `services`, which must outlive it. Overlapping
    /// calls each run their own sequence; the last write wins.
    static void SlowMo(const SceneServices& services);
};

} // namespace vesk
