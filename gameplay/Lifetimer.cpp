/*
 * Draws a random lifetime at each enabling and hands the removal to HealthSugar, after sorting out
 * ranges that mean no removal.
 */
#include "gameplay/Lifetimer.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "utilities/HealthSugar.h"
#include "utilities/VeskMath.h"

namespace vesk {

void Lifetimer::OnEnable() {
    if (lifetime == glm::vec2(0.0f)) return;
    // The negated test also catches NaN, for which every comparison is false.
    if (!(lifetime.x >= 0 && lifetime.y >= 0) || !std::isfinite(lifetime.x) || !std::isfinite(lifetime.y)) {
        Log::Error("Lifetimer on '" + Name() + "': lifetime (" + std::to_string(lifetime.x) + ", " +
                   std::to_string(lifetime.y) + ") must be two finite numbers of 0 or above; the object is kept");
        return;
    }
    calculatedLifetime_ = VeskMath::RandomFloat(lifetime);
    HealthSugar::KillSelf(GetGameObject(), calculatedLifetime_, false);
}

} // namespace vesk
