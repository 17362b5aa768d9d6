#pragma once

#include "core/SmartScript.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

/// The release-the-finger hint: while its object is on, the game runs in slow motion and the
/// player cannot press onto the slope. Lifting the finger, or 5 s of game time, ends it: the
/// pressing push comes back, the time scale eases back to 1 and the object switches off.
class ReleaseFingerTutorial : public SmartScript {
public:
    /// Game seconds after which the hint ends by itself.
    static constexpr float kMaxShowTime = 5.0f;

    /// Time scale held during the hint; 0 and above (1 is no slow motion).
    float _slowMoTo = 0.2f;
    /// Seconds (scaled game time) each easing into and out of slow motion takes; above 0.
    float _slowMoLerp = 0.3f;
    /// Game time of the last enabling, seconds; set by code.
    float _timeOfEnable = 0.0f;

    /// Eases into slow motion and stops the pressing push.
    void OnEnable() override;
    /// Ends the hint when the finger is lifted or its time is up.
    void Update() override;

private:
    // Eases the time scale from `from` to `to`, replacing an easing still under way.
    void EaseTimeScale(float from, float to);

    Tween timeScaleTween_;
    bool reportedNoPlayer_ = false;
};

} // namespace vesk
