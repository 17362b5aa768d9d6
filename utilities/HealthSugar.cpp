/*
 * Finds the Health that answers for an object and kills through it after a delay, or hands the
 * object to delayed destruction when none is found. The lookup happens at the call, the damage
 * later in a callback.
 */
#include "utilities/HealthSugar.h"

#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "utilities/GameplaySugar.h"
#include "utilities/Health.h"

namespace vesk {

Health* HealthSugar::FindHealth(GameObject& target, bool checkHierarchy) {
    if (Health* own = target.GetComponent<Health>()) return own;
    if (!checkHierarchy) return nullptr;
    if (Health* below = target.GetComponentInChildren<Health>()) return below;
    return target.GetComponentInParent<Health>();
}

void HealthSugar::Kill(GameObject& target, GameObject* killer, float delay, bool checkHierarchy) {
    Health* health = FindHealth(target, checkHierarchy);
    if (!health) {
        Destroy(target, delay);
        return;
    }
    // Held as Refs because either object may be destroyed during the delay: a dead Health ends the
    // callback, a dead killer leaves a null attacker.
    GameplaySugar::AfterCall(target.GetScene().Services(), delay, [health = Ref<Health>(health), killer = Ref<GameObject>(killer)] {
        Health* h = health.Get();
        if (!h) return;
        // Kept apart: a death listener may destroy the object before an error comes out.
        const std::string name = h->Name();
        try {
            // Either call can throw: MaxPoints without its data asset, ApplyDamage when the
            // maximum is 0.
            h->ApplyDamage(killer.Get(), h->MaxPoints());
        } catch (const std::exception& e) {
            Log::Error("HealthSugar.Kill of '" + name + "' failed: " + e.what());
        }
    });
}

void HealthSugar::KillSelf(GameObject& target, float delay, bool checkHierarchy) {
    Kill(target, &target, delay, checkHierarchy);
}

} // namespace vesk
