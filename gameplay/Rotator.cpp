/*
 * Turns the object by speed times frame time in whichever of the three update callbacks is chosen.
 * Awake prepares the speed and the axis that Step multiplies. Step either turns the transform at
 * once or collects the turn in pendingTurn_, which FixedUpdate hands to the rigid body and clears.
 */
#include "gameplay/Rotator.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "utilities/VeskMath.h"

namespace vesk {

void Rotator::Awake() {
    _body = GetComponent<Rigidbody>();
    if (_usePhysicsBody && !_body)
        Log::Error("Rotator on '" + Name() + "' has _usePhysicsBody set but no Rigidbody; it turns the transform");
    RecalculateSpeed();
    _torqueVector = glm::vec3(0.0f);
    _torqueVector[static_cast<int>(_axis)] = 1.0f;
}

void Rotator::RecalculateSpeed() {
    // Two equal ends make the draw return the fixed speed, so both modes share the code below,
    // random sign included.
    const glm::vec2 range = isRandom ? _speed : glm::vec2(speed, speed);
    CalculatedSpeed = VeskMath::RandomFloat(range);
    if (_randomizeSign) CalculatedSpeed *= VeskMath::RandomSign();
}

void Rotator::SwitchRandomness() { isRandom = !isRandom; }

void Rotator::Step() {
    const Time* time = GetGameObject().GetScene().Services().time;
    if (!time) return;
    // About z at 45 degrees per second, with a factor of 2 and a frame of 0.02 s, the step is (0,
    // 0, 1.8) degrees.
    const glm::vec3 step = _torqueVector * (CalculatedSpeed * speedFactor * time->DeltaTime());
    if (_usePhysicsBody && _body) {
        pendingTurn_ = pendingTurn_ * Transform::EulerToQuat(step);
        return;
    }
    Transform& t = GetTransform();
    if (_isLocal)
        t.SetEulerAngles(t.EulerAngles() + step);
    else
        t.Rotate(step);
}

void Rotator::Update() {
    if (_updateType == UpdateType::Update) Step();
}

void Rotator::FixedUpdate() {
    // Runs before the hand-over below, so a turn made here reaches the body in the same physics
    // step.
    if (_updateType == UpdateType::FixedUpdate) Step();
    if (!_usePhysicsBody || !_body) return;
    // The body is turned from where it stands by the step, about its own axes: handing the
    // step's rotation alone would pin the body near its rest orientation.
    _body->MoveRotation(_body->Rotation() * pendingTurn_);
    // Back to no turn, or the next physics step would apply the same turn again.
    pendingTurn_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void Rotator::LateUpdate() {
    if (_updateType == UpdateType::LateUpdate) Step();
}

} // namespace vesk
