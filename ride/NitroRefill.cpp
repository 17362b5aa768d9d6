#include "ride/NitroRefill.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "ride/Player.h"

namespace vesk {

void NitroRefill::Start() {
    if (!(_amount >= 0.0f && _amount <= 1.0f))
        Log::Error("NitroRefill on '" + GetGameObject().Name() + "': _amount must be within 0..1; it is held there");
}

void NitroRefill::OnTriggerEnter(Collider& other) {
    Player* player = other.GetGameObject().GetComponent<Player>();
    // Two colliders of the player may enter in one step: the tank is filled once.
    if (!player || used) return;
    used = true;
    // A NaN amount (a broken file) adds nothing.
    const float amount = _amount >= 0.0f ? std::min(_amount, 1.0f) : 0.0f;
    player->setNitroValue(player->nitroValue() + amount);
}

} // namespace vesk
