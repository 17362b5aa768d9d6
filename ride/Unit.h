#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/Event.h"
#include "core/SmartScript.h"
#include "platform/scene/GameObject.h"

namespace vesk {

class Animator;
class BoxCollider;
class CapsuleCollider;
class EzyScale;
class GameplaySettings;
class InputController;
class MeshRenderer;
class PhysicalWheel;
class RagdollController;
class Rigidbody;
class Transform;

/// The common body of every rider: one rigid body on two raycast wheels, an animated rider whose
/// limbs are an active ragdoll, and wings that open in the air. Each frame it glues the rider's
/// suspension targets to the wheels, holds the pitch in the air, detects take-off and landing,
/// drives the wheel-spin animation and clamps the velocity. It can die once.
class Unit : public SmartScript {
public:
    /// Highest minimum forward speed a file may set, units/s: one and a half times the player's
    /// speed cap (99), and slow enough that a rider still stands inside a 4 m trigger (the finish
    /// line) at the end of the 0.02 s physics step that reaches it, so that the ride ends.
    static constexpr float kMaxMinVelocity = 150.0f;
    /// Finger-up seconds after which a grounded player coasts with drag.
    static constexpr float kCoastDelay = 0.45f;
    /// Linear drag while coasting on the ground with the finger up.
    static constexpr float kCoastDrag = 0.3f;
    /// Forward acceleration while rising through the air, units/s².
    static constexpr float kRisingPush = 25.0f;
    /// Continuous force of a landing on level or falling ground (forward and down), newtons.
    static constexpr glm::vec3 kLandingPush{10000.0f, -10000.0f, 0.0f};
    /// Scene age (seconds) before which the player's landings do not vibrate.
    static constexpr float kLandingHapticDelay = 2.0f;

    /// The rider model's animator, given the float "SpiningSpeed"; may be missing.
    Ref<Animator> _animator;
    /// The unit's rigid body (vehicle and rider); required.
    Ref<Rigidbody> _body;
    /// Largest allowed downward speed, units/s (its magnitude is used).
    float _maxFallingVelocity = 60.0f;
    /// Minimum forward (+x) speed while driving, units/s; 0..kMaxMinVelocity in a file.
    float _minVelocity = 40.0f;
    /// Inverse-kinematics target at the front wheel; may be missing.
    Ref<Transform> _frontSuspensionIK;
    /// Inverse-kinematics target at the rear wheel; may be missing.
    Ref<Transform> _rearSuspensionIK;
    /// Front wheel; required.
    Ref<PhysicalWheel> _frontWheel;
    /// Rear wheel; required.
    Ref<PhysicalWheel> _rearWheel;
    /// Wings that scale open in the air; may be missing.
    Ref<EzyScale> _wings;
    /// The rider model's active ragdoll; may be missing.
    Ref<RagdollController> _ragdoll;
    /// Limb bodies flung at death; entries may be empty.
    std::vector<Ref<Rigidbody>> _ragdollBodies;
    /// Riding collider, on while alive; may be missing.
    Ref<CapsuleCollider> _capsuleCollider;
    /// Wreck collider, switched on at death; may be missing.
    Ref<BoxCollider> _boxCollider;
    /// The rider's mesh, greyed at death; may be missing.
    Ref<MeshRenderer> _skinnedMesh;
    /// The finger; set by the player before its first frame, empty on rivals.
    Ref<InputController> _inputController;
    /// Pitch (degrees) the body eases toward in the air.
    float _targetAngleX = 0.0f;
    /// With an input controller: the minimum speed and the coasting drag follow the finger.
    bool _gasWhenTouch = true;
    /// Grounded state of the previous frame.
    bool _prevIsGrounded = false;
    /// Set once by Death.
    bool _isDead = false;
    /// Wheel-spin animation speed, eased toward 0 or 1.
    float _spiningSpeedMultiplier = 1.0f;
    /// Raised once, after the death has taken effect.
    Event<> Dead;
    /// Seconds since the finger was last down (player only).
    float _lastTouchTimer = 0.0f;

    /// True after a take-off of a unit with wings, false after every landing.
    bool IsInAir() const { return isInAir_; }
    /// Both wheels touch the ground; false without wheels.
    bool isGrounded() const;
    /// The ground under the front wheel is level or falls along +x; false without a front wheel.
    bool isDownhill() const;
    /// The unit's rigid body; null when not set.
    Rigidbody* unitBody() const;

    /// Adds `p` to the body as an instantaneous impulse (N·s).
    void AddForceImpulse(const glm::vec3& p);
    /// Adds `p` to the body as a continuous force (N) over the next physics step.
    void AddForce(const glm::vec3& p);
    /// Kills the unit: grey rider, wheels off, flung ragdoll, component off, then Dead. Once only.
    void Death();
    /// Puts `object` and all its descendants on layer 0, depth first in child order.
    static void SetLayerRecursively(GameObject& object);

    /// Validates the required references, then runs Initialize.
    void Start() override;
    /// The per-frame step; subclasses extend the unit through the virtual hooks instead.
    void Update() final;

protected:
    /// Set-up run once before the first frame; empty here.
    virtual void Initialize() {}
    /// Both wheels touched the ground again: push down a slope, shut the wings, wobble the rider.
    virtual void OnGrounded();
    /// A wheel lost contact: the rider holds the animated pose and the wings open.
    virtual void OnJump();
    /// The win state has been pushed on the scene's state machine.
    bool WasWin() const;
    /// The gameplay settings asset, or the values of a new one when its file is missing.
    const GameplaySettings& Settings() const;

private:
    void GlueSuspensionTargets();
    void StabilizeRotation(float dt);
    void CheckGrounded();
    void UpdateSpinAnimation(float dt);
    void ClampVelocity(float dt);
    bool FingerDown() const;

    bool isInAir_ = false;
};

} // namespace vesk
