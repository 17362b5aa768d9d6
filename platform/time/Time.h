#pragma once

#include <cstdint>

namespace vesk {

/// The engine clock. Game time is scaled by the time scale; real time is not. Headless runs
/// advance real time by the fixed frame time, so they are repeatable.
class Time {
public:
    /// Scaled seconds of this frame; inside a fixed step, the fixed step.
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Unscaled seconds of this frame.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Seconds of game time per physics step (0.02 by default; 0 runs no physics).
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds < 0 ? 0 : seconds; }
    /// Scaled seconds since start (inside a fixed step: the time of that step).
    double GameTime() const { return inFixedStep_ ? fixedTime_ : gameTime_; }
    /// Unscaled seconds since start, counted in frames.
    double UnscaledTime() const { return unscaledTime_; }
    /// Real seconds since start (the unscaled clock; on a window it follows the wall clock).
    double RealTime() const { return unscaledTime_; }
    /// Frames begun since start; the first frame is 1.
    int64_t FrameCount() const { return frameCount_; }
    float TimeScale() const { return timeScale_; }
    /// Scales game time; negative values count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    /// Frames per second the loop aims for; -1 for the display rate.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool InFixedStep() const { return inFixedStep_; }
    /// Longest frame step the loop accepts, in seconds; longer frames are cut to it.
    static constexpr float kMaxFrameStep = 0.333f;

private:
    friend class Engine;

    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    double gameTime_ = 0;
    double fixedTime_ = 0;
    double unscaledTime_ = 0;
    double accumulator_ = 0;
    int64_t frameCount_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
};

} // namespace vesk
