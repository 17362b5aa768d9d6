#include "cameras/FastConfettiMaker.h"

#include "core/LazySugar.h"
#include "gameplay/PoolHub.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "utilities/VeskMath.h"

namespace vesk {

void FastConfettiMaker::Start() {
    if (!vfx) {
        Log::Error("FastConfettiMaker on '" + Name() + "': no vfx pool type set; no confetti is spawned");
        return;
    }
    StartCoroutine(Spawning());
}

// Switching the object off ends the routine anyway; switching only the component off is caught
// by the flag at the loop's next test.
void FastConfettiMaker::OnDisable() { stopped_ = true; }

Routine FastConfettiMaker::Spawning() {
    PoolHub* hub = LazySugar::FindLazy<PoolHub>(GetGameObject().GetScene());
    if (!hub) {
        Log::Error("FastConfettiMaker on '" + Name() + "': the scene has no PoolHub; no confetti is spawned");
        co_return;
    }
    Ref<PoolHub> pools(hub);
    while (!stopped_ && Enabled() && pools && vfx) {
        pools->Spawn(vfx.Get(), GetTransform().Position() + VeskMath::RandomPointInsideBox(_spawnRange, true));
        co_await WaitSeconds{_spawnDelay};
    }
}

} // namespace vesk
