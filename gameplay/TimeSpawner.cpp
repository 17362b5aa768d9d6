/*
 * Compares game time with a stored deadline each frame and makes at most one copy per frame.
 */
#include "gameplay/TimeSpawner.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "utilities/VeskMath.h"

namespace vesk {

void TimeSpawner::Update() {
    const double now = GetGameObject().GetScene().Services().GetTime().GameTime();
    if (!(now > _timeOfNextSpawn) || !Enabled()) return;
    // Set before the prefab check, so a missing prefab also waits out a delay. At time 10 with a
    // range of 1 to 3, the next deadline lies between 11 and 13.
    _timeOfNextSpawn = static_cast<float>(now) + VeskMath::RandomFloat(_delayBetweenSpawns);
    const Transform* original = prefab.Get();
    if (!original) {
        if (!missingReported_) Log::Error("TimeSpawner on '" + Name() + "': no prefab set; nothing is spawned");
        missingReported_ = true;
        return;
    }
    const Transform& self = GetTransform();
    GetGameObject().GetScene().Instantiate(original->GetGameObject(), self.Position(), self.Rotation());
}

} // namespace vesk
