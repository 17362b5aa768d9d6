#pragma once

#include "core/SmartScript.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Ease.h"

namespace vesk {

/// Animates the follow distance of the virtual camera on its object once at level start: after
/// `_startDelay` seconds of game time the distance is tweened from its value then to `_to`.
class CameraDistanceAnimation : public SmartScript {
public:
    /// Seconds of game time before the animation; below 0 there is no animation.
    float _startDelay = 0.0f;
    /// The camera distance reached, metres.
    float _to = 10.0f;
    /// Seconds of game time the animation takes.
    float _duration = 1.0f;
    /// Easing of the animation.
    Ease _ease = Ease::Linear;
    /// The virtual camera on the same object, found at set-up; may be missing.
    Ref<VirtualCamera> _vcam;

    /// Finds the camera and starts the sequence.
    void Start() override;

private:
    Routine Animate();
};

} // namespace vesk
