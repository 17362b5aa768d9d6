/*
 * Steers one agent frame by frame: a tick turns the transform about the vertical axis, reads its
 * forward back and hands that heading, scaled by the drawn speed, to the body. Each constructor
 * fills either the controller or the rigid body reference, and Velocity and SetVelocity hide from
 * the other methods which one it is. The target and speed drawn by OnEnter stay until the next
 * entry or until the target is gone.
 */
#include "ai/MoveTowardsTargetState.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Error.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "utilities/VeskMath.h"

namespace vesk {

MoveTowardsTargetState::MoveTowardsTargetState(Transform& transform, CharacterController& cc, TargetPicker getNearestTarget,
                                               glm::vec2 runSpeedRange, int direction, std::string commentary)
    : AIState(std::move(commentary)), _transform(&transform), _cc(&cc), _getNearestTarget(std::move(getNearestTarget)),
      _runSpeedRange(runSpeedRange), _direction(direction) {}

MoveTowardsTargetState::MoveTowardsTargetState(Transform& transform, Rigidbody& rb, TargetPicker getNearestTarget,
                                               glm::vec2 runSpeedRange, int direction, std::string commentary)
    : AIState(std::move(commentary)), _transform(&transform), _rb(&rb), _getNearestTarget(std::move(getNearestTarget)),
      _runSpeedRange(runSpeedRange), _direction(direction) {}

glm::vec3 MoveTowardsTargetState::Velocity() const {
    if (const CharacterController* cc = _cc.Get()) return cc->Velocity();
    const Rigidbody* rb = _rb.Get();
    return rb ? rb->Velocity() : glm::vec3(0.0f);
}

// With neither body left this does nothing, so OnExit may still run after the body has gone.
void MoveTowardsTargetState::SetVelocity(const glm::vec3& velocity) {
    if (CharacterController* cc = _cc.Get()) {
        cc->SimpleMove(velocity);
        return;
    }
    if (Rigidbody* rb = _rb.Get()) rb->SetVelocity(velocity);
}

void MoveTowardsTargetState::OnEnter() {
    _target = Ref<Transform>(_getNearestTarget ? _getNearestTarget() : nullptr);
    _runSpeed = VeskMath::RandomFloat(_runSpeedRange);
}

void MoveTowardsTargetState::FaceTarget(const Transform& target) {
    Transform& self = *_transform.Get();
    if (&target == &self || VeskMath::AlmostZero(glm::distance(self.Position(), target.Position()))) {
        // The agent stands where it would face: it does not move this frame.
        SetVelocity(glm::vec3(0.0f));
        throw Error("Face to yourself!");
    }
    const glm::vec3 delta = target.Position() - self.Position();
    // A direction of -1 mirrors the offset, so the agent turns its back: a target 3 units along +x
    // gives dx = -3 and a heading of -90 degrees.
    const float dx = delta.x * static_cast<float>(_direction);
    const float dz = delta.z * static_cast<float>(_direction);
    // Straight above or below: no horizontal heading to take, keep the current one.
    if (dx == 0.0f && dz == 0.0f) return;
    // With x as the first argument the angle is measured from +z: an offset along +z gives 0
    // degrees, one along +x gives 90.
    self.SetRotation(glm::angleAxis(std::atan2(dx, dz), glm::vec3(0, 1, 0)));
}

void MoveTowardsTargetState::Tick() {
    if (!_transform.Get()) return;
    if (!_target.Get()) {
        // Picks again through OnEnter, so the speed is drawn anew together with the target.
        OnEnter();
        if (!_target.Get()) return;
    }
    // Must run before the forward is read, since the drive follows the rotation set here. When it
    // throws, the drive below is skipped and the zero velocity it set stands.
    FaceTarget(*_target.Get());
    const glm::vec3 forward = _transform.Get()->Forward();
    // The horizontal drive replaces the velocity; the vertical part stays with gravity.
    SetVelocity(glm::vec3(forward.x * _runSpeed, Velocity().y, forward.z * _runSpeed));
}

void MoveTowardsTargetState::OnExit() { SetVelocity(glm::vec3(0.0f)); }

} // namespace vesk
