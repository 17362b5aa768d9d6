/*
 * Implements the scalar, vector and transform helpers, mostly as small pure functions. Transform
 * overloads read world positions and pass them to the point versions, and the float, vector and
 * range clamps all end in one template, so its order of tests holds for each of them. Only the
 * LookAtOnlyY pair changes an object it is given.
 */
#include "utilities/MathSugar.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace vesk {

void detail::ThrowEmptySequence() { throw std::out_of_range("Sequence contains no elements"); }

float MathSugar::Abs(float value) { return std::abs(value); }

float MathSugar::Max(const glm::vec2& v) { return v.x > v.y ? v.x : v.y; }

bool MathSugar::Between(float i, float a, float b) { return a <= i && i <= b; }

bool MathSugar::Between(int i, int a, int b) { return a <= i && i <= b; }

namespace {
// Not std::clamp: it requires min <= max, and callers rely on the lower bound winning.
template <class T>
T ClampLowerFirst(T value, T min, T max) {
    // With min 5 and max 1, a value of 3 returns 5 here, while 7 passes this test and returns 1.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
} // namespace

float MathSugar::Clamp(float value, float min, float max) { return ClampLowerFirst(value, min, max); }

int MathSugar::Clamp(int value, int min, int max) { return ClampLowerFirst(value, min, max); }

float MathSugar::Clamp(float value, const glm::vec2& range) { return Clamp(value, range.x, range.y); }

float MathSugar::SignedClamp(float value, float range) { return Clamp(value, -range, range); }

glm::vec3 MathSugar::SignedClamp(const glm::vec3& value, const glm::vec3& limits) {
    return {SignedClamp(value.x, limits.x), SignedClamp(value.y, limits.y), SignedClamp(value.z, limits.z)};
}

float MathSugar::LimitMax(float value, float max) { return std::min(value, max); }

int MathSugar::LimitMax(int value, int max) { return std::min(value, max); }

float MathSugar::LimitMin(float value, float min) { return std::max(value, min); }

int MathSugar::LimitMin(int value, int min) { return std::max(value, min); }

glm::vec3 MathSugar::SetY(const glm::vec3& v, float value) { return {v.x, value, v.z}; }

float MathSugar::DistanceTo(const glm::vec3& from, const glm::vec3& to) { return glm::distance(from, to); }

float MathSugar::DistanceTo(const Transform& from, const Transform& to) { return DistanceTo(from.Position(), to.Position()); }

bool MathSugar::InRange(const glm::vec3& from, const glm::vec3& to, float d) {
    const glm::vec3 offset = to - from;
    // Comparing squares spares a square root. The sign of d is lost, so -3 acts as 3, and a d of 0
    // matches nothing, not even equal points.
    return glm::dot(offset, offset) < d * d;
}

bool MathSugar::InRange(const Transform& from, const Transform& to, float d) { return InRange(from.Position(), to.Position(), d); }

namespace {
glm::vec2 NormalizedOrZero(const glm::vec2& v) {
    const float length = glm::length(v);
    // A vector too short to have a reliable direction becomes zero instead of being divided by a
    // length near 0.
    return length > 1e-5f ? v / length : glm::vec2(0.0f);
}

float UnsignedAngle(const glm::vec2& from, const glm::vec2& to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // A zero vector has no direction, so the angle counts as 0 and the division below is skipped.
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1 or -1, where acos would give NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)));
}
} // namespace

float MathSugar::Angle360(const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& o) {
    const bool fromOrigin = glm::dot(o, o) < 1e-10f;
    const glm::vec2 d1 = NormalizedOrZero(fromOrigin ? p1 : p1 - o);
    const glm::vec2 d2 = NormalizedOrZero(fromOrigin ? p2 : p2 - o);
    const float angle = UnsignedAngle(d1, d2);
    const float cross = d1.x * d2.y - d1.y * d2.x;
    // The unsigned angle covers only 0 to 180; a negative cross product means p2 lies clockwise of
    // p1. From (1, 0) to (0, -1) the angle is 90 and the cross product -1, giving 270. The fmod
    // turns a 360 left by rounding a tiny angle into 0.
    return cross < 0.0f ? std::fmod(360.0f - angle, 360.0f) : angle;
}

glm::vec3 MathSugar::AngleToVector(const glm::vec3& angle, const Transform& t) {
    return Transform::EulerToQuat(angle) * t.Forward();
}

void MathSugar::LookAtOnlyY(Transform& origin, const Transform& target) { LookAtOnlyY(origin, target.Position()); }

void MathSugar::LookAtOnlyY(Transform& origin, const glm::vec3& target, std::optional<glm::vec3> up) {
    // Giving the target origin's own height keeps the view direction level, so origin does not
    // pitch up or down.
    const glm::vec3 level = SetY(target, origin.Position().y);
    if (up)
        origin.LookAt(level, *up);
    else
        origin.LookAt(level);
}

} // namespace vesk
