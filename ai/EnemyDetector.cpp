/*
 * Turns trigger events into one remembered beast, which the gatherer's flee transitions and flight
 * direction read.
 */
#include "ai/EnemyDetector.h"

#include "ai/Beast.h"
#include "platform/physics/Collider.h"
#include "platform/routine/Routine.h"

namespace vesk {

bool EnemyDetector::EnemyInRange() const { return _detectedBeast.Get() != nullptr; }
Beast* EnemyDetector::DetectedBeast() const { return _detectedBeast.Get(); }

Routine EnemyDetector::ForgetLater() {
    // A new entry does not cancel a running wait: a beast that leaves at 5 s and returns at 6 s is
    // forgotten at 8 s.
    co_await WaitSeconds{kForgetDelay};
    _detectedBeast = nullptr;
}

void EnemyDetector::OnTriggerEnter(Collider& other) {
    if (Beast* beast = other.GetGameObject().GetComponent<Beast>()) _detectedBeast = Ref<Beast>(beast);
}

void EnemyDetector::OnTriggerExit(Collider& other) {
    if (other.GetGameObject().GetComponent<Beast>() && IsActiveAndEnabled()) StartCoroutine(ForgetLater());
}

} // namespace vesk
