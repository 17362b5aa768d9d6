#include "services/ApplicationStart.h"

#include "progression/GameProgressionDatabase.h"
#include "services/Analytics.h"
#include "utilities/VeskHaptic.h"
#include "utilities/VeskMath.h"

namespace vesk {

void RunApplicationStart() {
    VeskMath::Init();
    VeskHaptic::ResetLastTime();
    GameProgressionDatabase::ResetLevelsPerSession();
    Analytics::OnApplicationStart();
}

} // namespace vesk
