#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

/// Which space point coordinates are given or read in.
enum class SplineSpace {
    World, ///< scene coordinates
    Local, ///< coordinates of the path's own object (as stored)
};

/// The point of a path nearest to a query point.
struct SplineProjection {
    glm::vec3 point{0.0f};   ///< nearest point on the path, world space
    glm::vec3 tangent{0.0f}; ///< unit direction of travel there; zero for a path of one point
    float distance = 0.0f;   ///< metres along the path from its first point
    float parameter = 0.0f;  ///< curve parameter in [0, PointCount() - 1]: segment index plus the fraction within it
};

/// A smooth path through control points: a uniform Catmull-Rom curve that passes through every
/// point; past either end a neighbour mirrored through the end point shapes the end segment, so
/// evenly spaced points on a line give a straight path at even speed. Points are stored in the
/// object's local space, so the path moves with its object. Distances and projections are
/// measured on the curve sampled at kSamplesPerSegment chords per segment, in world space.
class SplinePath final : public Component {
public:
    /// Chords per segment used for length and projection.
    static constexpr int kSamplesPerSegment = 32;

    /// Control points in the object's local space; editor-set, may be edited directly.
    std::vector<glm::vec3> points;

    /// Number of control points.
    int PointCount() const { return static_cast<int>(points.size()); }
    /// Control point `index` in `space`; raises Error for an index out of range.
    glm::vec3 GetPoint(int index, SplineSpace space = SplineSpace::World) const;
    /// Moves control point `index`, given in `space`; raises Error for an index out of range.
    void SetPoint(int index, const glm::vec3& point, SplineSpace space = SplineSpace::World);
    /// All control points in `space`.
    std::vector<glm::vec3> GetPoints(SplineSpace space = SplineSpace::World) const;
    /// Replaces all control points, given in `space`.
    void SetPoints(const std::vector<glm::vec3>& newPoints, SplineSpace space = SplineSpace::World);

    /// World position on the curve at `parameter`, clamped to [0, PointCount() - 1]; missing for an empty path.
    std::optional<glm::vec3> Evaluate(float parameter) const;
    /// World length of the path in metres (0 for fewer than two points).
    float Length() const;
    /// The nearest point of the path to world point `point`; missing for an empty path.
    std::optional<SplineProjection> Project(const glm::vec3& point) const;

private:
    struct Sample {
        glm::vec3 position;
        float parameter;
        float distance;
    };

    glm::vec3 Control(int index) const; // control point, mirrored past either end
    glm::vec3 LocalAt(float parameter) const;
    glm::vec3 LocalTangentAt(float parameter) const;
    void CheckIndex(int index) const;
    // Resamples when the points or the object's placement changed since the last query.
    const std::vector<Sample>& Samples() const;

    mutable std::vector<Sample> samples_;
    mutable std::vector<glm::vec3> sampledPoints_;
    mutable glm::mat4 sampledFor_{0.0f};
};

} // namespace vesk
