#pragma once

#include <concepts>
#include <limits>
#include <optional>
#include <ranges>

#include <glm/glm.hpp>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace vesk {

namespace detail {
// The transform an element of a candidate sequence stands for: a transform itself, or the
// transform of a component; nullptr for a missing pointer or a dead Ref.
template <class C>
    requires std::derived_from<C, Component>
Transform* TransformOf(const C* component) {
    return component ? &component->GetTransform() : nullptr;
}
template <class C>
    requires std::derived_from<C, Component>
Transform* TransformOf(const C& component) {
    return &component.GetTransform();
}
template <class C>
Transform* TransformOf(const Ref<C>& ref) {
    return TransformOf(ref.Get());
}

[[noreturn]] void ThrowEmptySequence();
} // namespace detail

/// Clamps, limits, distances, nearest-object search, averages and angles. "Position" means the
/// world position of a transform.
struct MathSugar {
    /// Absolute value.
    static float Abs(float value);
    /// The larger component: x when x > y, else y.
    static float Max(const glm::vec2& v);
    /// a <= i <= b.
    static bool Between(float i, float a, float b);
    /// a <= i <= b.
    static bool Between(int i, int a, int b);
    /// min when value < min, else max when value > max, else value. The lower bound is tested
    /// first, so with min > max values below min give min and all others max.
    static float Clamp(float value, float min, float max);
    /// The int form of Clamp, with the same order of tests.
    static int Clamp(int value, int min, int max);
    /// Clamp(value, range.x, range.y).
    static float Clamp(float value, const glm::vec2& range);
    /// Clamp(value, -range, range).
    static float SignedClamp(float value, float range);
    /// Each component clamped to [-limit, limit] by the matching component of `limits`.
    static glm::vec3 SignedClamp(const glm::vec3& value, const glm::vec3& limits);
    /// The smaller of value and max.
    static float LimitMax(float value, float max);
    /// The smaller of value and max.
    static int LimitMax(int value, int max);
    /// The larger of value and min.
    static float LimitMin(float value, float min);
    /// The larger of value and min.
    static int LimitMin(int value, int min);
    /// Copy of v with y replaced.
    static glm::vec3 SetY(const glm::vec3& v, float value);
    /// Euclidean distance between two points.
    static float DistanceTo(const glm::vec3& from, const glm::vec3& to);
    /// Euclidean distance between the positions of two transforms.
    static float DistanceTo(const Transform& from, const Transform& to);
    /// Distance in metres from t's position to the player of t's scene (the shared gameplay
    /// lookup); infinity in a scene without a player. Defined with the player, in ride/.
    static float DistanceToPlayer(const Transform& t);
    /// Squared distance between the points < d² (strict).
    static bool InRange(const glm::vec3& from, const glm::vec3& to, float d);
    /// Squared distance between the positions < d² (strict).
    static bool InRange(const Transform& from, const Transform& to, float d);

    /// The transform of the candidate nearest to `from`'s position; ties go to the earlier one.
    /// Candidates are transforms or components (pointers, references or Refs) in any sequence;
    /// missing ones are skipped. Raises std::out_of_range when none is present.
    template <std::ranges::input_range Candidates>
    static Transform& Closest(const Transform& from, const Candidates& candidates) {
        const glm::vec3 origin = from.Position();
        Transform* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (const auto& candidate : candidates) {
            Transform* t = detail::TransformOf(candidate);
            if (!t) continue;
            const glm::vec3 offset = t->Position() - origin;
            const float distance = glm::dot(offset, offset);
            // The first present candidate is the answer until a strictly nearer one shows up.
            if (!best) best = t;
            if (distance < bestDistance) {
                best = t;
                bestDistance = distance;
            }
        }
        if (!best) detail::ThrowEmptySequence();
        return *best;
    }

    /// Mean of the positions of the transforms (or components' transforms) in any sequence;
    /// missing ones are skipped. Raises std::out_of_range when none is present.
    template <std::ranges::input_range Transforms>
    static glm::vec3 AveragePosition(const Transforms& transforms) {
        glm::vec3 sum(0.0f);
        int count = 0;
        for (const auto& element : transforms) {
            if (Transform* t = detail::TransformOf(element)) {
                sum += t->Position();
                ++count;
            }
        }
        if (count == 0) detail::ThrowEmptySequence();
        return sum / static_cast<float>(count);
    }

    /// Component-wise mean of a sequence of 3D vectors. Raises std::out_of_range when empty.
    template <std::ranges::input_range Vectors>
        requires std::convertible_to<std::ranges::range_reference_t<const Vectors>, glm::vec3>
    static glm::vec3 Average(const Vectors& vectors) {
        glm::vec3 sum(0.0f);
        int count = 0;
        for (const glm::vec3& v : vectors) {
            sum += v;
            ++count;
        }
        if (count == 0) detail::ThrowEmptySequence();
        return sum / static_cast<float>(count);
    }

    /// Counter-clockwise angle in degrees, in [0, 360), from direction p1 to direction p2, both
    /// taken from the point o: a quarter turn counter-clockwise is 90, clockwise 270.
    static float Angle360(const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& o = glm::vec2(0.0f));
    /// t's forward direction turned by the rotation of the Euler angles `angle` (degrees).
    static glm::vec3 AngleToVector(const glm::vec3& angle, const Transform& t);
    /// Turns `origin` about the vertical axis only, to face `target`'s position at origin's height.
    static void LookAtOnlyY(Transform& origin, const Transform& target);
    /// Turns `origin` to face `target` at origin's height; `up`, when given, is the up direction
    /// of the turn (world up otherwise).
    static void LookAtOnlyY(Transform& origin, const glm::vec3& target, std::optional<glm::vec3> up = std::nullopt);
};

} // namespace vesk
