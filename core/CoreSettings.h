#pragma once

#include "core/BunchFlyingUIData.h"
#include "core/FlyingUISettings.h"
#include "core/ProductionData.h"
#include "core/SingletonData.h"
#include "core/ToolsSettings.h"
#include "core/WinReward.h"

namespace vesk {

/// The core settings asset (settings/CoreSettings.json). Every field starts at the value of a new
/// asset; the file holds only those that differ.
class CoreSettings : public SingletonData<CoreSettings> {
public:
    /// Product record for build tooling; not read while the game runs.
    ProductionData production;
    /// Seconds between the SceneLoading push and the scene load; also the fade-out delay.
    float nextLevelLoadDelay = 0;
    /// Kill every running tween just before a scene load.
    bool clearTweensOnSceneExit = true;
    /// LazySugar::FindLazy may create a missing service.
    bool lazyRuntimeCreationEnabled = true;
    /// Debug pause of the ray utilities after each cast (editor only).
    bool raycastDebugPauseEnabled = false;
    /// Master switch of the SmartScriptAlloc caches.
    bool allocationEnabled = true;
    /// Validation of one-shot interactors.
    bool objectInteractorValidation = true;
    /// The game state machine's mode for scenes with very many states and subscribers.
    bool stateMachineOptimizedMode = false;
    /// Tuning of the flying reward icons.
    FlyingUISettings flyingUISettings;
    /// The bunch of flying reward icons used by FlyingUISpawner.
    BunchFlyingUIData defaultBunchData;
    /// Vertical shift of the safe-zone component, interface units (negative moves down).
    int safeZoneOffset = -90;
    /// The level reward table.
    WinReward winReward;
    /// Settings of the level-editing tools; not used while the game runs.
    ToolsSettings tools;
};

} // namespace vesk
