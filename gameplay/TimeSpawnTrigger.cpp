/*
 * Waits in a coroutine begun at start, then calls the inherited Trigger a single time.
 */
#include "gameplay/TimeSpawnTrigger.h"

namespace vesk {

void TimeSpawnTrigger::Start() { StartCoroutine(TriggerLater()); }

Routine TimeSpawnTrigger::TriggerLater() {
    co_await WaitSeconds{_delayBetweenSpawns};
    Trigger();
}

} // namespace vesk
