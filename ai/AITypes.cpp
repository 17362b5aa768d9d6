#include "ai/AITypes.h"

#include "ai/AIBase.h"
#include "ai/GeneralAISettings.h"
#include "ai/SampleAI.h"
#include "platform/data/FieldTraits.h"
#include "platform/scene/TypeRegistry.h"

namespace vesk {

void RegisterAITypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::Get();

    r.Asset<GeneralAISettings>("GeneralAISettings")
        .Field("isAIEnabled", &GeneralAISettings::isAIEnabled)
        .Field("fsmDebugEnabled", &GeneralAISettings::fsmDebugEnabled)
        .Field("debugCanvasPrefab", &GeneralAISettings::debugCanvasPrefab)
        .Field("stuckSpeed", &GeneralAISettings::stuckSpeed, Within{0.0f, 100.0f})
        .Field("farAwayCheckDelay", &GeneralAISettings::farAwayCheckDelay, Within{0.0f, 3600.0f});

    r.Component<SampleAI>("SampleAI").Base<GameStateMachineUser>().Field("_tickDelay", &SampleAI::_tickDelay, Within{-1.0f, 3600.0f});
}

} // namespace vesk
