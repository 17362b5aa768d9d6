/*
 * Keeps the spawner it found as a raw pointer and repeats the lookup once the component behind it
 * is gone.
 */
#include "gameplay/SpawnTrigger.h"

namespace vesk {

ISpawner* SpawnTrigger::Spawner() {
    if (!spawnerAlive_) {
        spawner_ = Get<ISpawner>();
        spawnerAlive_ = Ref<Object>(lookup::AsObject(spawner_));
    }
    return spawnerAlive_ ? spawner_ : nullptr;
}

GameObject* SpawnTrigger::Trigger() { return lookup::Single(Spawner(), false, GetGameObject())->Spawn(); }

} // namespace vesk
