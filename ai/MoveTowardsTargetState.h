#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "ai/AIState.h"
#include "platform/scene/GameObject.h"

namespace vesk {

class CharacterController;
class Rigidbody;
class Transform;

/// Turns an agent in the horizontal plane towards its target (or away from it) and drives it
/// forward at a speed drawn on entry, through a character controller (which walks, with gravity)
/// or a rigid body (whose velocity it sets). The target is picked on entry and again each frame
/// while there is none.
class MoveTowardsTargetState final : public AIState {
public:
    /// How the state picks its target; may answer null (no target now).
    using TargetPicker = std::function<Transform*()>;

    /// `runSpeedRange`: units/s, both ends drawn; `direction`: +1 towards the target, -1 away.
    MoveTowardsTargetState(Transform& transform, CharacterController& cc, TargetPicker getNearestTarget,
                           glm::vec2 runSpeedRange, int direction, std::string commentary);
    /// The same through a rigid body.
    MoveTowardsTargetState(Transform& transform, Rigidbody& rb, TargetPicker getNearestTarget, glm::vec2 runSpeedRange,
                           int direction = 1, std::string commentary = "");

    /// Picks the target and draws the speed.
    void OnEnter() override;
    /// Faces the target and sets the velocity; retries the pick when there is no target.
    /// Throws Error "Face to yourself!" when the target is the agent or closer than 0.01.
    void Tick() override;
    /// Stops the body.
    void OnExit() override;

    /// The body's velocity, units/s; zero when the body is gone.
    glm::vec3 Velocity() const;
    /// Walks the controller at `velocity` for this frame, or sets the rigid body's velocity.
    void SetVelocity(const glm::vec3& velocity);

    /// The target picked, may be missing; the speed drawn, units/s.
    Transform* Target() const { return _target.Get(); }
    float RunSpeed() const { return _runSpeed; }

private:
    void FaceTarget(const Transform& target);

    Ref<Transform> _transform;
    Ref<CharacterController> _cc;
    Ref<Rigidbody> _rb;
    TargetPicker _getNearestTarget;
    glm::vec2 _runSpeedRange;
    int _direction;
    Ref<Transform> _target;
    float _runSpeed = 0;
};

} // namespace vesk
