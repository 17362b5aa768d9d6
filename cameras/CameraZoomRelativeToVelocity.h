#pragma once

#include "cameras/CameraZoomData.h"
#include "core/GameStateMachineUser.h"
#include "core/UpdateType.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/Rigidbody.h"

namespace vesk {

/// Moves the follow distance of the virtual camera on its object with the speed of a body: the
/// speed is mapped from `_data.velocityRange` onto `_data.cameraDistanceRange` and the distance
/// closes `_data.lerpTime` of the gap once per update of the kind `_updateType`. Without a
/// virtual camera, a target or with non-finite data it logs an error and switches itself off.
class CameraZoomRelativeToVelocity : public GameStateMachineUser {
public:
    /// The body whose speed is measured (the player's); editor-set, required.
    Ref<Rigidbody> _target;
    /// Which update steps the distance.
    UpdateType _updateType = UpdateType::Update;
    /// Ranges and easing fraction.
    CameraZoomData _data;
    /// The virtual camera on the same object, found at set-up; may be missing.
    Ref<VirtualCamera> _vcam;

    /// The framing body's camera distance in metres; 0 without a camera.
    float Zoom() const;
    /// Sets the framing body's camera distance (metres); ignored without a camera.
    void SetZoom(float distance);
    /// One easing step toward the distance for the target's current speed.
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
