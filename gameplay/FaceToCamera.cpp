#include "gameplay/FaceToCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {
namespace {

bool Same(const glm::vec3& a, const glm::vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const glm::quat& a, const glm::quat& b) { return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z; }

// How much wider than the camera's view the turning reaches, so that an object is already turned
// when it comes into sight: metres all round, and a fraction of the view's width and height.
constexpr float kSightMargin = 10.0f;
constexpr float kSightWidening = 1.25f;
// A quarter of a degree, the turn too small to be seen: the direction to the camera may drift
// that far before the object turns again.
constexpr float kUnseenTurnSin2 = 1.903846e-5f; // its sine squared

// Whether `position` is within the camera's view widened by the margins.
bool InSight(const Camera::Sight& sight, float farClip, const glm::vec3& position) {
    const glm::vec3 p = sight.toCamera * (position - sight.position);
    if (p.z < -kSightMargin || p.z > farClip + kSightMargin) return false;
    const float reach = std::max(p.z, 0.0f) * kSightWidening;
    return std::abs(p.y) <= reach * sight.tanHalfHeight + kSightMargin && std::abs(p.x) <= reach * sight.tanHalfWidth + kSightMargin;
}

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
    // sums it, so the object's own matrix (which the turn below dirties) is not rebuilt just to
    // read its position back.
    const glm::vec3 local = t.LocalPosition();
    glm::vec3 position = local;
    glm::quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (parent) {
        const glm::mat4& m = parent->LocalToWorld();
        position = glm::vec3(m[0] * local.x + m[1] * local.y + m[2] * local.z + m[3]);
        parentRotation = parent->Rotation();
    }

    // Nothing of the object changed and the camera's move since the last turn turned the direction
    // to it by less than the unseen angle: no turn.
    if (turned_ && Same(position, lastPosition_) && Same(parentRotation, lastParentRotation_) &&
        Same(t.LocalRotation(), lastLocalRotation_) && TurnUnseen(target - lastCamera_))
        return;
    if (!InSight(camera->CurrentSight(), camera->farClip, position)) return;

    const glm::vec3 dir = target - position;
    const float distance2 = glm::dot(dir, dir);
    if (distance2 < 1e-12f) return;
    const float distance = std::sqrt(distance2);
    const glm::vec3 forward = dir / distance;

    // The same turn as Transform::LookAt with the default up.
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 u = std::abs(glm::dot(forward, up)) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    const glm::quat look = glm::quatLookAtLH(forward, u);
    const glm::quat raw = parent ? glm::inverse(parentRotation) * look : look;
    // Writing an unchanged rotation would only dirty the object and its children.
    if (!Same(glm::normalize(raw), t.LocalRotation())) t.SetLocalRotation(raw);

    turned_ = true;
    lastForward_ = forward;
    lastDistance_ = distance;
    lastCamera_ = target;
    lastPosition_ = position;
    lastParentRotation_ = parentRotation;
    lastLocalRotation_ = t.LocalRotation();
}

bool FaceToCamera::TurnUnseen(const glm::vec3& moved) const {
    // The direction to the camera was lastForward_ * lastDistance_ and is now that plus `moved`:
    // the sine of the angle between them is the part of the move across the old direction over
    // the new length, compared squared so no root is taken.
    const float along = glm::dot(moved, lastForward_);
    const float across2 = std::max(glm::dot(moved, moved) - along * along, 0.0f);
    const float ahead = lastDistance_ + along;
    return ahead > 0.0f && across2 <= kUnseenTurnSin2 * (ahead * ahead + across2);
}

} // namespace vesk
