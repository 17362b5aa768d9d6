#include "utilities/VeskHaptic.h"

#include "core/CommonGameplayFacade.h"
#include "core/HapticSettings.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {

namespace {

// timeOfNextHaptic is a float while game time is a double: without this margin a request exactly
// MinDelayBetweenHaptics later could be dropped by rounding. Far below one frame.
constexpr double kSpacingTolerance = 1e-4;

bool g_missingSettingsReported = false;

// The settings asset, or nullptr (reported once) when its file is missing.
const HapticSettings* Settings(const Scene& scene) {
    const HapticSettings* settings = CommonGameplayFacade::_hapticData(scene);
    if (!settings && !g_missingSettingsReported) {
        g_missingSettingsReported = true;
        Log::Error("HapticSettings asset not found (settings/HapticSettings.json): vibrations are dropped");
    }
    return settings;
}

} // namespace

void VeskHaptic::Haptic(const Scene& scene, int durationMs, int amplitude) {
    const SceneServices& services = scene.Services();
    const double now = services.GetTime().GameTime();
    if (now + kSpacingTolerance < timeOfNextHaptic) return;
    services.GetHaptics().Vibrate(durationMs, amplitude);
    timeOfNextHaptic = static_cast<float>(now + MinDelayBetweenHaptics);
}

void VeskHaptic::HapticLight(const Scene& scene) {
    if (const HapticSettings* s = Settings(scene)) Haptic(scene, s->lightDuration, s->lightAmplitude);
}

void VeskHaptic::HapticMedium(const Scene& scene) {
    if (const HapticSettings* s = Settings(scene)) Haptic(scene, s->mediumDuration, s->mediumAmplitude);
}

void VeskHaptic::HapticHard(const Scene& scene) {
    if (const HapticSettings* s = Settings(scene)) Haptic(scene, s->heavyDuration, s->heavyAmplitude);
}

void VeskHaptic::LoadSettings(const Scene& scene) { CommonGameplayFacade::_hapticData(scene); }

void VeskHaptic::ResetLastTime() {
    timeOfNextHaptic = 0.0f;
    // Called once per run and per loaded scene: a still-missing asset is reported again there.
    g_missingSettingsReported = false;
}

} // namespace vesk
