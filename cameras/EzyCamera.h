#pragma once

#include "core/SmartScript.h"
#include "platform/camera/VirtualCamera.h"

namespace vesk {

/// Short access to the virtual camera on its own object: its follow distance and draw distance.
/// Without a virtual camera on the object it logs an error once and switches itself off.
class EzyCamera : public SmartScript {
public:
    /// The virtual camera on the same object, found when the object is created; may be missing.
    Ref<VirtualCamera> _vcam;

    /// The framing body of `_vcam`; nullptr when the camera is missing.
    FramingBody* Framing() const;
    /// The framing body's camera distance in metres; 0 without a camera.
    float Zoom() const;
    /// Sets the framing body's camera distance (metres); ignored without a camera.
    void SetZoom(float distance);
    /// The lens's far clip distance in metres; 0 without a camera.
    float DrawDistance() const;
    /// Sets the lens's far clip distance (metres); ignored without a camera.
    void SetDrawDistance(float distance);

    /// Finds the virtual camera on the same object.
    void Awake() override;
};

} // namespace vesk
