#pragma once

#include "cameras/InOutput.h"
#include "core/SmartScript.h"
#include "core/UpdateType.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/Rigidbody.h"

namespace vesk {

/// Widens the field of view of the virtual camera on its object with the vertical speed of a
/// body, rising and falling alike: |vertical speed| is mapped from `_data.input` onto
/// `_data.output` (degrees) and the view closes `_data.lerpTime` of the gap once per update of
/// the kind `_updateType`. Without a virtual camera, a target or with non-finite data it logs an
/// error and switches itself off.
class VelocityToFov : public SmartScript {
public:
    /// The body whose vertical speed is measured; editor-set, required.
    Ref<Rigidbody> _target;
    /// Which update steps the view.
    UpdateType _updateType = UpdateType::Update;
    /// Speed range (m/s), field-of-view range (degrees) and easing fraction.
    InOutput _data;
    /// The virtual camera on the same object, found at set-up; may be missing.
    Ref<VirtualCamera> _vcam;

    /// The lens's field of view in degrees; 0 without a camera.
    float Output() const;
    /// Sets the lens's field of view (degrees); ignored without a camera.
    void SetOutput(float degrees);
    /// One easing step toward the view for the target's current vertical speed.
    void Step();

    /// Finds the virtual camera on the same object.
    void Awake() override;
    /// Reports a missing target or non-finite data once.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
};

} // namespace vesk
