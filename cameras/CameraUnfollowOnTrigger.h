#pragma once

#include "platform/camera/VirtualCamera.h"
#include "ride/PlayerZone.h"

namespace vesk {

/// A track zone where the camera lets the player go: on the player's entry the virtual camera of
/// the scene's AnimatedZoomHub loses its follow target and stays where it is.
class CameraUnfollowOnTrigger : public PlayerZone {
public:
    /// The virtual camera on the zoom hub's object, found at set-up; may be missing.
    Ref<VirtualCamera> _vcam;

    /// Finds the camera; a missing hub or camera is reported.
    void Start() override;

protected:
    /// Clears the camera's follow target.
    void OnPlayerEnter(Player& player) override;
};

} // namespace vesk
