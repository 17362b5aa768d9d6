/*
 * Runs the event list only for colliders whose own object carries a Player, counting the entry
 * beforehand.
 */
#include "ride/DoActionOnPlayerEnter.h"

#include "platform/physics/Collider.h"
#include "ride/Player.h"

namespace vesk {

void DoActionOnPlayerEnter::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().GetComponent<Player>()) return;
    if (_once && _enterCount > 0) return;
    ++_enterCount;
    _action.Invoke();
}

} // namespace vesk
