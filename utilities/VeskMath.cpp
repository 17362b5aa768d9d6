/*
 * Draws random numbers from one shared stream and provides rounding, saturation and comparison
 * helpers. The random helpers all end in the float Random, so each draw advances the same sequence
 * and adding, removing or reordering one changes those that follow. Init seeds that stream from a
 * stored start counter and the frame time, so it has to run before draws that should depend on the
 * run.
 */
#include "utilities/VeskMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/scene/Transform.h"

namespace vesk {

RandomStream& VeskMath::Stream() {
    static RandomStream stream;
    return stream;
}

void VeskMath::Seed(int seed) { Stream().Seed(seed); }

int VeskMath::StartSeed(int startCount, float frameDeltaTime) {
    // With a count of 3 and a step of 0.25 s this is 0.25 * 1000 * 3 = 750. A count of 0 gives
    // seed 0 for any finite step.
    const float product = frameDeltaTime * 1000.0f * static_cast<float>(startCount);
    return TruncateToInt(product);
}

int VeskMath::SeedFromStartCounter(int startCount, float frameDeltaTime) {
    Seed(StartSeed(startCount, frameDeltaTime));
    return AddSaturated(startCount, 1);
}

int VeskMath::AddSaturated(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum can only overflow when both operands have the same sign, so the sign of b alone tells
    // which end was passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int VeskMath::Init(const Scene& scene, int startCount) {
    return SeedFromStartCounter(startCount, scene.Services().GetTime().DeltaTime());
}

DataContainer<int> VeskMath::SeedCounter(const Scene& scene) { return DataContainer<int>(scene.Services(), "_seed", 0); }

void VeskMath::Init(const Scene& scene) {
    DataContainer<int> counter = SeedCounter(scene);
    // The old count is read and used for the seed before the next one is stored.
    counter.SetValue(Init(scene, counter.Value()));
}

float VeskMath::Random(float min, float max) { return Stream().Range(min, max); }

int VeskMath::Random(int min, int max) {
    // The casts pick the float overload; with int arguments this would call itself. For 1 to 4, a
    // draw from 1.5 to 2.5 gives 2, but only 1 to 1.5 gives 1.
    const double rounded = Round(Random(static_cast<float>(min), static_cast<float>(max)));
    // Bounds beyond 2^24 are not exact as floats, so a draw can land just outside them.
    const double low = std::min(min, max), high = std::max(min, max);
    // Clamping in double, which holds every int exactly, keeps the cast in range: the int maximum
    // becomes 2147483648 as a float and is brought back to 2147483647 here.
    return static_cast<int>(std::clamp(rounded, low, high));
}

float VeskMath::RandomByAmplitude(float a) { return Random(-a, a); }

float VeskMath::RandomSign() { return Random(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f; }

float VeskMath::RandomFloat(const glm::vec2& range) { return Random(range.x, range.y); }

int VeskMath::RandomInt(const glm::vec2& range) { return Random(TruncateToInt(range.x), TruncateToInt(range.y)); }

glm::vec3 VeskMath::RandomPointInsideBox(const glm::vec3& a, const glm::vec3& b) {
    // Separate statements: the draws must happen in the order x, y, z.
    const float x = Random(a.x, b.x);
    const float y = Random(a.y, b.y);
    const float z = Random(a.z, b.z);
    return {x, y, z};
}

glm::vec3 VeskMath::RandomPointInsideBox(float x, float y, float z, bool includeNegative) {
    const glm::vec3 extent(x, y, z);
    return RandomPointInsideBox(includeNegative ? -extent : glm::vec3(0.0f), extent);
}

glm::vec3 VeskMath::RandomPointInsideBox(float a, bool includeNegative) { return RandomPointInsideBox(a, a, a, includeNegative); }

glm::vec3 VeskMath::RandomPointInsideBox2D(float a, bool includeNegative) {
    return RandomPointInsideBox(a, a, 0.0f, includeNegative);
}

glm::quat VeskMath::RandomRotation() { return Transform::EulerToQuat(RandomPointInsideBox(360.0f, true)); }

float VeskMath::Round(float val) {
    const float magnitude = std::abs(val);
    // From 2^23 on every float is a whole number; this also passes infinities and NaN through.
    if (!(magnitude < 8388608.0f)) return val;
    float whole = std::floor(magnitude);
    const float fraction = magnitude - whole; // exact below 2^23
    // An exact half goes up only from an odd whole: 2.5 has whole 2 and stays 2, while 3.5 has
    // whole 3 and becomes 4.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(whole, 2.0f) != 0.0f)) whole += 1.0f;
    return std::copysign(whole, val);
}

int VeskMath::TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // The bounds differ in strictness because -2^31 is a valid int but 2^31 is not; casting a
    // float outside the range is undefined.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// A NaN difference compares false, so two equal infinities are not almost equal.
bool VeskMath::Almost(float a, float b, float tolerance) { return std::abs(a - b) < tolerance; }

bool VeskMath::AlmostZero(float a, float tolerance) { return std::abs(a) < tolerance; }

bool VeskMath::Almost(const glm::vec3& a, const glm::vec3& b, float threshold) {
    return glm::distance(a, b) < threshold;
}

glm::vec3 VeskMath::Multiply(const glm::vec3& a, const glm::vec3& b) { return a * b; }

} // namespace vesk
