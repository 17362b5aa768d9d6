/*
 * Lets one pick through, scheduling the removal before the derived class's work.
 */
#include "gameplay/Collectable.h"

#include "platform/base/Error.h"
#include "utilities/HealthSugar.h"

namespace vesk {

void Collectable::Pick(GameObject& owner) {
    if (isPicked_) throw Error("Already picked!");
    // Set first, so a re-entrant Pick throws.
    isPicked_ = true;
    if (_lifeTimeAfterPick >= 0) HealthSugar::Kill(GetGameObject(), &GetGameObject(), _lifeTimeAfterPick, false);
    OnPick(owner);
}

} // namespace vesk
