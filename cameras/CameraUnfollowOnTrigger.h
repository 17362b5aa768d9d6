#pragma once

#include "core/SmartScript.h"
#include "platform/camera/VirtualCamera.h"

namespace vesk {

/// A track zone where the camera lets the player go: on the player's entry the virtual camera of
/// the scene's AnimatedZoomHub loses its follow target and stays where it is.
class CameraUnfollowOnTrigger : public SmartScript {
public:
    /// The virtual camera on the zoom hub's object, found at set-up; may be missing.
    Ref<VirtualCamera> _vcam;

    /// Finds the camera; a missing hub or camera is reported.
    void Start() override;
    /// Clears the camera's follow target when `other`'s object carries a Player.
    void OnTriggerEnter(Collider& other) override;
};

} // namespace vesk
