#pragma once

#include "gameplay/SpawnTrigger.h"
#include "platform/routine/Routine.h"

namespace vesk {

/// Spawns once, `_delayBetweenSpawns` seconds of game time after its first frame.
class TimeSpawnTrigger : public SpawnTrigger {
public:
    /// Seconds of game time before the one spawn.
    float _delayBetweenSpawns = 0.0f;

    void Start() override;

private:
    Routine TriggerLater();
};

} // namespace vesk
