/*
 * Describes the utility components, assets and records to the type registry, pairing each type
 * with a text name and, where given, its base type and its fields as text names bound to member
 * pointers. A single function does all the work in one pass, and its first lookup decides whether
 * that pass runs at all. A field left out of a chain is unknown to the registry through this code,
 * so a new member needs its own entry here.
 */
#include "utilities/UtilitiesTypes.h"

#include "core/SmartScript.h"
#include "platform/data/FieldTraits.h"
#include "utilities/AndroidHelper.h"
#include "utilities/FPSBooster.h"
#include "utilities/FpsCounter.h"
#include "utilities/Health.h"
#include "utilities/HealthData.h"
#include "utilities/PlayAnimationClipOnGameState.h"
#include "utilities/RangeCurve.h"
#include "utilities/VeskRayComponent.h"
#include "utilities/VeskSwipes.h"

namespace vesk {

void RegisterUtilitiesTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // One type stands for the whole set: FpsCounter is registered first, so finding it means an
    // earlier call already came this way and nothing is registered twice. If FpsCounter were
    // registered anywhere else beforehand, all the types below would be skipped.
    if (r.Find<FpsCounter>()) return;
    r.Component<FpsCounter>("FpsCounter")
        .Base<SmartScript>()
        .Field("updateRate", &FpsCounter::updateRate)
        .Field("fps", &FpsCounter::fps)
        .Field("frameCount", &FpsCounter::frameCount)
        .Field("dt", &FpsCounter::dt);
    r.Component<FPSBooster>("FPSBooster").Field("_desiredFPS", &FPSBooster::_desiredFPS);
    r.Component<AndroidHelper>("AndroidHelper");
    // A record is neither a component nor an asset; only the stored members are listed, as Min and
    // Max are computed from range.
    r.Record<RangeCurve>("RangeCurve")
        .Field("factor", &RangeCurve::factor)
        .Field("curve", &RangeCurve::curve)
        .Field("range", &RangeCurve::range);
    // The registered name lacks the "Component" ending of the C++ type, so the two are not
    // interchangeable in text.
    r.Component<VeskRayComponent>("VeskRay")
        .Base<SmartScriptAlloc>()
        .Field("_layer", &VeskRayComponent::_layer)
        .Field("_distance", &VeskRayComponent::_distance)
        .Field("_checkFramesDelay", &VeskRayComponent::_checkFramesDelay)
        .Field("_is", &VeskRayComponent::_is);
    r.Component<VeskSwipes>("VeskSwipes")
        .Base<SmartScript>()
        .Field("detectSwipeOnlyAfterRelease", &VeskSwipes::detectSwipeOnlyAfterRelease)
        .Field("minDistanceForSwipe", &VeskSwipes::minDistanceForSwipe);
    r.Asset<HealthData>("HealthData").Field("maxPoints", &HealthData::maxPoints);
    r.Component<Health>("Health")
        .Base<SmartScript>()
        .Field("_maxPoints", &Health::_maxPoints)
        .Field("isHealthDataMode", &Health::isHealthDataMode)
        .Field("_healthData", &Health::_healthData)
        .Field("_hitEffect", &Health::_hitEffect)
        .Field("_deathEffect", &Health::_deathEffect)
        .Field("_isGrayFadeout", &Health::_isGrayFadeout)
        .Field("_currentPoints", &Health::_currentPoints);
    r.Component<PlayAnimationClipOnGameState>("PlayAnimationClipOnGameState")
        .Base<GameStateMachineUser>()
        .Field("_delay", &PlayAnimationClipOnGameState::_delay)
        .Field("_blend", &PlayAnimationClipOnGameState::_blend)
        .Field("_onStart", &PlayAnimationClipOnGameState::_onStart)
        .Field("_onRunning", &PlayAnimationClipOnGameState::_onRunning)
        .Field("_onWin", &PlayAnimationClipOnGameState::_onWin)
        .Field("_onLose", &PlayAnimationClipOnGameState::_onLose)
        .Field("_onGameFinish", &PlayAnimationClipOnGameState::_onGameFinish)
        .Field("_clipPlayer", &PlayAnimationClipOnGameState::_clipPlayer);
}

} // namespace vesk
