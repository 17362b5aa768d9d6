#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "platform/math/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/GameObject.h"

namespace vesk {

class Rigidbody;
class Transform;

/// A raycast wheel on an empty anchor object at the top of the suspension (its up is the
/// suspension axis). Each frame it senses the ground below the anchor, places and spins the
/// visible wheel; each physics step it pushes the vehicle body at the anchor with a spring-damper
/// force along the ground normal, sensing again first when the frame already ran a step. Switched off, it neither senses, moves its mesh nor pushes.
class PhysicalWheel : public SmartScript {
public:
    /// Spin of the wheel mesh, degrees per second of game time, whatever the speed.
    static constexpr float kSpinDegreesPerSecond = 1000.0f;
    /// Normal x from which the ground counts as falling steeply along +x (about 11.5 degrees).
    static constexpr float kPerfectAngleNormalX = 0.2f;
    /// Normal x down to which ground still counts as level: rounding in a rotated collider's
    /// normal (about 1e-7) must not make level ground flicker between downhill and rising.
    static constexpr float kLevelNormalTolerance = 1e-4f;

    /// Layers that count as ground for the ray.
    LayerMask _groundMask;
    /// The vehicle body the suspension force pushes; may be missing (then nothing is pushed).
    Ref<Rigidbody> _targetBody;
    /// The visible wheel, a child of the anchor carrying a MeshRenderer (its bounds give the radius).
    Ref<GameObject> _wheelObject;
    /// Spring constant, newtons per metre of compression.
    float _springStiffness = 500.0f;
    /// Damper constant, newtons per metre per second of length change.
    float _damperStiffness = 30.0f;
    /// Suspension length with no load, world units.
    float _restLength = 0.6f;
    /// The player's wheels sense every frame; others only on every updateWheelEveryFrames-th frame.
    bool _isPlayer = false;
    /// Point and normal of the last ray that hit.
    RaycastHit _hitInfo;
    /// Half the world x-size of the wheel mesh, measured once before the first frame.
    float _wheelRadius = 0.0f;
    /// Suspension length from the anchor to the wheel centre, world units; below 0 when the ground
    /// is closer to the anchor than the wheel radius.
    float _currentLength = 0.6f;
    /// Suspension length at the previous physics step.
    float _lastLength = 0.6f;
    /// Signed magnitude of the last computed force, newtons (positive pushes off the ground).
    float _suspensionForce = 0.0f;

    /// The last sensing ray found ground within reach.
    bool hit() const { return hit_; }
    /// The ground under the wheel falls toward +x or is level; false without ground.
    bool isDownhill() const { return isDownhill_; }
    /// The ground under the wheel falls toward +x by about 11.5 degrees or more; false without ground.
    bool isPerfectAngle() const { return isPerfectAngle_; }
    /// Force of the physics step, newtons: ground normal times the signed magnitude.
    glm::vec3 suspensionForceVector() const { return suspensionForceVector_; }
    /// The visible wheel's transform; null before the first frame or without a wheel object.
    Transform* wheelTransform() const;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void CalculateWheelRadius();
    void ResetValues();
    // Senses when this frame is one the wheel senses on.
    void DoRaycast();
    // Casts the ray down the suspension and takes the ground it finds, or none.
    void Sense();
    void UpdateWheelPosition();
    void RotateWheel();
    void CalculateForce();
    void ApplyForce();
    // Frames between two sensing passes of a non-player wheel, from the gameplay settings.
    void ReadSensingInterval();

    bool hit_ = false;
    bool isDownhill_ = false;
    bool isPerfectAngle_ = false;
    glm::vec3 suspensionForceVector_{0.0f};
    Ref<Transform> wheelTransform_;
    int senseEveryFrames_ = 1;
    // A physics step ran since the last Update: a further step in the same frame senses first.
    bool steppedSinceUpdate_ = false;
};

} // namespace vesk
