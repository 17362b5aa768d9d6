#include "utilities/VeskTime.h"

#include <cmath>
#include <string>

#include "platform/base/Error.h"
#include "platform/engine/Engine.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

namespace {

void EaseTimeScale(float from, float to) {
    // Default ease and scaled time on purpose: the slow-motion curve is the tween manager's own.
    Engine::Get().Tweens().Value(from, to, VeskTime::SlowMoLerpDuration, [](float v) { VeskTime::SetTimeScale(v); });
}

// A task rather than a delayed tween call: killing every tween on a scene exit must not cancel
// the way back, or the game would stay in slow motion.
Routine RestoreAfterSlowMo() {
    co_await WaitRealSeconds{VeskTime::SlowMoDuration};
    EaseTimeScale(VeskTime::SlowMoTimeScale, 1.0f);
}

} // namespace

float VeskTime::TimeScale() { return Engine::Get().GetTime().TimeScale(); }

void VeskTime::SetTimeScale(float value) {
    if (!std::isfinite(value)) throw Error("VeskTime.TimeScale must be a finite number, got " + std::to_string(value));
    Time& time = Engine::Get().GetTime();
    time.SetTimeScale(value);
    time.SetFixedDeltaTime(time.TimeScale() * FixedDeltaTimeFactor);
}

void VeskTime::SlowMo() {
    EaseTimeScale(1.0f, SlowMoTimeScale);
    RunTask(RestoreAfterSlowMo());
}

} // namespace vesk
