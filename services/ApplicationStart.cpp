/*
 * Runs the start-up steps in a fixed order; the analytics SDKs come last, after the random stream,
 * haptics and session count are set.
 */
#include "services/ApplicationStart.h"

#include "progression/GameProgressionDatabase.h"
#include "services/Analytics.h"
#include "utilities/VeskHaptic.h"
#include "utilities/VeskMath.h"

namespace vesk {

void RunApplicationStart(Scene& scene) {
    VeskMath::Init(scene);
    VeskHaptic::ResetLastTime();
    VeskHaptic::LoadSettings(scene);
    GameProgressionDatabase::ResetLevelsPerSession(scene);
    Analytics::OnApplicationStart(scene);
}

} // namespace vesk
