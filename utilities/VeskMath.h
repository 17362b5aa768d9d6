#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/DataContainer.h"
#include "utilities/RandomStream.h"

namespace vesk {

class Scene;

/// The game's one random stream and small number helpers. Every random draw of the game goes
/// through the stream returned by Stream(), in call order; nothing else keeps state here.
struct VeskMath {
    /// The process-wide random stream (seeded with 0 until Seed or Init runs).
    static RandomStream& Stream();
    /// Restarts the stream with `seed`.
    static void Seed(int seed);

    /// The seed of an application run: trunc(frameDeltaTime × 1000 × startCount), computed in
    /// single precision and truncated toward zero (saturating at the int range).
    static int StartSeed(int startCount, float frameDeltaTime);
    /// Seeds the stream for this application run from the stored start counter `startCount`
    /// (0 on the first run of an installation) and `frameDeltaTime` (seconds since the previous
    /// frame); returns the counter to store back: startCount + 1 (held at the int maximum).
    static int SeedFromStartCounter(int startCount, float frameDeltaTime);
    /// SeedFromStartCounter with the current frame step of `scene`'s clock; call once per run,
    /// right after the first scene has loaded. Returns the counter to store back.
    static int Init(const Scene& scene, int startCount);
    /// The stored start counter "_seed" of `scene`'s save store (default 0, loaded and saved on
    /// every access).
    static DataContainer<int> SeedCounter(const Scene& scene);
    /// Init from the stored start counter, storing the next count back; once per run.
    static void Init(const Scene& scene);

    /// Uniform float between min and max, both ends included; the ends may come in either order.
    static float Random(float min, float max);
    /// Integer between min and max, both included: a float draw rounded halves-to-even, so the two
    /// ends are half as likely as each inner value. The ends may come in either order.
    static int Random(int min, int max);
    /// Uniform float in [-a, a].
    static float RandomByAmplitude(float a);
    /// +1 when a draw in [0, 1] is above 0.5, otherwise -1.
    static float RandomSign();
    /// Random(range.x, range.y).
    static float RandomFloat(const glm::vec2& range);
    /// Random(int, int) over both components truncated toward zero (1.7 -> 1, -1.7 -> -1).
    static int RandomInt(const glm::vec2& range);
    /// Each component uniform between the matching components of a and b; drawn x, y, z.
    static glm::vec3 RandomPointInsideBox(const glm::vec3& a, const glm::vec3& b);
    /// Each component c uniform in [-c, c], or in [0, c] without `includeNegative`; drawn x, y, z.
    static glm::vec3 RandomPointInsideBox(float x, float y, float z, bool includeNegative = true);
    /// RandomPointInsideBox(a, a, a, includeNegative).
    static glm::vec3 RandomPointInsideBox(float a, bool includeNegative = true);
    /// RandomPointInsideBox(a, a, 0, includeNegative): z is 0 but still takes one draw.
    static glm::vec3 RandomPointInsideBox2D(float a, bool includeNegative = true);
    /// A rotation from three Euler angles (degrees), each uniform in [-360, 360].
    static glm::quat RandomRotation();

    /// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); values
    /// too large to have a fraction, infinities and NaN come back unchanged.
    static float Round(float val);
    /// `value` truncated toward zero; NaN gives 0 and values beyond the int range its nearest end.
    static int TruncateToInt(float value);
    /// a + b, held at the int range's nearest end where the sum would leave it (stored counters).
    static int AddSaturated(int a, int b);
    /// |a - b| < tolerance (strict).
    static bool Almost(float a, float b, float tolerance = 0.01f);
    /// |a| < tolerance (strict).
    static bool AlmostZero(float a, float tolerance = 0.01f);
    /// Distance between the points < threshold (strict).
    static bool Almost(const glm::vec3& a, const glm::vec3& b, float threshold = 0.01f);
    /// Component-wise product.
    static glm::vec3 Multiply(const glm::vec3& a, const glm::vec3& b);
};

} // namespace vesk
