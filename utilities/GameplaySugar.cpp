/*
 * Switches objects on and off, now or after a delay, and sets layers through a hierarchy.
 * Activation calls first go through IsObjectValid, which decides whether a missing object is
 * skipped or raises. Delayed ones go through AfterCall to the scene's tween manager.
 */
#include "utilities/GameplaySugar.h"

#include <exception>

#include "platform/scene/Scene.h"
#include "platform/log/Log.h"

namespace vesk {

bool GameplaySugar::IsObjectValid(const GameObject* gameObject, bool canBeNull) {
    if (gameObject) return true;
    if (canBeNull) return false;
    throw MissingArgumentError("gameObject");
}

void GameplaySugar::SetActive(GameObject* gameObject, bool active, bool canBeNull) {
    if (IsObjectValid(gameObject, canBeNull)) gameObject->SetActive(active);
}

void GameplaySugar::SetActiveAfter(GameObject* gameObject, bool active, float after, bool canBeNull) {
    // Checking before scheduling lets a missing required object raise to the caller, not later
    // inside the delayed call, where the error would only be logged.
    if (!IsObjectValid(gameObject, canBeNull)) return;
    // The object may be destroyed before the call: the handle then reads as missing.
    AfterCall(gameObject->GetScene().Services(), after, [target = Ref<GameObject>(gameObject), active, canBeNull] {
        SetActive(target.Get(), active, canBeNull);
    });
}

// An object that was already inactive also ends up active.
void GameplaySugar::ReactivateNow(GameObject* gameObject, bool canBeNull) {
    if (!IsObjectValid(gameObject, canBeNull)) return;
    gameObject->SetActive(false);
    gameObject->SetActive(true);
}

void GameplaySugar::Reactivate(GameObject* gameObject, float delay, bool canBeNull) {
    if (!IsObjectValid(gameObject, canBeNull)) return;
    gameObject->SetActive(false);
    // If the object is destroyed during the delay, the second check skips it or raises, depending
    // on canBeNull.
    SetActiveAfter(gameObject, true, delay, canBeNull);
}

void GameplaySugar::SwitchActivity(GameObject* gameObject, bool canBeNull) {
    if (IsObjectValid(gameObject, canBeNull)) gameObject->SetActive(!gameObject->ActiveSelf());
}

void GameplaySugar::DeattachOn(GameObject* gameObject) {
    if (!gameObject) return;
    // Detached before activation, so the object is already outside its old parent when it is
    // switched on.
    gameObject->GetTransform().SetParent(nullptr, true);
    gameObject->SetActive(true);
}

// The final true selects real time, so the delay still runs out while the time scale is 0.
Tween GameplaySugar::AfterCall(const SceneServices& services, float delay, InlineCallback action) {
    // The tween manager logs an error a delayed call raises ("delayed call failed: ...") and goes
    // on with the other calls, and it drops a missing action.
    return services.GetTweens().DelayedCall(delay, std::move(action), true);
}

void GameplaySugar::SetLayerRecursively(GameObject* gameObject, int layer) {
    if (!gameObject) return;
    // Set before the children are visited, so a bad layer raises on the first object and leaves
    // the whole hierarchy unchanged.
    gameObject->SetLayer(layer);
    for (Transform* child : gameObject->GetTransform().Children()) SetLayerRecursively(&child->GetGameObject(), layer);
}

void GameplaySugar::ReportMissing(const std::string& typeName, const GameObject* owner) {
    Log::Error(owner ? typeName + " not found for " + owner->Name() + "!" : typeName + " not found!");
}

} // namespace vesk
