#include "platform/camera/CameraNoise.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace vesk {
namespace {
// Frequency ratios with no small common multiple, so the sum does not visibly repeat.
constexpr double kRatios[] = {1.0, 2.131, 4.377};
constexpr double kWeights[] = {1.0, 0.5, 0.25};
constexpr double kWeightSum = 1.75;

// A phase in [0, 1) from the seed, channel and octave (a fixed integer mix, the same everywhere).
double Phase(int seed, int channel, int octave) {
    uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull;
    x ^= static_cast<uint64_t>(channel * 8 + octave + 1) * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return static_cast<double>(x >> 11) / static_cast<double>(1ull << 53);
}
} // namespace

float CameraNoise::Channel(double cycles, int seed, int channel) {
    double sum = 0.0;
    for (int octave = 0; octave < 3; ++octave)
        sum += kWeights[octave] *
               std::sin(2.0 * std::numbers::pi * (kRatios[octave] * cycles + Phase(seed, channel, octave)));
    return static_cast<float>(sum / kWeightSum);
}

NoiseOffset CameraNoise::Sample(double cycles) const {
    NoiseOffset out;
    if (amplitudeGain == 0.0f) return out;
    for (int axis = 0; axis < 3; ++axis) {
        out.position[axis] = positionAmplitude[axis] * amplitudeGain * Channel(cycles, seed, axis);
        out.rotation[axis] = rotationAmplitude[axis] * amplitudeGain * Channel(cycles, seed, 3 + axis);
    }
    return out;
}

} // namespace vesk
