#include "utilities/VeskTime.h"

#include <cmath>
#include <string>

#include "platform/base/Error.h"
#include "platform/scene/SceneServices.h"
#include "platform/time/Time.h"
#include "platform/routine/Scheduler.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

namespace {

void EaseTimeScale(const SceneServices& services, float from, float to) {
    // Default ease and scaled time on purpose: the slow-motion curve is the tween manager's own.
    services.GetTweens().Value(from, to, VeskTime::SlowMoLerpDuration,
                               [&services](float v) { VeskTime::SetTimeScale(services, v); });
}

// A task rather than a delayed tween call: killing every tween on a scene exit must not cancel
// the way back, or the game would stay in slow motion.
Routine RestoreAfterSlowMo(const SceneServices& services) {
    co_await WaitRealSeconds{VeskTime::SlowMoDuration};
    EaseTimeScale(services, VeskTime::SlowMoTimeScale, 1.0f);
}

} // namespace

float VeskTime::TimeScale(const SceneServices& services) { return services.GetTime().TimeScale(); }

void VeskTime::SetTimeScale(const SceneServices& services, float value) {
    if (!std::isfinite(value)) throw Error("VeskTime.TimeScale must be a finite number, got " + std::to_string(value));
    Time& time = services.GetTime();
    time.SetTimeScale(value);
    time.SetFixedDeltaTime(time.TimeScale() * FixedDeltaTimeFactor);
}

void VeskTime::SlowMo(const SceneServices& services) {
    EaseTimeScale(services, 1.0f, SlowMoTimeScale);
    services.GetRoutines().Start(RestoreAfterSlowMo(services), nullptr);
}

} // namespace vesk
