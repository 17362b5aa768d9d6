#pragma once

#include <span>

#include "platform/render/Mesh.h"

namespace vesk {

/// The drawn road on a track's height profile (object space: x along the track from 0, heights
/// as the profile, z across): the surface in plain stretches and bands, raised kerbs, lane marks
/// and the side walls. Each piece is one mesh, so the road takes a handful of draw calls. The
/// surface lies exactly on the profile; the marks sit a few centimetres above it.
class TrackRoad {
public:
    /// Metres across each raised kerb, inside the road's edge.
    static constexpr float kKerbWidth = 2.0f;
    /// Metres the kerbs stand above the surface.
    static constexpr float kKerbHeight = 0.35f;
    /// Metres along x of one kerb block; blocks alternate between two colours.
    static constexpr float kKerbBlock = 4.0f;
    /// Lane marks: dashes between the four lanes (world z -5.5, 0, 5.5) and a solid line inside
    /// each kerb; metres.
    static constexpr float kLaneMarkZ = 5.5f;
    static constexpr float kEdgeLineZ = 12.3f;
    static constexpr float kMarkWidth = 0.35f;
    static constexpr float kDashLength = 4.0f;
    static constexpr float kDashEvery = 10.0f;
    /// Metres the marks float above the surface, against depth fighting.
    static constexpr float kMarkLift = 0.05f;

    /// The profile: heights[i] metres at x = i * step (two or more heights, step above 0), the
    /// road `width` metres across.
    TrackRoad(std::span<const float> heights, float step, float width);

    /// Height of the surface at x (clamped to the ends), metres; the same line the collider has.
    float HeightAt(float x) const;
    /// Metres along x from the first height to the last.
    float Length() const;
    /// Metres along x between two heights of the profile.
    float Step() const { return step_; }

    /// The surface across the full width: with `bands` the stretches [k * every, k * every +
    /// length), else the stretches between them. every or length 0: no bands, the whole surface.
    Mesh Surface(float every, float length, bool bands) const;
    /// The kerbs of both edges, in blocks of kKerbBlock: the even blocks or the odd ones.
    Mesh Kerbs(bool odd) const;
    /// The dashed lane lines and the solid edge lines.
    Mesh LaneMarks() const;
    /// The walls down both edges, `depth` metres deep (above 0).
    Mesh Sides(float depth) const;

private:
    std::span<const float> heights_;
    float step_;
    float halfWidth_;
};

} // namespace vesk
