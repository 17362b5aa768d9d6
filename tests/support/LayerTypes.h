#pragma once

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

// The tests of a folder register its types and those of every folder below it, in layer order,
// since its scenes and prefabs name types from anywhere below. Each step is safe to repeat.
namespace vesk::test {

/// Registers the platform and core/ types.
inline void RegisterTypesThroughCore() {
    RegisterPlatformTypes();
    RegisterCoreTypes();
}
/// Registers the types of utilities/ and every folder below it.
inline void RegisterTypesThroughUtilities() {
    RegisterTypesThroughCore();
    RegisterUtilitiesTypes();
}
/// Registers the types of animation/ and every folder below it.
inline void RegisterTypesThroughAnimation() {
    RegisterTypesThroughUtilities();
    RegisterAnimationTypes();
}
/// Registers the types of progression/ and every folder below it.
inline void RegisterTypesThroughProgression() {
    RegisterTypesThroughAnimation();
    RegisterProgressionTypes();
}
/// Registers the types of gameplay/ and every folder below it.
inline void RegisterTypesThroughGameplay() {
    RegisterTypesThroughProgression();
    RegisterGameplayTypes();
}
/// Registers the types of interface/ and every folder below it.
inline void RegisterTypesThroughInterface() {
    RegisterTypesThroughGameplay();
    RegisterInterfaceTypes();
}
/// Registers the types of ride/ and every folder below it.
inline void RegisterTypesThroughRide() {
    RegisterTypesThroughInterface();
    RegisterRideTypes();
}
/// Registers the types of ai/ and every folder below it.
inline void RegisterTypesThroughAI() {
    RegisterTypesThroughRide();
    RegisterAITypes();
}
/// Registers the types of cameras/ and every folder below it.
inline void RegisterTypesThroughCameras() {
    RegisterTypesThroughAI();
    RegisterCamerasTypes();
}
/// Registers the types of services/ and every folder below it.
inline void RegisterTypesThroughServices() {
    RegisterTypesThroughCameras();
    RegisterServicesTypes();
}

} // namespace vesk::test
