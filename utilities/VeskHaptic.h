#pragma once

namespace vesk {

class Scene;

/// One-shot vibrations with a minimum spacing in game time; requests inside it are dropped. Each
/// request acts on the clock, haptics device and settings of the engine of the scene given.
struct VeskHaptic {
    /// Seconds of game time after a vibration during which further requests are dropped.
    static constexpr float MinDelayBetweenHaptics = 0.3f;
    /// Game time (seconds) before which requests are dropped; 0 lets the next one through.
    static inline float timeOfNextHaptic = 0.0f;

    /// Vibrates for `durationMs` milliseconds at `amplitude` (the haptics layer's scale) unless a
    /// vibration started less than MinDelayBetweenHaptics seconds of game time ago.
    static void Haptic(const Scene& scene, int durationMs, int amplitude);
    /// Haptic with the light, medium or heavy values of the HapticSettings asset. Without that
    /// asset the request is dropped and an error logged (once until ResetLastTime).
    static void HapticLight(const Scene& scene);
    static void HapticMedium(const Scene& scene);
    static void HapticHard(const Scene& scene);
    /// Loads the HapticSettings asset now, so that the first vibration of a ride reads it from
    /// memory instead of finding its file then. A missing file is reported at the first request.
    static void LoadSettings(const Scene& scene);
    /// Lets the next request through: timeOfNextHaptic = 0.
    static void ResetLastTime();
};

} // namespace vesk
