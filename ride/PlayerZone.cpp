/*
 * Turns the separate trigger entries of the player's colliders into one call per ride-in, by
 * keeping the colliders now inside in a fixed set of slots.
 */
#include "ride/PlayerZone.h"

#include "platform/scene/GameObject.h"
#include "ride/Player.h"

namespace vesk {

void PlayerZone::OnTriggerEnter(Collider& other) {
    Player* player = other.GetGameObject().GetComponent<Player>();
    if (!player) return;
    bool empty = true;
    bool known = false;
    Ref<Collider>* freeSlot = nullptr;
    for (Ref<Collider>& slot : inside_) {
        // Stale entries are dropped before the emptiness test; otherwise a collider switched off
        // inside would block the next ride-in.
        if (slot && !slot->IsActiveAndEnabled()) slot = nullptr;
        if (!slot) {
            if (!freeSlot) freeSlot = &slot;
            continue;
        }
        empty = false;
        known = known || slot.Get() == &other;
    }
    if (!known && freeSlot) *freeSlot = &other;
    if (empty) OnPlayerEnter(*player);
}

void PlayerZone::OnTriggerExit(Collider& other) {
    for (Ref<Collider>& slot : inside_)
        if (slot.Get() == &other) slot = nullptr;
}

} // namespace vesk
