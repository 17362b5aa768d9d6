#pragma once

#include <cstddef>
#include <vector>

namespace vesk {

class Time;

/// One vibration request as the haptics layer received it.
struct HapticPulse {
    int durationMs;    ///< milliseconds
    int amplitude;     ///< 1..255 on the vibration service's scale; larger values are clamped
    double realTime;   ///< real seconds since start when it was asked for
};

/// One-shot vibrations. Requests are recorded, the latest kMaxRecorded at least (tests and the
/// developer console read them); with a rumble device open each is also played there, otherwise
/// it is logged at debug level.
class Haptics {
public:
    /// Most pulses kept; past it the oldest half is dropped.
    static constexpr size_t kMaxRecorded = 256;

    /// With `useDevice`, opens the first SDL game controller that can rumble, when one exists.
    explicit Haptics(bool useDevice = false);
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    /// Stamps pulses with the real time of `clock` (the engine's, which must outlive it; null: 0).
    void SetClock(const Time* clock) { clock_ = clock; }
    void Vibrate(int durationMs, int amplitude);
    const std::vector<HapticPulse>& Recorded() const { return recorded_; }
    void ClearRecorded() { recorded_.clear(); }
    bool HasDevice() const { return controller_ != nullptr; }

private:
    const Time* clock_ = nullptr;
    void* controller_ = nullptr; // SDL_GameController*
    bool sdlStarted_ = false;
    std::vector<HapticPulse> recorded_;
};

} // namespace vesk
