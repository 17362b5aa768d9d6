#include "cameras/KeepCameraAboveTrack.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {

namespace {
// Metres around the camera also kept clear, so the near plane does not cut into a slope.
constexpr float kAround = 1.0f;
} // namespace

void KeepCameraAboveTrack::Start() {
    if (!_track) _track = GetGameObject().GetScene().FindObjectOfType<ProceduralTrack>();
}

void KeepCameraAboveTrack::LateUpdate() {
    const ProceduralTrack* track = _track.Get();
    if (!track) return;
    Transform& self = GetTransform();
    glm::vec3 position = self.Position();
    float top = track->TopAt(position.x, position.z);
    for (const auto& [dx, dz] : {std::pair{kAround, 0.0f}, {-kAround, 0.0f}, {0.0f, kAround}, {0.0f, -kAround}})
        top = std::max(top, track->TopAt(position.x + dx, position.z + dz));
    if (position.y >= top + _clearance) return;
    position.y = top + _clearance;
    self.SetPosition(position);
}

} // namespace vesk
