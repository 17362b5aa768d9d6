#pragma once

#include <optional>

#include "animation/Axis.h"
#include "animation/VeskAnimation.h"

namespace vesk {

/// Moves its target to a destination: an end point (or a random point in the box between two
/// end points), or `to` along one axis.
class MovementAnimation : public VeskAnimation {
public:
    /// Axis of the axis mode.
    Axis _axis = Axis::X;
    /// End point, and the far corner of the random box with randomness on.
    glm::vec3 _endPoint{0.0f};
    glm::vec3 _endPoint2{0.0f};
    /// Starts half-way: before the first play the target steps back by the destination.
    bool _isHalf = false;
    /// Kept for scene data; no behaviour reads it.
    bool _recalculateEveryLoop = false;
    /// End-point mode (else axis mode).
    bool isEndPointModee = true;

    /// The destination, computed when not set yet and kept until the next build forgets it
    /// (unless it is custom).
    glm::vec3 CalculatedDestination();
    void SetCalculatedDestination(std::optional<glm::vec3> destination) { _calculatedDestination = destination; }

    /// A custom destination in end-point mode.
    VeskAnimation& SetEndPoint(const glm::vec3& point) override;

protected:
    Tween CreateTween() override;
    void OnLoop() override {}
    void OnBeforeFirstPlayAndInit() override;

    std::optional<glm::vec3> _calculatedDestination;
    bool _isCustomDestination = false;
};

} // namespace vesk
