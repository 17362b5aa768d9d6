#include "app/GameTypes.h"

#include "ai/AITypes.h"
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
#ifdef VESK_WEB
    // The gatherer sample walks on navigation meshes, which the web build leaves out; its
    // settings file still loads.
    RegisterAISettingsTypes();
#else
    RegisterAITypes();
#endif
    RegisterCamerasTypes();
    RegisterServicesTypes();
}

} // namespace vesk::app
