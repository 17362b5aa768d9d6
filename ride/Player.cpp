/*
 * Drives the player's ride one physics step at a time: the pressing push, the pitch target, the
 * nitro burn, extra gravity and then the lane move. Ground contact steers the nitro, as a landing
 * tries to light it and a take-off puts it out unless air use is allowed. The step, those contact
 * handlers and the win handler share the burn flag and the tank fill. Without a body the physics
 * step does nothing.
 */
#include "ride/Player.h"

#include <algorithm>
#include <cmath>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "core/GameplaySettings.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/RagdollController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ride/InputController.h"
#include "ride/NitroController.h"
#include "ride/PushDownZone.h"

namespace vesk {

namespace {

constexpr float kPitchFallSpeed = 40.0f;  // |vy| that maps to the curve's -1 end
constexpr float kPitchRiseSpeed = 20.0f;  // vy that maps to the curve's 0.5 end
constexpr float kPitchScale = 45.0f;      // degrees per unit of curve value
constexpr float kPitchLimit = 30.0f;      // degrees
constexpr float kRollLimit = 90.0f;       // degrees

} // namespace

void Player::setNitroCapacity(float value) {
    _nitroCapacity = std::clamp(value, 0.0f, 1.0f);
    // Raised after the store, so listeners read the clamped size.
    OnNitroCapacityChange.Raise();
}

void Player::setNitroValue(float value) { _nitroValue = std::clamp(value, 0.0f, 1.0f); }

float Player::NitroBurnRate() const {
    // At the starting capacity of 0.2 this is 1.4 - 0.8 * 0.2 = 1.24 fills per second, so a full
    // tank lasts about 0.8 s; at capacity 1 it is 0.6, about 1.7 s.
    return kBaseNitroBurn - kNitroBurnSavedByCapacity * std::clamp(_nitroCapacity, 0.0f, 1.0f);
}

void Player::Initialize() {
    _inputController = GetGameObject().GetScene().FindObjectOfType<InputController>();
    // Without a finger the player still rides and burns nitro; it only never presses or steers.
    if (!_inputController) Log::Error("Player on '" + GetGameObject().Name() + "': no InputController in the scene");
    if (!_nitroController)
        Log::Warning("Player on '" + GetGameObject().Name() + "': _nitroController is not set; air time is not counted");
    setNitroCapacity(kStartNitroCapacity);
    if (GameStateMachine* machine = CommonGameplayFacade::_stateMachine(GetGameObject().GetScene())) {
        Ref<Player> self = this;
        machine->On<WinState>(
            [self] {
                if (self) self->OnFinish();
            },
            &GetGameObject());
    }
}

void Player::FixedUpdate() {
    Rigidbody* body = unitBody();
    if (!body) return;
    const float dt = GetGameObject().GetScene().Services().GetTime().FixedDeltaTime();
    const InputController* input = _inputController.Get();
    const bool fingerDown = input && input->isTouching;
    _bodyVelocity = body->Velocity();

    if ((fingerDown && (!isGrounded() || isDownhill())) || _alwaysPushDown) JumpFromHill();

    // Both directions are divided by the fall speed, so the range is lopsided: -10 gives -0.25,
    // while 20 and above give 0.5.
    const float s = std::clamp(body->Velocity().y, -kPitchFallSpeed, kPitchRiseSpeed) / kPitchFallSpeed;
    _targetAngleX = std::clamp(_fallingAngleCurve.Evaluate(s) * kPitchScale, -kPitchLimit, kPitchLimit);

    if (_isNitroActive) {
        // The fill is tested before this step's burn, so the step that empties the tank can still
        // thrust and the shut-off follows one step later.
        if (_nitroValue <= 0.0f && !_infinityNitro) {
            _isNitroActive = false;
            StopUsingNitro();
        }
        // A listener of OnStopNitro may have lit the burn again.
        if (_isNitroActive) {
            _nitroValue -= dt * NitroBurnRate();
            if (fingerDown) AddForce(_nosForce * (body->Rotation() * glm::vec3(0, 0, 1)));
        }
    }

    ExtraGravity();
    HorizontalMovePlayer(dt);
}

void Player::JumpFromHill() {
    if (WasWin() || !canGoHill) return;
    glm::vec3 impulse{isDownhill() ? _forwardForcePower : 0.0f, 0.0f, 0.0f};
    impulse.y -= _forcePower;
    AddForceImpulse(impulse);
    if (Rigidbody* body = unitBody()) {
        glm::vec3 v = body->Velocity();
        // Only forward speed is capped; vertical and backward speed stay as they are.
        v.x = std::min(v.x, Settings().playerMaxForwardVelocity);
        body->SetVelocity(v);
    }
}

void Player::ExtraGravity() {
    if (IsInAir()) AddForce({0.0f, -Settings().playerExtraGravityForce, 0.0f});
}

void Player::HorizontalMovePlayer(float dt) {
    const InputController* input = _inputController.Get();
    const float drag = input ? input->horizontalDrag : 0.0f;
    // Drag is subtracted, so a positive drag lowers z: a drag of 1 over 0.02 s at speed 45 moves
    // the target by 0.9.
    _targetPosZ = std::clamp(_targetPosZ - drag * dt * _horizontalSpeed, -kLaneLimit, kLaneLimit);
    // A 0.02 s step closes 15% of the gap; the clamp to 1 keeps steps longer than about 0.13 s
    // from overshooting the target.
    _smoothPosZ += (_targetPosZ - _smoothPosZ) * std::clamp(kLaneEaseRate * dt, 0.0f, 1.0f);
    if (Rigidbody* body = unitBody()) {
        const glm::vec3 p = body->Position();
        body->SetPosition({p.x, p.y, _smoothPosZ});
    }
}

void Player::UseNOS() {
    if (_nitroValue > 0.0f && (_usingNitroInAir || isGrounded())) StartUsingNitro();
}

void Player::StartUsingNitro() {
    _isNitroActive = true;
    if (GameObject* fx = _speedFX.Get()) fx->SetActive(true);
    if (ParticleSystem* fx = _nosFX.Get()) fx->Play();
    OnStartNitro.Raise();
}

void Player::StopUsingNitro() {
    _isNitroActive = false;
    if (GameObject* fx = _speedFX.Get()) fx->SetActive(false);
    if (ParticleSystem* fx = _nosFX.Get()) fx->Stop();
    OnStopNitro.Raise();
}

void Player::OnGrounded() {
    Unit::OnGrounded();
    // Counting ends before UseNOS so that whatever it adds to the tank is there when the fill is
    // tested.
    if (NitroController* controller = _nitroController.Get()) controller->StopCounting();
    UseNOS();
    Landing();
}

void Player::OnJump() {
    Unit::OnJump();
    // Runs whether or not nitro was burning, so OnStopNitro can be raised with no burn before it.
    if (!_usingNitroInAir) StopUsingNitro();
    if (NitroController* controller = _nitroController.Get()) controller->StartCounting();
}

void Player::Landing() {
    // A landing during the pause restarts it; otherwise the older routine would switch the ragdoll
    // back on too early.
    if (_landingRoutine) StopCoroutine(_landingRoutine);
    _landingRoutine = StartCoroutine(LandingRoutine());
}

Routine Player::LandingRoutine() {
    Ref<RagdollController> ragdoll = _ragdoll;
    if (ragdoll) ragdoll->SetMode(RagdollMode::Disabled);
    co_await WaitSeconds{kLandingRagdollPause};
    if (ragdoll) ragdoll->SetMode(RagdollMode::Active);
    _landingRoutine = {};
}

void Player::OnFinish() {
    _infinityNitro = true;
    _nitroValue = 1.0f;
    // Called directly instead of through UseNOS, so the win lights nitro in the air as well.
    StartUsingNitro();
}

void Player::LateUpdate() {
    if (GetTransform().LocalEulerAngles().z <= kRollLimit) return;
    Rigidbody* body = unitBody();
    if (!body) return;
    // The spin is cleared with the roll, as leftover angular velocity would go on tipping the
    // body; pitch and yaw are kept.
    body->SetAngularVelocity(glm::vec3(0.0f));
    const glm::vec3 euler = Transform::QuatToEuler(body->Rotation());
    body->SetRotation(Transform::EulerToQuat({euler.x, euler.y, 0.0f}));
}

void Player::OnCollisionEnter(const Collision& collision) {
    if (glm::length(collision.impulse) <= kHardImpactImpulse) return;
    ParticleSystem* fx = _groundedFX.Get();
    if (!fx) return;
    // The first contact's normal read as Euler degrees: a near-unrotated effect at the impact.
    if (!collision.Contacts().empty()) fx->GetTransform().SetEulerAngles(collision.Contacts().front().normal);
    fx->Play();
}

void Player::OnTriggerEnter(Collider& other) {
    if (other.IsTrigger() && other.GetGameObject().GetComponent<PushDownZone>()) _alwaysPushDown = true;
}

} // namespace vesk
