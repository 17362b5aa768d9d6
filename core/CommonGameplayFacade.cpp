#include "core/CommonGameplayFacade.h"

#include "core/CoreSettings.h"
#include "core/GameplaySettings.h"
#include "core/HapticSettings.h"
#include "core/LazySugar.h"
#include "core/RoutineResolver.h"

namespace vesk {

GameplaySettings* CommonGameplayFacade::_gameData() { return GameplaySettings::Instance(); }

CoreSettings* CommonGameplayFacade::_coreData() { return CoreSettings::Instance(); }

HapticSettings* CommonGameplayFacade::_hapticData() { return HapticSettings::Instance(); }

RoutineResolver* CommonGameplayFacade::_routineResolver() {
    // Outlives scene loads: the previous scene's resolver reads as gone and is found again.
    static Ref<RoutineResolver> cache;
    if (!cache) cache = LazySugar::FindLazy<RoutineResolver>();
    return cache.Get();
}

} // namespace vesk
