#include "cameras/SlowMoOnTrigger.h"

#include "platform/physics/Collider.h"
#include "ride/Player.h"
#include "utilities/GameplaySugar.h"
#include "utilities/VeskTime.h"

namespace vesk {

void SlowMoOnTrigger::OnTriggerEnter(Collider& other) {
    if (GameplaySugar::Is<Player>(other)) VeskTime::SlowMo();
}

} // namespace vesk
