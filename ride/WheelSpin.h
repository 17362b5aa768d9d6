#pragma once

#include "core/SmartScript.h"

namespace vesk {

class PhysicalWheel;
class Rigidbody;

/// Rolls the visible rim of a wheel with the ride: on an object beside the wheel's mesh under the
/// same wheel anchor, it sits on the wheel centre the suspension placed and turns about the axle
/// (its local x) by the body's forward speed over the wheel radius. The rate is held below what
/// the eye still reads as forward spin at phone frame rates; off the ground the wheel spins down.
class WheelSpin : public SmartScript {
public:
    /// Highest spin rate a file may set, degrees per second.
    static constexpr float kMaxSpinLimit = 20000.0f;
    /// Highest spin-down rate a file may set, per second.
    static constexpr float kMaxSpinDown = 100.0f;

    /// The wheel whose centre, radius and ground contact are followed; required.
    Ref<PhysicalWheel> _wheel;
    /// The body whose forward speed rolls the wheel; required.
    Ref<Rigidbody> _body;
    /// Fastest spin shown, degrees per second, 0..kMaxSpinLimit: beyond about an eighth of a turn
    /// per frame the spokes would seem to stand or turn backwards.
    float _maxSpin = 1500.0f;
    /// Easing rate per second toward a standstill while the wheel is off the ground, 0..kMaxSpinDown.
    float _spinDown = 1.5f;

    /// Current spin, degrees per second (positive rolls forward).
    float Spin() const { return spin_; }
    /// Current turn about the axle, degrees in [0, 360).
    float Angle() const { return angle_; }

    /// Reports a missing wheel or body.
    void Start() override;
    /// Follows the wheel centre and turns the rim; after the wheel has placed its mesh this frame.
    void LateUpdate() override;

private:
    float spin_ = 0.0f;
    float angle_ = 0.0f;
    bool ready_ = false;
};

} // namespace vesk
