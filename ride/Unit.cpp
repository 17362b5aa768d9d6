/*
 * Carries a rider through its ride and its single death. Update reads the wheels' contact, holds
 * the pitch while airborne, turns contact changes into OnGrounded or OnJump, and writes the
 * clamped velocity back last. The two hooks swap the rider between ragdoll wobble and animated
 * pose, and shut or open the wings. Death turns the unit into a loose wreck, switches the
 * component off and only then raises Dead.
 */
#include "ride/Unit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "core/GameplaySettings.h"
#include "platform/animator/Animator.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/RagdollController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenManager.h"
#include "progression/GameProgressionDatabase.h"
#include "ride/EzyScale.h"
#include "ride/InputController.h"
#include "ride/PhysicalWheel.h"
#include "ride/Player.h"
#include "utilities/VeskHaptic.h"
#include "utilities/VeskMath.h"

namespace vesk {

namespace {

constexpr float kPitchEaseRate = 5.0f; // per second
constexpr float kSpinEaseRate = 4.0f;  // per second
constexpr float kDeathMuscleWeight = 0.05f;
/// Tank fill the player gains when a rider dies.
constexpr float kDeathNitroReward = 0.5f;

} // namespace

// One lifted wheel already counts as airborne, so pitch stabilising and OnJump start before the
// second wheel has left the ground.
bool Unit::isGrounded() const {
    const PhysicalWheel* front = _frontWheel.Get();
    const PhysicalWheel* rear = _rearWheel.Get();
    return front && rear && front->hit() && rear->hit();
}

bool Unit::isDownhill() const {
    const PhysicalWheel* front = _frontWheel.Get();
    return front && front->isDownhill();
}

Rigidbody* Unit::unitBody() const { return _body.Get(); }

void Unit::AddForceImpulse(const glm::vec3& p) {
    if (Rigidbody* body = _body.Get()) body->AddForce(p, ForceMode::Impulse);
}

void Unit::AddForce(const glm::vec3& p) {
    if (Rigidbody* body = _body.Get()) body->AddForce(p, ForceMode::Force);
}

void Unit::SetLayerRecursively(GameObject& object) {
    object.SetLayer(0);
    for (Transform* child : object.GetTransform().Children()) SetLayerRecursively(child->GetGameObject());
}

// All missing names are gathered first so that one log line reports them together. Initialize is
// reached only with the body and both wheels set, so an override can rely on them.
void Unit::Start() {
    std::string missing;
    if (!_body) missing += " _body";
    if (!_frontWheel) missing += " _frontWheel";
    if (!_rearWheel) missing += " _rearWheel";
    if (!missing.empty()) {
        // Without a body or wheels there is nothing to drive; stop instead of failing every frame.
        Log::Error("Unit on '" + GetGameObject().Name() + "': missing" + missing + "; the unit is switched off");
        SetEnabled(false);
        return;
    }
    Initialize();
}

void Unit::Update() {
    const float dt = GetGameObject().GetScene().Services().GetTime().DeltaTime();
    GlueSuspensionTargets();
    if (!isGrounded()) StabilizeRotation(dt);
    CheckGrounded();
    UpdateSpinAnimation(dt);
    ClampVelocity(dt);
}

void Unit::GlueSuspensionTargets() {
    const auto glue = [](Transform* target, const PhysicalWheel* wheel) {
        if (!target || !wheel) return;
        if (const Transform* mesh = wheel->wheelTransform()) target->SetPosition(mesh->Position());
    };
    glue(_frontSuspensionIK.Get(), _frontWheel.Get());
    glue(_rearSuspensionIK.Get(), _rearWheel.Get());
}

void Unit::StabilizeRotation(float dt) {
    Rigidbody* body = _body.Get();
    if (!body) return;
    // Leftover physics spin would fight the easing below, so it is cleared on each airborne frame.
    body->SetAngularVelocity(glm::vec3(0.0f));
    const glm::vec3 euler = Transform::QuatToEuler(body->Rotation());
    // The shorter way round: the difference wrapped into [0, 360], then into (-180, 180].
    float d = std::fmod(_targetAngleX - euler.x, 360.0f);
    // Target 0 with euler.x 350 gives d = -350, wrapped to 10; a 0.02 s frame then closes a tenth
    // of it, for a pitch of 351.
    if (d < 0.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    const float pitch = euler.x + d * std::clamp(kPitchEaseRate * dt, 0.0f, 1.0f);
    body->SetRotation(Transform::EulerToQuat({pitch, euler.y, euler.z}));
}

void Unit::CheckGrounded() {
    const bool grounded = isGrounded();
    // _prevIsGrounded starts false, so a unit whose wheels touch on its first frame gets
    // OnGrounded without having jumped.
    if (!_prevIsGrounded && grounded) OnGrounded();
    else if (_prevIsGrounded && !grounded) OnJump();
    _prevIsGrounded = grounded;
}

void Unit::UpdateSpinAnimation(float dt) {
    const float target = isGrounded() && FingerDown() && !WasWin() ? 1.0f : 0.0f;
    // A win or a lifted finger eases the animation out even on the ground: with 0.02 s frames the
    // value runs 1, 0.92, 0.8464.
    _spiningSpeedMultiplier += (target - _spiningSpeedMultiplier) * std::clamp(kSpinEaseRate * dt, 0.0f, 1.0f);
    if (Animator* animator = _animator.Get()) animator->SetFloat("SpiningSpeed", _spiningSpeedMultiplier);
}

void Unit::ClampVelocity(float dt) {
    Rigidbody* body = _body.Get();
    if (!body) return;
    const glm::vec3 v = body->Velocity();
    // Only falling is limited, rising speed passes through. The abs lets the limit be given as 60
    // or -60, both meaning a floor of -60.
    const float vertical = std::max(v.y, -std::abs(_maxFallingVelocity));
    float minForward = WasWin() ? 0.0f : _minVelocity;
    if (_gasWhenTouch && _inputController) {
        _lastTouchTimer += dt;
        const bool down = _inputController->isTouching;
        // The reset follows the addition, so coasting needs an unbroken finger-up stretch of
        // kCoastDelay.
        if (down) _lastTouchTimer = 0.0f;
        const bool coasting = !down && _lastTouchTimer >= kCoastDelay && isGrounded();
        body->SetDrag(coasting ? kCoastDrag : 0.0f);
        if (!down) minForward = 0.0f;
    }
    // With _minVelocity 40 and v.x 20, a pressed finger yields 40 and, under _gasWhenTouch, a
    // lifted one keeps 20; a floor of 0 still cancels backward speed.
    glm::vec3 next{std::max(v.x, minForward), vertical, v.z};
    // Added after the floor, so it comes on top of the minimum speed: 0.5 units/s in a 0.02 s
    // frame.
    if (!isGrounded() && next.y > 0.0f) next.x += kRisingPush * dt;
    body->SetVelocity(next);
}

void Unit::OnGrounded() {
    if (isDownhill()) AddForce(kLandingPush);
    if (EzyScale* wings = _wings.Get()) wings->Hide();
    if (_inputController) {
        // Only a unit with a finger vibrates, and the delay silences the landing reported when a
        // level starts on the ground.
        const GameProgressionDatabase* db = CommonGameplayFacade::_db(GetGameObject().GetScene());
        if (db && db->TimeSinceSceneLoad() > kLandingHapticDelay) VeskHaptic::HapticMedium(GetGameObject().GetScene());
    }
    if (RagdollController* ragdoll = _ragdoll.Get()) {
        ragdoll->mappingWeight = Settings().bodyJellyFactor;
        ragdoll->blendTime = 0.0f;
        ragdoll->SetEnabled(true);
    }
    isInAir_ = false;
}

void Unit::OnJump() {
    if (RagdollController* ragdoll = _ragdoll.Get()) {
        ragdoll->mappingWeight = 0.0f;
        ragdoll->blendTime = Settings().airBendTime;
        ragdoll->SetEnabled(false);
    }
    EzyScale* wings = _wings.Get();
    // The ragdoll is handled before this check because a unit without wings leaves here, with
    // isInAir_ still false.
    if (!wings) return;
    wings->GetGameObject().SetActive(true);
    wings->Show();
    isInAir_ = true;
}

void Unit::Death() {
    if (_isDead) return;
    const GameplaySettings& settings = Settings();
    if (MeshRenderer* mesh = _skinnedMesh.Get()) {
        // The tween may outlive the mesh, so its callbacks hold a Ref and test it on each call
        // instead of keeping the raw pointer.
        Ref<MeshRenderer> ref = mesh;
        GetGameObject().GetScene().Services().GetTweens().To(
            [ref] { return ref ? ref->material.color : Color{}; },
            [ref](const Color& c) {
                if (ref) ref->material.color = c;
            },
            settings.grayDeathColor, settings.grayDeathDuration);
    }
    VeskHaptic::HapticMedium(GetGameObject().GetScene());
    // Set ahead of the calls below, so that a Death triggered from within them returns at the
    // guard.
    _isDead = true;
    // Every fallen rider refills half the player's tank and fires the nitro when it may burn.
    if (Player* player = CommonGameplayFacade::_player(GetGameObject().GetScene())) {
        player->setNitroValue(player->nitroValue() + kDeathNitroReward);
        player->UseNOS();
    }
    SetLayerRecursively(GetGameObject());

    if (PhysicalWheel* front = _frontWheel.Get()) front->SetEnabled(false);
    if (PhysicalWheel* rear = _rearWheel.Get()) rear->SetEnabled(false);
    if (Rigidbody* body = _body.Get()) {
        body->SetConstraints(RigidbodyConstraints::None);
        body->SetMass(1.0f);
    }
    if (CapsuleCollider* capsule = _capsuleCollider.Get()) capsule->SetEnabled(false);
    if (BoxCollider* box = _boxCollider.Get()) box->SetEnabled(true);

    if (RagdollController* ragdoll = _ragdoll.Get()) {
        ragdoll->mappingWeight = 1.0f;
        ragdoll->SetState(RagdollState::Dead);
        ragdoll->muscleWeight = kDeathMuscleWeight;
        for (RagdollMuscle& muscle : ragdoll->muscles) {
            muscle.muscleWeight = 1.0f;
            muscle.mappingWeight = 1.0f;
        }
    }

    // Every limb flies to the same side, each with its own random spin.
    const float side = VeskMath::Random(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f;
    const float push = settings.deathPushForce;
    for (const Ref<Rigidbody>& limb : _ragdollBodies) {
        Rigidbody* b = limb.Get();
        if (!b) continue;
        // With push 10 and side -1 the impulse is (8, 10, -10). The spin below is scaled by push
        // too, so deathPushForce strengthens both.
        b->AddForce({0.8f * push, push, side * push}, ForceMode::Impulse);
        const glm::vec3 spin = VeskMath::RandomPointInsideBox(10.0f, true);
        b->AddTorque(spin * push * settings.deathTorqueFactor, ForceMode::Impulse);
    }

    // Off before the event: Update no longer clamps the wreck's velocity or rights it, and a Dead
    // handler sees the finished state.
    SetEnabled(false);
    Dead.Raise();
}

bool Unit::FingerDown() const {
    // A unit without a finger (a rival) always counts as pressing.
    const InputController* input = _inputController.Get();
    return !input || input->isTouching;
}

bool Unit::WasWin() const {
    const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(GetGameObject().GetScene());
    return machine && machine->WasWin();
}

const GameplaySettings& Unit::Settings() const {
    // Without the asset the values of a new one apply.
    static const GameplaySettings defaults;
    const GameplaySettings* settings = CommonGameplayFacade::_gameData(GetGameObject().GetScene());
    // The fallback is static because callers keep the returned reference past this call, as Death
    // does.
    return settings ? *settings : defaults;
}

} // namespace vesk
