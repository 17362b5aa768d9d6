/*
 * Filters trigger entries down to objects carrying a Player, then applies the one configured
 * state; leaving reverts nothing.
 */
#include "ride/SetActivityOnPlayerEnter.h"

#include "platform/physics/Collider.h"
#include "ride/Player.h"

namespace vesk {

void SetActivityOnPlayerEnter::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().GetComponent<Player>()) return;
    if (GameObject* target = _target.Get()) target->SetActive(_activityStateOnPlayerEnter);
}

} // namespace vesk
