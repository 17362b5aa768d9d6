/*
 * Start records the disc's authored scale and alpha as the values at ground level, and LateUpdate
 * derives each frame's look from them, so changes never accumulate. The ready flag gates
 * LateUpdate until that succeeds and drops again if the disc disappears.
 */
#include "ride/BlobShadow.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace vesk {

namespace {

// Rotation whose up is `normal` and whose forward is `heading` laid onto the surface; any
// direction on the surface when the heading points along the normal (a tumbling wreck).
glm::quat SurfaceRotation(const glm::vec3& normal, const glm::vec3& heading) {
    // Removing the part along the unit normal leaves the heading's share within the surface.
    glm::vec3 forward = heading - normal * glm::dot(heading, normal);
    if (glm::dot(forward, forward) < 1e-8f) {
        // The x axis serves unless the normal lies close to it, so the projection below cannot
        // vanish.
        const glm::vec3 other = std::abs(normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        forward = other - normal * glm::dot(other, normal);
    }
    forward = glm::normalize(forward);
    // Up cross forward gives the right-hand column, which keeps the matrix a proper rotation.
    return glm::quat_cast(glm::mat3(glm::cross(normal, forward), normal, forward));
}

} // namespace

void BlobShadow::Start() {
    MeshRenderer* disc = _disc.Get();
    if (!disc) {
        Log::Error("BlobShadow on '" + Name() + "': _disc is not set; no shadow is drawn");
        return;
    }
    // LateUpdate overwrites the disc's transform, which would otherwise move the shadowed object
    // itself.
    if (&disc->GetGameObject() == &GetGameObject()) {
        Log::Error("BlobShadow on '" + Name() + "': _disc must sit on an object of its own, not on the one it shadows; no shadow is drawn");
        return;
    }
    groundScale_ = disc->GetTransform().LocalScale();
    groundAlpha_ = disc->material.color.a;
    ready_ = true;
}

void BlobShadow::LateUpdate() {
    if (!ready_) return;
    MeshRenderer* disc = _disc.Get();
    if (!disc) {
        ready_ = false;
        return;
    }
    const Transform& self = GetTransform();
    RaycastHit hit;
    if (!Physics::Raycast(GetGameObject().GetScene(), self.Position(), {0, -1, 0}, _maxHeight, _groundMask, hit, QueryTriggers::Ignore)) {
        height_ = -1.0f;
        Show(false);
        return;
    }
    height_ = hit.distance;
    const float t = std::clamp(hit.distance / _maxHeight, 0.0f, 1.0f);
    Transform& shadow = disc->GetTransform();
    shadow.SetPositionAndRotation(hit.point + hit.normal * _lift, SurfaceRotation(hit.normal, self.Forward()));
    // With the defaults, a height of 6 m gives t = 0.5, so the disc has 0.7 of its ground size and
    // half its alpha.
    shadow.SetLocalScale(groundScale_ * (1.0f + (_farScale - 1.0f) * t));
    disc->material.color.a = groundAlpha_ * (1.0f - t);
    Show(true);
}

void BlobShadow::Show(bool shown) {
    // No null test here: LateUpdate has checked the disc before calling.
    MeshRenderer* disc = _disc.Get();
    if (disc->Enabled() != shown) disc->SetEnabled(shown);
}

} // namespace vesk
