#include "gameplay/FaceToCamera.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {
namespace {

bool Same(const glm::vec3& a, const glm::vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const glm::quat& a, const glm::quat& b) { return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace

void FaceToCamera::Start() {
    _mainCamera = GetGameObject().GetScene().FindObjectOfType<Camera>();
    if (!_mainCamera) Log::Error("FaceToCamera on '" + Name() + "' found no Camera in the scene; it keeps its rotation");
}

void FaceToCamera::Update() {
    const Camera* camera = _mainCamera.Get();
    if (!camera) return;
    Transform& t = GetTransform();
    const Transform* parent = t.Parent();
    const glm::vec3 target = camera->GetTransform().Position();

    // The world position from the parent's matrix, summed in the order the full world matrix
    // sums it, so the object's own matrix (which the turn below dirties every frame) is not
    // rebuilt just to read its position back.
    const glm::vec3 local = t.LocalPosition();
    glm::vec3 position = local;
    glm::quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (parent) {
        const glm::mat4& m = parent->LocalToWorld();
        position = glm::vec3(m[0] * local.x + m[1] * local.y + m[2] * local.z + m[3]);
        parentRotation = parent->Rotation();
    }

    if (turned_ && Same(target, lastCamera_) && Same(position, lastPosition_) &&
        Same(parentRotation, lastParentRotation_) && Same(t.LocalRotation(), lastLocalRotation_))
        return;

    // The same turn as Transform::LookAt with the default up.
    const glm::vec3 dir = target - position;
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 forward = glm::normalize(dir);
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 u = std::abs(glm::dot(forward, up)) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    const glm::quat look = glm::quatLookAtLH(forward, u);
    const glm::quat raw = parent ? glm::inverse(parentRotation) * look : look;
    // Writing an unchanged rotation would only dirty the object and its children.
    if (!Same(glm::normalize(raw), t.LocalRotation())) t.SetLocalRotation(raw);

    turned_ = true;
    lastCamera_ = target;
    lastPosition_ = position;
    lastParentRotation_ = parentRotation;
    lastLocalRotation_ = t.LocalRotation();
}

} // namespace vesk
