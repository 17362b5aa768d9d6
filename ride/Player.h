#pragma once

#include <glm/glm.hpp>

#include "core/Event.h"
#include "platform/math/AnimationCurve.h"
#include "platform/routine/Routine.h"
#include "ride/Unit.h"

namespace vesk {

class Collider;
struct Collision;
class NitroController;
class ParticleSystem;

/// The unit the finger rides, and the owner of the nitro tank. Holding the finger pushes the rider
/// onto the track (and forward on a downhill); sideways drag moves it between lanes. Nitro fires on
/// landing while the tank holds any, burns at a rate set by the tank size and thrusts only while
/// the finger is down. The win turns nitro on for good. One lives in a level scene.
class Player : public Unit {
public:
    /// Lane limit, world z: lanes lie in [-kLaneLimit, kLaneLimit].
    static constexpr float kLaneLimit = 11.0f;
    /// Lane easing rate, per second.
    static constexpr float kLaneEaseRate = 7.5f;
    /// Tank size given at set-up, fraction of the largest tank.
    static constexpr float kStartNitroCapacity = 0.2f;
    /// Burn of the smallest tank, tank fills per second.
    static constexpr float kBaseNitroBurn = 1.4f;
    /// Burn saved by the full-size tank, tank fills per second.
    static constexpr float kNitroBurnSavedByCapacity = 0.8f;
    /// Total collision impulse (N·s) above which the impact effect plays.
    static constexpr float kHardImpactImpulse = 6000.0f;
    /// Game seconds the ragdoll rests after a landing.
    static constexpr float kLandingRagdollPause = 0.2f;

    /// Counts the air time between take-off and landing and shows the tank; may be missing (then
    /// air time is neither counted nor paid, reported once at set-up).
    Ref<NitroController> _nitroController;
    /// When true, nitro may start in the air and keeps burning through take-offs.
    bool _usingNitroInAir = false;
    /// Downward impulse per physics step while pressing, N·s.
    float _forcePower = 8000.0f;
    /// Forward impulse per physics step while pressing on a downhill, N·s.
    float _forwardForcePower = 2000.0f;
    /// Sideways lane speed per unit of drag, world units per second.
    float _horizontalSpeed = 45.0f;
    /// Maps the normalised vertical speed in [-1, 0.5] to a pitch factor (times 45 degrees).
    AnimationCurve _fallingAngleCurve;
    /// Impact effect played on hard collisions; may be missing.
    Ref<ParticleSystem> _groundedFX;
    /// Speed-line effect shown while nitro burns; may be missing.
    Ref<GameObject> _speedFX;
    /// Nitro exhaust effect; may be missing.
    Ref<ParticleSystem> _nosFX;
    /// Forward thrust of burning nitro, newtons.
    float _nosForce = 1000.0f;
    /// The body's velocity at the last physics step, m/s (read-only).
    glm::vec3 _bodyVelocity{0.0f};
    /// Allows the pressing push; the release-finger tutorial switches it.
    bool canGoHill = true;
    /// Lane (world z) the finger asks for, in [-11, 11].
    float _targetPosZ = 0.0f;
    /// Lane actually applied, easing toward _targetPosZ.
    float _smoothPosZ = 0.0f;
    /// Set for good by a push-down zone: the pressing push then runs every physics step.
    bool _alwaysPushDown = false;
    /// Set at the win: nitro then never runs out.
    bool _infinityNitro = false;
    /// Raised whenever nitroCapacity is assigned, and once at set-up.
    Event<> OnNitroCapacityChange;
    /// Tank size in [0, 1].
    float _nitroCapacity = 0.0f;
    /// Tank fill in [0, 1]; may dip up to one step's burn below 0.
    float _nitroValue = 0.0f;
    /// Nitro is burning.
    bool _isNitroActive = false;
    /// Raised by StartUsingNitro.
    Event<> OnStartNitro;
    /// Raised by StopUsingNitro.
    Event<> OnStopNitro;
    /// Raised when the player runs through a speed gate, with the gate's value (below 0: a bad gate).
    Event<int> OnSpeedGate;
    /// The running landing wobble; empty when none runs.
    RoutineHandle _landingRoutine;

    /// Tank size in [0, 1].
    float nitroCapacity() const { return _nitroCapacity; }
    /// Clamps `value` to [0, 1], stores it, then raises OnNitroCapacityChange.
    void setNitroCapacity(float value);
    /// Tank fill; may be slightly below 0 right after a burn step.
    float nitroValue() const { return _nitroValue; }
    /// Clamps `value` to [0, 1] and stores it.
    void setNitroValue(float value);
    /// Tank fills burnt per second of burning, from the tank size.
    float NitroBurnRate() const;

    /// Starts burning when the tank holds nitro and it may be used now (grounded, or in the air
    /// with _usingNitroInAir).
    void UseNOS();
    /// Switches the burn and its effects on and raises OnStartNitro.
    void StartUsingNitro();
    /// Switches the burn and its effects off and raises OnStopNitro.
    void StopUsingNitro();
    /// The pressing push of one physics step: down, forward on a downhill, forward speed limited.
    void JumpFromHill();

    /// Pressing push, pitch target, nitro burn, extra gravity and lane move of one physics step.
    void FixedUpdate() override;
    /// Cancels a roll past 90 degrees after all per-frame updates.
    void LateUpdate() override;
    /// Plays the impact effect on a hard collision.
    void OnCollisionEnter(const Collision& collision) override;
    /// Entering a push-down zone's trigger sets _alwaysPushDown for good.
    void OnTriggerEnter(Collider& other) override;

protected:
    void Initialize() override;
    void OnGrounded() override;
    void OnJump() override;

private:
    void OnFinish();
    void ExtraGravity();
    void HorizontalMovePlayer(float dt);
    void Landing();
    Routine LandingRoutine();
};

} // namespace vesk
