/*
 * Passes the bonus's points to the Health on the picking object, or logs an error and returns when
 * there is none, so a wrong picker raises nothing here.
 */
#include "gameplay/InstantCureBonus.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "utilities/Health.h"

namespace vesk {

void InstantCureBonus::OnPick(GameObject& owner) {
    Health* health = owner.GetComponent<Health>();
    if (!health) {
        Log::Error("InstantCureBonus on '" + Name() + "': the picker '" + owner.Name() +
                   "' has no Health; nobody is healed");
        return;
    }
    health->Heal(_healPoints);
}

} // namespace vesk
