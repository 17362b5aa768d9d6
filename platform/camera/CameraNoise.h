#pragma once

#include <glm/glm.hpp>

namespace vesk {

/// Offsets a noise stage adds to a camera pose, in the camera's own axes.
struct NoiseOffset {
    /// Metres along the camera's x, y and z axes.
    glm::vec3 position{0.0f};
    /// Degrees about the camera's x (pitch), y (yaw) and z (roll) axes.
    glm::vec3 rotation{0.0f};
};

/// The noise stage of a virtual camera: smooth, repeatable shake made of sums of sines with
/// unrelated frequencies and seed-dependent phases. Every channel stays within its amplitude
/// times the amplitude gain.
struct CameraNoise {
    /// Scales every amplitude; 0 switches the shake off.
    float amplitudeGain = 0.0f;
    /// Scales the speed of the shake; 0 freezes it.
    float frequencyGain = 1.0f;
    /// Metres of shake along the camera's x, y and z axes at gain 1.
    glm::vec3 positionAmplitude{0.0f};
    /// Degrees of shake in pitch, yaw and roll at gain 1.
    glm::vec3 rotationAmplitude{1.0f, 1.0f, 0.5f};
    /// Base cycles per second at frequency gain 1; 0 or more.
    float frequency = 0.5f;
    /// Picks the phases; equal seeds shake alike.
    int seed = 0;

    /// The offsets at `cycles` (noise time already scaled by frequency and frequency gain).
    NoiseOffset Sample(double cycles) const;
    /// One smooth channel in [-1, 1] at `cycles`.
    static float Channel(double cycles, int seed, int channel);
};

} // namespace vesk
