#include "utilities/VeskHaptic.h"

#include "core/CommonGameplayFacade.h"
#include "core/HapticSettings.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"

namespace vesk {

namespace {

// timeOfNextHaptic is a float while game time is a double: without this margin a request exactly
// MinDelayBetweenHaptics later could be dropped by rounding. Far below one frame.
constexpr double kSpacingTolerance = 1e-4;

bool g_missingSettingsReported = false;

// The settings asset, or nullptr (reported once) when its file is missing.
const HapticSettings* Settings() {
    const HapticSettings* settings = CommonGameplayFacade::_hapticData();
    if (!settings && !g_missingSettingsReported) {
        g_missingSettingsReported = true;
        Log::Error("HapticSettings asset not found (settings/HapticSettings.json): vibrations are dropped");
    }
    return settings;
}

} // namespace

void VeskHaptic::Haptic(int durationMs, int amplitude) {
    Engine& engine = Engine::Get();
    const double now = engine.GetTime().GameTime();
    if (now + kSpacingTolerance < timeOfNextHaptic) return;
    engine.GetHaptics().Vibrate(durationMs, amplitude);
    timeOfNextHaptic = static_cast<float>(now + MinDelayBetweenHaptics);
}

void VeskHaptic::HapticLight() {
    if (const HapticSettings* s = Settings()) Haptic(s->lightDuration, s->lightAmplitude);
}

void VeskHaptic::HapticMedium() {
    if (const HapticSettings* s = Settings()) Haptic(s->mediumDuration, s->mediumAmplitude);
}

void VeskHaptic::HapticHard() {
    if (const HapticSettings* s = Settings()) Haptic(s->heavyDuration, s->heavyAmplitude);
}

void VeskHaptic::ResetLastTime() {
    timeOfNextHaptic = 0.0f;
    // Called once per run and per loaded scene: a still-missing asset is reported again there.
    g_missingSettingsReported = false;
}

} // namespace vesk
