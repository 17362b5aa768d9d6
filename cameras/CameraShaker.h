#pragma once

#include "cameras/ShakeProfile.h"
#include "core/SmartScript.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/routine/Routine.h"

namespace vesk {

/// Shakes the virtual camera on its object through its noise stage: a request waits the
/// profile's delay, then sets the noise gains, and the amplitude fades linearly to 0 over the
/// profile's time. One shake runs at a time; a later one restarts the fade with its own profile.
class CameraShaker : public SmartScript {
public:
    /// The virtual camera on the same object, found at the first request; may be missing.
    Ref<VirtualCamera> _vcam;
    /// The profile of the latest request; may be missing.
    Ref<ShakeProfile> _shakeProfile;
    /// Seconds of the running shake left; 0 or less when none runs.
    float _shakeTimer = 0.0f;

    /// Requests a shake with `profile`. A missing profile changes nothing (the camera is still
    /// bound on the first request).
    void Shake(ShakeProfile* profile);
    /// Starts the shake of the latest profile now: noise gains set, the fade restarted.
    void ShakeUsingProfile();

    /// Fades the running shake.
    void Update() override;

private:
    // Finds the camera once; a missing one is reported once.
    void BindCamera();
    Routine ShakeAfter(float seconds);

    bool bound_ = false;
};

} // namespace vesk
