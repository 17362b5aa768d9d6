/*
 * Turns a wheel's rim to match the ride. Start checks the references once; LateUpdate then derives
 * a spin rate from the body's speed or lets it decay, adds it to the angle and poses the rim.
 */
#include "ride/WheelSpin.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ride/PhysicalWheel.h"

namespace vesk {

void WheelSpin::Start() {
    if (!_wheel.Get()) Log::Error("WheelSpin on '" + Name() + "': _wheel is not set; the rim stands still");
    if (!_body.Get()) Log::Error("WheelSpin on '" + Name() + "': _body is not set; the rim stands still");
    // Decided only here: a reference assigned later does not set the rim turning.
    ready_ = _wheel.Get() && _body.Get();
}

void WheelSpin::LateUpdate() {
    if (!ready_) return;
    const PhysicalWheel* wheel = _wheel.Get();
    const Rigidbody* body = _body.Get();
    if (!wheel || !body) return;
    const float dt = GetGameObject().GetScene().Services().GetTime().DeltaTime();
    // A switched-off wheel (a wreck) no longer senses: it spins down like one in the air.
    const bool rolling = wheel->hit() && wheel->IsActiveAndEnabled() && wheel->_wheelRadius > 0.0f;
    if (rolling) {
        const float forward = glm::dot(body->Velocity(), wheel->GetTransform().Forward());
        // At 10 units/s on a 0.35 radius this is about 1637 degrees per second, shown as 1500
        // under the default limit.
        spin_ = std::clamp(glm::degrees(forward / wheel->_wheelRadius), -_maxSpin, _maxSpin);
    } else {
        spin_ -= spin_ * std::clamp(_spinDown * dt, 0.0f, 1.0f);
    }
    angle_ = std::fmod(angle_ + spin_ * dt, 360.0f);
    // fmod keeps the sign, so rolling backwards to -10 becomes 350.
    if (angle_ < 0.0f) angle_ += 360.0f;
    Transform& rim = GetTransform();
    if (const Transform* centre = wheel->wheelTransform()) rim.SetPosition(centre->Position());
    rim.SetLocalRotation(glm::angleAxis(glm::radians(angle_), glm::vec3(1, 0, 0)));
}

} // namespace vesk
