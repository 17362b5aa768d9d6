/*
 * Blends two camera poses part by part, normalizing the rotation again so that chained blends do
 * not drift from unit length.
 */
#include "platform/camera/CameraState.h"

namespace vesk {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState out;
    out.position = a.position + (b.position - a.position) * t;
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.lens = LensSettings::Lerp(a.lens, b.lens, t);
    return out;
}

} // namespace vesk
