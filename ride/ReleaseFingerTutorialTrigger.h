#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// A marked point on the track: once the player's x passes the trigger's, the scene's
/// release-the-finger hint is shown and the trigger switches itself off for good. It checks
/// every fifth frame.
class ReleaseFingerTutorialTrigger : public SmartScript {
public:
    /// Frames between two checks.
    static constexpr int kCheckEveryFrames = 5;

    /// Every fifth frame: logs the distance (debug) and fires once the player has passed.
    void Update() override;

private:
    void Fire();

    bool reportedNoPlayer_ = false;
};

} // namespace vesk
