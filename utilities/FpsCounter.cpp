/*
 * Averages the frame rate over intervals of 1 / updateRate seconds, after Start has replaced an
 * unusable rate.
 */
#include "utilities/FpsCounter.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {

void FpsCounter::Start() {
    // Update divides by updateRate, so zero, negative, NaN and infinite values must not get past
    // here.
    if (updateRate > 0 && std::isfinite(updateRate)) return;
    Log::Error("FpsCounter on '" + Name() + "': updateRate must be a positive number, got " +
               std::to_string(updateRate) + "; measuring once per second");
    updateRate = 1.0f;
}

void FpsCounter::Update() {
    ++frameCount;
    dt += GetGameObject().GetScene().Services().GetTime().DeltaTime();
    const float interval = 1.0f / updateRate;
    if (dt > interval) {
        fps = static_cast<float>(frameCount) / dt;
        frameCount = 0;
        // At updateRate 2, 30 frames in 0.51 s give about 58.8 and carry 0.01 s over.
        dt -= interval;
    }
}

} // namespace vesk
