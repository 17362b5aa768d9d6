/*
 * Turns a transform each frame at a rate scaled by an animator parameter, whose hashed name is
 * cached until the name changes.
 */
#include "platform/animator/WheelSpinner.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {

void WheelSpinner::Awake() { Rehash(); }

void WheelSpinner::Rehash() {
    parameterId_ = Animator::StringToHash(parameter);
    hashedName_ = parameter;
}

void WheelSpinner::Update() {
    if (!animator) animator = GetComponentInParent<Animator>();
    Animator* source = animator.Get();
    const Time* time = GetGameObject().GetScene().Services().time;
    if (!source || !time || glm::dot(axis, axis) == 0.0f) return;
    if (parameter != hashedName_) Rehash();
    // At 720 degrees per second, a parameter of 0.5 and a 0.02 s frame give 7.2 degrees.
    const float degrees = degreesPerSecond * source->GetFloat(parameterId_) * time->DeltaTime();
    Transform& target = wheel ? *wheel : GetTransform();
    // Multiplying on the right keeps the axis in the wheel's local space.
    target.SetLocalRotation(target.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

} // namespace vesk
