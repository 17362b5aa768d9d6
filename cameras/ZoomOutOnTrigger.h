#pragma once

#include "cameras/AnimatedZoomHub.h"
#include "ride/PlayerZone.h"

namespace vesk {

/// A track zone that zooms the camera out when the player enters it: it asks the scene's
/// AnimatedZoomHub for a relative zoom and switches the speed-driven distance off, so that
/// the zoom is not overwritten.
class ZoomOutOnTrigger : public PlayerZone {
public:
    /// The scene's zoom hub, found at set-up; may be missing (then only the speed zoom stops).
    Ref<AnimatedZoomHub> _zoom;
    /// Metres added to the camera distance.
    float _to = 5.0f;
    /// Seconds of game time the zoom takes.
    float _duration = 1.0f;

    /// Finds the zoom hub; a missing one is reported.
    void Start() override;

protected:
    /// Zooms out and stops the speed zoom.
    void OnPlayerEnter(Player& player) override;
};

} // namespace vesk
