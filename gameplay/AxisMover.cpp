#include "gameplay/AxisMover.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace vesk {

void AxisMover::Update() {
    const Time* time = GetGameObject().GetScene().Services().time;
    if (!canMove || !time) return;
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + _axis * (_speed * time->DeltaTime()));
}

} // namespace vesk
