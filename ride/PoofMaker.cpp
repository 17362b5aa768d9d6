/*
 * Spawns a puff at a rider's position on entering and leaving a trigger zone, both through one
 * helper that differs only in the parent it sets.
 */
#include "ride/PoofMaker.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "ride/Unit.h"

namespace vesk {

void PoofMaker::Start() {
    if (!_poofPrefab) Log::Error("PoofMaker on '" + GetGameObject().Name() + "': missing _poofPrefab");
}

void PoofMaker::OnTriggerEnter(Collider& other) { Puff(other.GetGameObject(), false); }

void PoofMaker::OnTriggerExit(Collider& other) { Puff(other.GetGameObject(), true); }

void PoofMaker::Puff(GameObject& rider, bool attach) {
    // Colliders whose own object has no Unit make no puff, including those on a rider's child
    // objects.
    if (!rider.GetComponent<Unit>()) return;
    const GameObject* prefab = _poofPrefab.Get();
    if (!prefab) return;
    Transform& t = rider.GetTransform();
    t.GetGameObject().GetScene().Instantiate(*prefab, t.Position(), glm::quat(1, 0, 0, 0), attach ? &t : nullptr);
}

} // namespace vesk
