#include "gameplay/FaceToCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {
namespace {

bool Same(const glm::quat& a, const glm::quat& b) { return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z; }

// How much wider than the camera's view the turning reaches, so that an object is already turned
// when it comes into sight: metres all round, and a fraction of the view's width and height.
constexpr float kSightMargin = 10.0f;
constexpr float kSightWidening = 1.25f;
// The cosine of a quarter of a degree: the direction to the camera may drift that far before the
// object turns again.
constexpr float kUnseenTurnCos = 0.99999048f;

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

    if (!InSight(*camera, position)) return;
    const glm::vec3 dir = target - position;
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 forward = glm::normalize(dir);
    // A turn too small to be seen is not made, so a far object turns only now and then.
    if (turned_ && glm::dot(forward, lastForward_) >= kUnseenTurnCos && Same(parentRotation, lastParentRotation_) &&
        Same(t.LocalRotation(), lastLocalRotation_))
        return;

    // The same turn as Transform::LookAt with the default up.
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 u = std::abs(glm::dot(forward, up)) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    const glm::quat look = glm::quatLookAtLH(forward, u);
    const glm::quat raw = parent ? glm::inverse(parentRotation) * look : look;
    // Writing an unchanged rotation would only dirty the object and its children.
    if (!Same(glm::normalize(raw), t.LocalRotation())) t.SetLocalRotation(raw);

    turned_ = true;
    lastForward_ = forward;
    lastParentRotation_ = parentRotation;
    lastLocalRotation_ = t.LocalRotation();
}

bool FaceToCamera::InSight(const Camera& camera, const glm::vec3& position) {
    // The field of view may change every frame (a speed effect): the tangent is taken again only
    // when it leaves the degree it was taken for, and for the top of that degree.
    if (!(std::abs(camera.fieldOfView - sightFov_) <= 0.5f)) {
        sightFov_ = camera.fieldOfView;
        sightTan_ = std::tan(glm::radians(std::min(sightFov_ + 0.5f, 179.0f)) * 0.5f) * kSightWidening;
    }
    const Transform& view = camera.GetTransform();
    // In the camera's frame: x right, y up, z forward.
    const glm::vec3 p = glm::inverse(view.Rotation()) * (position - view.Position());
    if (p.z < -kSightMargin || p.z > camera.farClip + kSightMargin) return false;
    const float reach = std::max(p.z, 0.0f) * sightTan_;
    return std::abs(p.y) <= reach + kSightMargin && std::abs(p.x) <= reach * camera.Aspect() + kSightMargin;
}

} // namespace vesk
