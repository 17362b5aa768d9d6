#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vesk {

class Transform;

/// The body stage of a virtual camera: keeps the follow target's tracked point straight ahead at a
/// set distance along the camera's forward axis, trailing it with per-axis damping.
struct FramingBody {
    /// Metres from the tracked point back to the camera along the camera's forward axis; 0 or more.
    float cameraDistance = 10.0f;
    /// The tracked point relative to the follow target, in the target's local axes (metres).
    glm::vec3 trackedObjectOffset{0.0f};
    /// Seconds to close 99% of a gap along the camera's own x, y and z axes; 0 follows at once.
    glm::vec3 damping{0.5f, 0.5f, 0.5f};

    /// The follow target's world position plus the offset in its own axes.
    glm::vec3 TrackedPoint(const Transform& target) const;
    /// Where the camera stands to frame `trackedPoint` while turned to `rotation`.
    glm::vec3 DesiredPosition(const glm::vec3& trackedPoint, const glm::quat& rotation) const;
    /// One step from `current` towards `desired` over `dt` seconds, damped per camera axis.
    glm::vec3 Damp(const glm::vec3& current, const glm::vec3& desired, const glm::quat& rotation, float dt) const;
};

} // namespace vesk
