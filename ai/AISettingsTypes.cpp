/*
 * Describes the AI settings asset to the type registry, field by field, with the value ranges of
 * its numbers.
 */
#include "ai/AITypes.h"

#include "ai/GeneralAISettings.h"
#include "platform/data/FieldTraits.h"
#include "platform/scene/TypeRegistry.h"

namespace vesk {

void RegisterAISettingsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // A type already in the registry ends the call, so RegisterAITypes may follow a direct call
    // without registering the asset twice.
    if (r.Find<GeneralAISettings>()) return;
    r.Asset<GeneralAISettings>("GeneralAISettings")
        .Field("isAIEnabled", &GeneralAISettings::isAIEnabled)
        .Field("fsmDebugEnabled", &GeneralAISettings::fsmDebugEnabled)
        .Field("debugCanvasPrefab", &GeneralAISettings::debugCanvasPrefab)
        .Field("stuckSpeed", &GeneralAISettings::stuckSpeed, Within{0.0f, 100.0f})
        .Field("farAwayCheckDelay", &GeneralAISettings::farAwayCheckDelay, Within{0.0f, 3600.0f});
}

} // namespace vesk
