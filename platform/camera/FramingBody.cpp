#include "platform/camera/FramingBody.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"

namespace vesk {
namespace {
// Share of a gap closed in `dt` when 99% closes in `seconds` (exponential approach, so the result
// does not depend on how the time is cut into frames).
float DampFactor(float seconds, float dt) {
    if (!(seconds > 0.0f)) return 1.0f;
    if (!(dt > 0.0f)) return 0.0f;
    const float k = std::log(100.0f) / seconds;
    return 1.0f - std::exp(-k * dt);
}
} // namespace

glm::vec3 FramingBody::TrackedPoint(const Transform& target) const {
    return target.Position() + target.Rotation() * trackedObjectOffset;
}

glm::vec3 FramingBody::DesiredPosition(const glm::vec3& trackedPoint, const glm::quat& rotation) const {
    const float distance = std::isfinite(cameraDistance) ? std::max(cameraDistance, 0.0f) : 0.0f;
    return trackedPoint - rotation * glm::vec3(0.0f, 0.0f, distance);
}

glm::vec3 FramingBody::Damp(const glm::vec3& current, const glm::vec3& desired, const glm::quat& rotation,
                            float dt) const {
    glm::vec3 local = glm::inverse(rotation) * (desired - current);
    for (int axis = 0; axis < 3; ++axis) local[axis] *= DampFactor(damping[axis], dt);
    return current + rotation * local;
}

} // namespace vesk
