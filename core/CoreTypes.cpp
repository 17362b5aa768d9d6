/*
 * Describes the core components, records, assets and enums to the shared TypeRegistry, pairing a
 * text name with each type and with each listed member or enumerator. One function does it in a
 * single pass, guarded so that a repeated call changes nothing. The order runs from the simple to
 * the composed: base components come before the components that name them as Base, and the nested
 * settings records come before the CoreSettings asset that holds them.
 */
#include "core/CoreTypes.h"

#include "core/CommonGameState.h"
#include "core/CoreSettings.h"
#include "core/GameStateMachine.h"
#include "core/GameStateMachineUser.h"
#include "core/GameplaySettings.h"
#include "core/HapticSettings.h"
#include "core/HierarchyFolder.h"
#include "core/LevelEffects.h"
#include "core/MainCameraMark.h"
#include "core/PausablesHub.h"
#include "core/PausablesMember.h"
#include "core/RoutineResolver.h"
#include "core/SceneContext.h"
#include "core/SmartScript.h"
#include "core/SmartScriptAlloc.h"
#include "core/UpdateType.h"
#include "platform/data/FieldTraits.h"

namespace vesk {

void RegisterCoreTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // SmartScript is the first type registered below, so finding it means an earlier call has
    // already been here. Keep it first and register it nowhere else: if it were already present,
    // everything after this line would be skipped.
    if (r.Find<SmartScript>()) return;
    r.Component<SmartScript>("SmartScript");
    r.Component<SmartScriptAlloc>("SmartScriptAlloc");
    // Base names the parent class, which was registered two lines up. Only what a type adds itself
    // is listed on its own entry.
    r.Component<MainCameraMark>("MainCameraMark").Base<SmartScript>();
    // Registered without a Base, unlike its neighbours, and with a single exposed member.
    r.Component<SceneContext>("SceneContext").Field("finish", &SceneContext::finish);
    r.Component<RoutineResolver>("RoutineResolver").Base<SmartScript>();

    // Held by value in CoreSettings as `production`. The quoted names are separate from the C++
    // ones, so renaming a member leaves its registered name unchanged until the string is edited
    // too.
    r.Record<ProductionData>("ProductionData")
        .Field("appName", &ProductionData::appName)
        .Field("companyName", &ProductionData::companyName)
        .Field("className", &ProductionData::className)
        .Field("version", &ProductionData::version);
    // Held by value in CoreSettings as `tools`, so it too has to be described as a record of its
    // own.
    r.Record<ToolsSettings>("ToolsSettings")
        .Field("paletteFolder", &ToolsSettings::paletteFolder)
        .Field("placerSnap", &ToolsSettings::placerSnap)
        .Field("placerGroundLayer", &ToolsSettings::placerGroundLayer);
    r.Record<FlyingUISettings>("FlyingUISettings")
        .Field("claimCount", &FlyingUISettings::claimCount)
        .Field("updateMoneyDbDelay", &FlyingUISettings::updateMoneyDbDelay)
        .Field("startScale", &FlyingUISettings::startScale)
        .Field("endScale", &FlyingUISettings::endScale)
        .Field("animationsDuration", &FlyingUISettings::animationsDuration)
        .Field("animationEase", &FlyingUISettings::animationEase)
        .Field("rainAmplitude", &FlyingUISettings::rainAmplitude);
    // `count` is the one field here with a limit: Within takes its bounds from kMaxCount, so a
    // range of 5 to 1000 fits and one ending at 1001 does not. Changing the constant moves the
    // limit here as well. The other ranges and numbers are registered without bounds.
    r.Record<BunchFlyingUIData>("BunchFlyingUIData")
        .Field("count", &BunchFlyingUIData::count, Within{0, BunchFlyingUIData::kMaxCount})
        .Field("sizeUpAmplitude", &BunchFlyingUIData::sizeUpAmplitude)
        .Field("sizeUpDuration", &BunchFlyingUIData::sizeUpDuration)
        .Field("sizeUpScale", &BunchFlyingUIData::sizeUpScale)
        .Field("afterMoveDuration", &BunchFlyingUIData::afterMoveDuration)
        .Field("afterMoveScale", &BunchFlyingUIData::afterMoveScale)
        .Field("hapticAmplitude", &BunchFlyingUIData::hapticAmplitude)
        .Field("hapticDuration", &BunchFlyingUIData::hapticDuration)
        .Field("sizeUpDelay", &BunchFlyingUIData::sizeUpDelay);
    r.Record<RewardChunk>("RewardChunk")
        .Field("rewardIncrease", &RewardChunk::rewardIncrease)
        .Field("fromLevelNumber", &RewardChunk::fromLevelNumber);
    // Completes the records that CoreSettings nests. The leading underscores are part of the
    // registered names, so they must be kept wherever these fields are referred to by name.
    r.Record<WinReward>("WinReward")
        .Field("_chunks", &WinReward::_chunks)
        .Field("_startOffset", &WinReward::_startOffset);

    // Five of the thirteen fields are records registered above: production, tools,
    // flyingUISettings, defaultBunchData and winReward. The rest are plain numbers and switches.
    // Each entry binds by member pointer, so the order need not follow the class, where `tools`
    // comes last. A member added to the class is not known to the registry until it gets a Field
    // line here.
    r.Asset<CoreSettings>("CoreSettings")
        .Field("production", &CoreSettings::production)
        .Field("tools", &CoreSettings::tools)
        .Field("nextLevelLoadDelay", &CoreSettings::nextLevelLoadDelay)
        .Field("clearTweensOnSceneExit", &CoreSettings::clearTweensOnSceneExit)
        .Field("lazyRuntimeCreationEnabled", &CoreSettings::lazyRuntimeCreationEnabled)
        .Field("raycastDebugPauseEnabled", &CoreSettings::raycastDebugPauseEnabled)
        .Field("allocationEnabled", &CoreSettings::allocationEnabled)
        .Field("objectInteractorValidation", &CoreSettings::objectInteractorValidation)
        .Field("stateMachineOptimizedMode", &CoreSettings::stateMachineOptimizedMode)
        .Field("flyingUISettings", &CoreSettings::flyingUISettings)
        .Field("defaultBunchData", &CoreSettings::defaultBunchData)
        .Field("safeZoneOffset", &CoreSettings::safeZoneOffset)
        .Field("winReward", &CoreSettings::winReward);
    // Each member is listed by hand, as for CoreSettings, so a new gameplay setting needs its own
    // line in this chain.
    r.Asset<GameplaySettings>("GameplaySettings")
        .Field("levels", &GameplaySettings::levels)
        .Field("grayDeathColor", &GameplaySettings::grayDeathColor)
        .Field("grayDeathDuration", &GameplaySettings::grayDeathDuration)
        .Field("grayCorpseLifetime", &GameplaySettings::grayCorpseLifetime)
        .Field("glassSuccessFactor", &GameplaySettings::glassSuccessFactor)
        .Field("glassWaitTime", &GameplaySettings::glassWaitTime)
        .Field("bodyJellyFactor", &GameplaySettings::bodyJellyFactor)
        .Field("airBendTime", &GameplaySettings::airBendTime)
        .Field("deathPushForce", &GameplaySettings::deathPushForce)
        .Field("deathTorqueFactor", &GameplaySettings::deathTorqueFactor)
        .Field("playerExtraGravityForce", &GameplaySettings::playerExtraGravityForce)
        .Field("playerMaxForwardVelocity", &GameplaySettings::playerMaxForwardVelocity)
        .Field("playerLabelScaleIncrease", &GameplaySettings::playerLabelScaleIncrease)
        .Field("validatorSwiftY", &GameplaySettings::validatorSwiftY)
        .Field("validatorOn", &GameplaySettings::validatorOn)
        .Field("enemyRandomPlacementAmplitudeZ", &GameplaySettings::enemyRandomPlacementAmplitudeZ)
        .Field("updateWheelEveryFrames", &GameplaySettings::updateWheelEveryFrames)
        .Field("gatesStringAfter", &GameplaySettings::gatesStringAfter)
        .Field("gatesGoodSpeedFactor", &GameplaySettings::gatesGoodSpeedFactor)
        .Field("gatesAntiSpeedFactor", &GameplaySettings::gatesAntiSpeedFactor)
        .Field("cullDistance", &GameplaySettings::cullDistance)
        .Field("cullHideSwift", &GameplaySettings::cullHideSwift)
        .Field("enemyMaterials", &GameplaySettings::enemyMaterials);
    // Three strengths, each described by an amplitude and a duration; a further strength would
    // need both lines.
    r.Asset<HapticSettings>("HapticSettings")
        .Field("lightAmplitude", &HapticSettings::lightAmplitude)
        .Field("lightDuration", &HapticSettings::lightDuration)
        .Field("mediumAmplitude", &HapticSettings::mediumAmplitude)
        .Field("mediumDuration", &HapticSettings::mediumDuration)
        .Field("heavyAmplitude", &HapticSettings::heavyAmplitude)
        .Field("heavyDuration", &HapticSettings::heavyDuration);

    // Pairs each enumerator with its text name, so "Running" stands for CommonGameState::Running,
    // whose value is 1. An enumerator added to the header needs a pair here to have a name.
    r.Enum<CommonGameState>("CommonGameState", {{"None", CommonGameState::None}, {"Running", CommonGameState::Running}});
    // These names select the callback that does the work in components with an update choice, such
    // as VelocityToFov.
    r.Enum<UpdateType>("UpdateType", {{"Update", UpdateType::Update},
                                      {"FixedUpdate", UpdateType::FixedUpdate},
                                      {"LateUpdate", UpdateType::LateUpdate}});
    // Comes after CommonGameState, which describes how a state machine starts.
    r.Component<GameStateMachine>("GameStateMachine").Base<SmartScript>().Field("_startState", &GameStateMachine::_startState);
    // Has no fields of its own here, but is registered before LevelEffects, which names it as
    // Base.
    r.Component<GameStateMachineUser>("GameStateMachineUser").Base<SmartScript>();
    r.Component<PausablesHub>("PausablesHub").Base<SmartScript>();
    r.Component<PausablesMember>("PausablesMember").Base<SmartScript>();
    // Reaches SmartScript in two steps, through GameStateMachineUser, so only the direct parent is
    // named.
    r.Component<LevelEffects>("LevelEffects")
        .Base<GameStateMachineUser>()
        .Field("_winEffect", &LevelEffects::_winEffect)
        .Field("_loseEffect", &LevelEffects::_loseEffect);
    r.Component<HierarchyFolder>("HierarchyFolder").Base<SmartScript>().Field("_forceToClose", &HierarchyFolder::_forceToClose);
}

} // namespace vesk
