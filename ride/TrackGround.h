#pragma once

#include <vector>

#include "platform/render/Mesh.h"
#include "ride/TrackRoad.h"

namespace vesk {

/// The ground either side of a road, in the road's object space: just below the road's edge
/// beside it, rising and falling with the road (so the road never floats and its walls stay short), easing away from the road into the profile's broad
/// trend, rolling a little and climbing into valley walls. One mesh for both sides.
class TrackGround {
public:
    /// Metres of ground before the track's start and past its end.
    static constexpr float kBefore = 300.0f;
    static constexpr float kAfter = 600.0f;
    /// Metres of ground either side of the road's edge.
    static constexpr float kReach = 1000.0f;
    /// The most rows along x, however long the track.
    static constexpr int kMaxRows = 4000;
    /// Metres the ground's inner edge lies below the road's surface (less with shallower walls).
    static constexpr float kEdgeDrop = 0.4f;

    /// `depth`: metres of the road's side walls
    /// (0 for none); the ground meets them just below the surface. `valleyRise` metres of climb 600 m off the road, `roughness` metres of rolling;
    /// `phase` (radians) varies the rolling between levels.
    TrackGround(const TrackRoad& road, float width, float depth, float valleyRise, float roughness, float phase);

    /// The ground's height at object-space (x, z), metres; under the road it is the road edge's.
    float HeightAt(float x, float z) const;
    /// The drawn ground.
    Mesh BuildMesh() const;

private:
    float Column(size_t row, float d, float signedZ) const;

    std::vector<float> rowX_, near_, far_;
    float halfWidth_;
    float valleyRise_, roughness_, phase_;
};

} // namespace vesk
