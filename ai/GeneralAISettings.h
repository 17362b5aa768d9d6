#pragma once

#include "core/SingletonData.h"
#include "platform/scene/GameObject.h"

namespace vesk {

/// The agents' settings asset (settings/GeneralAISettings.json).
class GeneralAISettings : public SingletonData<GeneralAISettings> {
public:
    /// Master switch: false freezes every agent (no machine tick, no agent tick, no label update).
    bool isAIEnabled = true;
    /// Agents copy debugCanvasPrefab and show their current state's name on it.
    bool fsmDebugEnabled = false;
    /// The label canvas copied onto each agent while debugging; may be missing (no label then).
    Ref<GameObject> debugCanvasPrefab;
    /// Speed (units/s) under which an agent counts as stuck; for agents that watch it.
    float stuckSpeed = 0.5f;
    /// Seconds between an agent's checks that it left the map; for agents that watch it.
    float farAwayCheckDelay = 2.0f;
};

} // namespace vesk
