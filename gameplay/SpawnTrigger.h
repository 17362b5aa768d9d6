#pragma once

#include "core/SmartScript.h"
#include "gameplay/ISpawner.h"

namespace vesk {

/// Spawns through the ISpawner on its own object, which it looks up at first use and keeps.
class SpawnTrigger : public SmartScript {
public:
    /// The spawner on this object; nullptr when it has none (looked up again on the next call).
    ISpawner* Spawner();
    /// Spawn() of Spawner(); raises "Single NOT found vesk::ISpawner for <object>!" without one.
    GameObject* Trigger();

private:
    ISpawner* spawner_ = nullptr;
    Ref<Object> spawnerAlive_; // the component behind spawner_, so a destroyed one is noticed
};

} // namespace vesk
