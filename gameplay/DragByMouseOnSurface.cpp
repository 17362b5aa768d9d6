/*
 * OnClickDown begins a drag, Update moves the object along the camera ray, and OnClickUp, called
 * from outside or by Update, ends it. The dragging_ flag links them and makes repeated calls do
 * nothing.
 */
#include "gameplay/DragByMouseOnSurface.h"

#include "core/CommonGameplayFacade.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {

void DragByMouseOnSurface::Start() {
    _rb = GetComponent<Rigidbody>();
    _defaultLayer = GetGameObject().Layer();
}

void DragByMouseOnSurface::OnClickDown() {
    if (!canDrag || dragging_) return;
    dragging_ = true;
    if (_rb) _rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    GetTransform().SetEulerAngles(_originalRotation);
}

void DragByMouseOnSurface::OnClickUp() {
    if (!dragging_) return;
    dragging_ = false;
    if (_rb) _rb->SetConstraints(RigidbodyConstraints::None);
}

void DragByMouseOnSurface::Update() {
    const Input* input = GetGameObject().GetScene().Services().input;
    if (!input) return;
    // Runs before the canDrag test, so a release still lifts the constraints after canDrag is
    // cleared mid-drag; clearing it only pauses the movement.
    if (input->PointerUp() || !input->PointerHeld()) OnClickUp();
    if (!dragging_ || !canDrag) return;
    const Camera* camera = CommonGameplayFacade::_mainCamera(GetGameObject().GetScene());
    if (!camera) return;
    const glm::vec2 pointer = input->PointerPosition();
    const Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y, 0.0f});
    RaycastHit hit;
    // A miss leaves the object where it was; a hit at (2, 0, 3) with offset (0, 1, 0) puts it at
    // (2, 1, 3).
    if (Physics::Raycast(GetGameObject().GetScene(), ray.origin, ray.direction, kMaxRayDistance, _surface, hit))
        GetTransform().SetPosition(hit.point + _offset);
}

} // namespace vesk
