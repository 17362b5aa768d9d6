/*
 * Evaluates a smooth curve through stored control points and answers length and nearest-point
 * queries on it. LocalAt and LocalTangentAt pick a segment, gather its four controls through
 * Control and feed them to the cubic helpers, all in local space. Evaluate moves one such result
 * to world space, while Length and Project read the world-space table that Samples builds and
 * reuses. That table lives in mutable members, so even these const queries may rewrite it.
 */
#include "platform/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/base/Error.h"
#include "platform/scene/Transform.h"

namespace vesk {
namespace {

// The curve runs from p1 at u = 0 to p2 at u = 1; p0 and p3 only shape it.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// The derivative of CatmullRom by u. It is (p2 - p0) / 2 at u = 0 and (p3 - p1) / 2 at u = 1, so
// neighbouring segments meet with the same tangent.
glm::vec3 CatmullRomDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                               float u) {
    return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                   3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * u * u);
}

} // namespace

void SplinePath::CheckIndex(int index) const {
    if (index < 0 || index >= PointCount())
        throw Error("SplinePath on '" + Name() + "': point index " + std::to_string(index) + " is out of range (" +
                    std::to_string(PointCount()) + " points)");
}

glm::vec3 SplinePath::GetPoint(int index, SplineSpace space) const {
    CheckIndex(index);
    const glm::vec3& p = points[static_cast<std::size_t>(index)];
    return space == SplineSpace::World ? GetTransform().TransformPoint(p) : p;
}

void SplinePath::SetPoint(int index, const glm::vec3& point, SplineSpace space) {
    CheckIndex(index);
    points[static_cast<std::size_t>(index)] =
        space == SplineSpace::World ? GetTransform().InverseTransformPoint(point) : point;
}

std::vector<glm::vec3> SplinePath::GetPoints(SplineSpace space) const {
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (int i = 0; i < PointCount(); ++i) out.push_back(GetPoint(i, space));
    return out;
}

void SplinePath::SetPoints(const std::vector<glm::vec3>& newPoints, SplineSpace space) {
    if (space == SplineSpace::Local) {
        points = newPoints;
        return;
    }
    const glm::mat4 toLocal = GetTransform().WorldToLocal();
    points.clear();
    points.reserve(newPoints.size());
    for (const glm::vec3& p : newPoints) points.push_back(glm::vec3(toLocal * glm::vec4(p, 1.0f)));
}

// Needs at least two points, since mirroring reads the end point's neighbour. With points at x = 0
// and 10, index -1 gives -10 and index 2 gives 20.
glm::vec3 SplinePath::Control(int index) const {
    const int last = PointCount() - 1;
    const auto at = [&](int k) { return points[static_cast<std::size_t>(k)]; };
    // The end segments get mirrored neighbours, so they leave their end points at even speed.
    if (index < 0) return 2.0f * at(0) - at(1);
    if (index > last) return 2.0f * at(last) - at(last - 1);
    return at(index);
}

glm::vec3 SplinePath::LocalAt(float parameter) const {
    const int last = PointCount() - 1;
    if (last == 0) return points[0];
    const float t = std::clamp(parameter, 0.0f, static_cast<float>(last));
    // The cap keeps the path's end inside the last segment: with 4 points, parameter 3 gives i = 2
    // and a fraction of 1, which lands on the last point.
    const int i = std::min(static_cast<int>(t), last - 1);
    return CatmullRom(Control(i - 1), Control(i), Control(i + 1), Control(i + 2), t - static_cast<float>(i));
}

glm::vec3 SplinePath::LocalTangentAt(float parameter) const {
    const int last = PointCount() - 1;
    if (last == 0) return glm::vec3(0.0f);
    const float t = std::clamp(parameter, 0.0f, static_cast<float>(last));
    const int i = std::min(static_cast<int>(t), last - 1);
    return CatmullRomDerivative(Control(i - 1), Control(i), Control(i + 1), Control(i + 2), t - static_cast<float>(i));
}

std::optional<glm::vec3> SplinePath::Evaluate(float parameter) const {
    if (points.empty()) return std::nullopt;
    return GetTransform().TransformPoint(LocalAt(parameter));
}

const std::vector<SplinePath::Sample>& SplinePath::Samples() const {
    const glm::mat4& toWorld = GetTransform().LocalToWorld();
    // Compared by value because `points` is public and can change without any call to this class.
    // A returned reference holds its contents only until a later query resamples.
    if (toWorld == sampledFor_ && points == sampledPoints_) return samples_;
    sampledFor_ = toWorld;
    sampledPoints_ = points;
    samples_.clear();
    // Must come before the segment count, which would be -1 here and turn into a huge reserve
    // size.
    if (points.empty()) return samples_;
    const int segments = PointCount() - 1;
    // Three points make 2 * 32 + 1 = 65 samples; a single point makes one.
    samples_.reserve(static_cast<std::size_t>(segments * kSamplesPerSegment + 1));
    float distance = 0.0f;
    for (int s = 0; s <= segments * kSamplesPerSegment; ++s) {
        const float parameter = static_cast<float>(s) / kSamplesPerSegment;
        // Transformed before measuring, so the object's scale counts in the distances.
        const glm::vec3 position = glm::vec3(toWorld * glm::vec4(LocalAt(parameter), 1.0f));
        if (!samples_.empty()) distance += glm::length(position - samples_.back().position);
        samples_.push_back({position, parameter, distance});
    }
    return samples_;
}

float SplinePath::Length() const {
    const std::vector<Sample>& samples = Samples();
    return samples.empty() ? 0.0f : samples.back().distance;
}

std::optional<SplineProjection> SplinePath::Project(const glm::vec3& point) const {
    const std::vector<Sample>& samples = Samples();
    if (samples.empty()) return std::nullopt;
    SplineProjection best;
    best.point = samples[0].position;
    if (samples.size() == 1) return best;
    float bestDistanceSq = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const Sample& a = samples[i];
        const Sample& b = samples[i + 1];
        const glm::vec3 chord = b.position - a.position;
        const float chordSq = glm::dot(chord, chord);
        // Coincident samples give a zero chord, where dividing would yield NaN. For a chord from x
        // = 0 to 2 and a point at x = 3, 6 / 4 = 1.5 is clamped to 1, the chord's end.
        const float f = chordSq > 0.0f ? std::clamp(glm::dot(point - a.position, chord) / chordSq, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 onChord = a.position + chord * f;
        const glm::vec3 gap = point - onChord;
        const float distanceSq = glm::dot(gap, gap);
        // Strictly less, so on a tie the chord nearest the start wins.
        if (distanceSq < bestDistanceSq) {
            bestDistanceSq = distanceSq;
            best.point = onChord;
            best.distance = a.distance + (b.distance - a.distance) * f;
            best.parameter = a.parameter + (b.parameter - a.parameter) * f;
        }
    }
    // The 3x3 part drops the translation, which must not affect a direction.
    const glm::vec3 tangent = glm::mat3(GetTransform().LocalToWorld()) * LocalTangentAt(best.parameter);
    const float tangentLength = glm::length(tangent);
    best.tangent = tangentLength > 0.0f ? tangent / tangentLength : glm::vec3(0.0f);
    return best;
}

} // namespace vesk
