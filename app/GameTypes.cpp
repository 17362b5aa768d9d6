#include "app/GameTypes.h"

#include "animation/AnimationTypes.h"
#include "cameras/CamerasTypes.h"
#include "core/CoreTypes.h"
#include "gameplay/GameplayTypes.h"
#include "interface/InterfaceTypes.h"
#include "platform/PlatformTypes.h"
#include "progression/ProgressionTypes.h"
#include "ride/RideTypes.h"
#include "services/ServicesTypes.h"
#include "utilities/UtilitiesTypes.h"
#ifndef VESK_WEB
#include "ai/AITypes.h"
#endif

namespace vesk::app {

// Layer order: a folder's types derive from (and name) types of the folders below it.
void RegisterGameTypes() {
    RegisterPlatformTypes();
    RegisterCoreTypes();
    RegisterUtilitiesTypes();
    RegisterAnimationTypes();
    RegisterProgressionTypes();
    RegisterGameplayTypes();
    RegisterInterfaceTypes();
    RegisterRideTypes();
#ifndef VESK_WEB
    // The gatherer sample walks on navigation meshes, which the web build leaves out.
    RegisterAITypes();
#endif
    RegisterCamerasTypes();
    RegisterServicesTypes();
}

} // namespace vesk::app
