#pragma once

#include <cstdint>
#include <vector>

#include "platform/camera/CameraNoise.h"
#include "platform/camera/CameraState.h"
#include "platform/camera/FramingBody.h"
#include "platform/camera/LensSettings.h"
#include "platform/scene/Component.h"

namespace vesk {

class Scene;

/// A camera placement the brain on the main camera may show: it follows one target with its
/// framing body, aims at another, adds its noise stage and asks for a lens. Among the active
/// virtual cameras the one with the highest priority is live; ties go to the most recently
/// activated. Each update moves the object to the computed pose (without noise).
class VirtualCamera : public Component {
public:
    /// Higher shows first; any integer.
    int priority = 10;
    /// The target the framing body keeps in view; may be missing (the camera stays where it is).
    Ref<Transform> follow;
    /// The target the camera turns to; may be missing (the object's own rotation is kept).
    Ref<Transform> lookAt;
    LensSettings lens;
    FramingBody framing;
    CameraNoise noise;

    /// Pose and lens of the last update, noise included; the object's placement before the first.
    const CameraState& State() const { return state_; }
    /// Grows each time a virtual camera is switched on; the larger one wins a tie in priority.
    uint64_t ActivationOrder() const { return activationOrder_; }
    /// Advances the rig by `dt` seconds: follows, aims, shakes. Run by the brain each late update.
    void UpdateRig(float dt);
    /// The next update places the camera without damping (after a teleport of the target).
    void Snap() { snapNext_ = true; }

    /// The live camera of `scene`: the highest priority among its active ones, ties to the most
    /// recently activated; nullptr when none is active.
    static VirtualCamera* Highest(const Scene& scene);
    /// The virtual cameras of `scene` switched on, in activation order.
    static const std::vector<VirtualCamera*>& Active(const Scene& scene);

    ~VirtualCamera() override;
    /// Lists the camera as active (the newest activation) and places the next update at once.
    void OnEnable() override;
    /// Reports editor values out of range once and brings them in range.
    void Start() override;
    /// Takes the camera off the active list.
    void OnDisable() override;

private:
    void Unlist();

    CameraState state_;
    double noiseCycles_ = 0.0;
    uint64_t activationOrder_ = 0;
    const Transform* lastFollow_ = nullptr;
    bool snapNext_ = true;
    bool listed_ = false;
};

} // namespace vesk
