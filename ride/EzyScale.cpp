/*
 * Showing and hiding only change the goal; Update moves the current scale toward it and writes it
 * to the transform.
 */
#include "ride/EzyScale.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace vesk {

void EzyScale::Show() { _desiredScale = _initialScale + _to; }

void EzyScale::Hide() { _desiredScale = _initialScale; }

void EzyScale::OnEnable() {
    if (!initialRead_) {
        _initialScale = GetTransform().LocalScale().x;
        initialRead_ = true;
    }
    Show();
}

void EzyScale::Update() {
    const float dt = GetGameObject().GetScene().Services().GetTime().DeltaTime();
    // At rate 5 and a 0.02 s frame, a tenth of the gap closes; the clamp prevents overshoot.
    _currentScale += (_desiredScale - _currentScale) * std::clamp(_duration * dt, 0.0f, 1.0f);
    GetTransform().SetLocalScale(glm::vec3(_currentScale));
}

} // namespace vesk
