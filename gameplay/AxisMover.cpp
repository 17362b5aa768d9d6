#include "gameplay/AxisMover.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace vesk {

void AxisMover::Update() {
    const Time* time = GetGameObject().GetScene().Services().time;
    if (!canMove || !time) return;
    Transform& t = GetTransform();
    const glm::vec3 step = _axis * (_speed * time->DeltaTime());
    // The world step taken into the parent's space, so the object's own world matrix is not
    // rebuilt every frame just to be read back and inverted.
    const Transform* parent = t.Parent();
    t.SetLocalPosition(t.LocalPosition() + (parent ? glm::mat3(parent->WorldToLocal()) * step : step));
}

} // namespace vesk
