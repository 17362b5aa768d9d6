#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "animation/Axis.h"
#include "core/SmartScript.h"
#include "core/UpdateType.h"
#include "platform/physics/Rigidbody.h"

namespace vesk {

/// Turns its object about one axis at a steady speed, fixed or drawn once from a range. It turns
/// the transform, or with `_usePhysicsBody` its rigid body, which is turned at each physics step
/// by the turns of the updates since the last one.
class Rotator : public SmartScript {
public:
    /// Speed range drawn from when `isRandom`, degrees per second (x one end, y the other).
    glm::vec2 _speed{10.0f, 20.0f};
    /// Fixed speed when not `isRandom`, degrees per second.
    float speed = 45.0f;
    /// Draws the speed from `_speed` instead of using `speed`.
    bool isRandom = false;
    /// Gives the drawn speed a random sign.
    bool _randomizeSign = false;
    /// Adds the turn to the world Euler angles instead of turning about the object's own axes.
    bool _isLocal = false;
    /// The axis turned about.
    Axis _axis = Axis::Z;
    /// Which update turns the object.
    UpdateType _updateType = UpdateType::Update;
    /// Turns the rigid body on the object instead of the transform.
    bool _usePhysicsBody = false;
    /// Multiplies the speed; 1 is the speed as drawn.
    float speedFactor = 1.0f;
    /// The speed in use, degrees per second; drawn when the object is created.
    float CalculatedSpeed = 0.0f;
    /// Unit vector of `_axis`.
    glm::vec3 _torqueVector{0.0f, 0.0f, 1.0f};
    /// The rigid body on the object; may be missing (then the transform turns).
    Ref<Rigidbody> _body;

    /// Draws CalculatedSpeed again from the speed range and, with `_randomizeSign`, a random sign.
    void RecalculateSpeed();
    /// Flips `isRandom`; the speed in use stays until RecalculateSpeed.
    void SwitchRandomness();

    /// Takes the rigid body, draws the speed and sets the axis.
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Step();

    // Turn handed to the body at the next physics step: the updates between two steps add up.
    glm::quat pendingTurn_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace vesk
