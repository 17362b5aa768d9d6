/*
 * Turns a player's entry into one slow-motion request on the services of this object's scene.
 */
#include "cameras/SlowMoOnTrigger.h"

#include "utilities/VeskTime.h"

namespace vesk {

void SlowMoOnTrigger::OnPlayerEnter(Player&) { VeskTime::SlowMo(GetGameObject().GetScene().Services()); }

} // namespace vesk
