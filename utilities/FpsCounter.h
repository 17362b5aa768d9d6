#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Measures the frame rate: counts frames and their scaled time steps, and `updateRate` times per
/// second of that time stores frames / seconds as `fps`.
class FpsCounter : public SmartScript {
public:
    /// Measurements per second of game time; above 0 (set in the editor).
    float updateRate = 1.0f;
    /// Last measurement in frames per second; 0 before the first.
    float fps = 0.0f;
    /// Frames counted since the last measurement.
    int frameCount = 0;
    /// Seconds counted since the last measurement, including the remainder carried over.
    float dt = 0.0f;

    /// Last measured frames per second.
    float FPS() const { return fps; }

    void Start() override;
    void Update() override;
};

} // namespace vesk
