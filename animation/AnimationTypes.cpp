/*
 * Tells the type registry the names, kinds and fields of the animation enums, records, assets and
 * components. The order runs from plain data to the types that build on it: enums and tween
 * records first, then VeskAnimation, then the components that name it as their base. A field is
 * listed here by hand, apart from its declaration, so adding, removing or renaming a member in a
 * header means visiting this function too.
 */
#include "animation/AnimationTypes.h"

#include "animation/AnimationSettingsBase.h"
#include "animation/AvoidChildrenFade.h"
#include "animation/Axis.h"
#include "animation/DurationData.h"
#include "animation/FadeAnimation.h"
#include "animation/JumpAnimation.h"
#include "animation/MovementAnimation.h"
#include "animation/PlayVeskAnimationOnGameState.h"
#include "animation/PunchAnimation.h"
#include "animation/RotateAnimation.h"
#include "animation/ScaleAnimation.h"
#include "animation/TweenData.h"
#include "animation/TweenSettings.h"
#include "animation/VeskAnimation.h"
#include "core/GameStateMachineUser.h"
#include "platform/data/FieldTraits.h"

namespace vesk {

void RegisterAnimationTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // VeskAnimation stands for the whole set: once it is registered, a repeated call returns here
    // and adds nothing twice. For the same reason it must not be registered on its own elsewhere
    // beforehand, or everything below would be skipped.
    if (r.Find<VeskAnimation>()) return;

    // Each enumerator is paired with its name by hand, so a new one needs an entry here to get a
    // name. The same goes for Axis below.
    r.Enum<AnimationPlayMode>("AnimationPlayMode", {{"PlayOnEnable", AnimationPlayMode::PlayOnEnable},
                                                    {"PlayByScript", AnimationPlayMode::PlayByScript}});
    r.Enum<Axis>("Axis", {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});

    // Comes before PunchData and ShakeData, which name it as their base and therefore list only
    // the fields they add.
    r.Record<TweenData>("TweenData")
        .Field("duration", &TweenData::duration)
        .Field("amplitude", &TweenData::amplitude)
        .Field("ease", &TweenData::ease);
    r.Record<PunchData>("PunchData")
        .Base<TweenData>()
        .Field("vibrato", &PunchData::vibrato)
        .Field("elasticity", &PunchData::elasticity);
    // Shares the name vibrato with PunchData, but each has its own member and its own entry; the
    // common base has none.
    r.Record<ShakeData>("ShakeData")
        .Base<TweenData>()
        .Field("vibrato", &ShakeData::vibrato)
        .Field("randomness", &ShakeData::randomness);
    // Registered as an asset, like DurationData below, while the tween data above are plain
    // records.
    r.Asset<TweenSettings>("TweenSettings")
        .Field("killDelay", &TweenSettings::killDelay)
        .Field("UIPunch", &TweenSettings::UIPunch)
        .Field("GameplayPunch", &TweenSettings::GameplayPunch)
        .Field("UIShake", &TweenSettings::UIShake)
        .Field("GameplayShake", &TweenSettings::GameplayShake);
    r.Asset<DurationData>("DurationData").Field("value", &DurationData::value);

    // The abstract base registers as a record: its fields are inherited by every kind.
    r.Record<VeskAnimation>("VeskAnimation")
        .Field("_to", &VeskAnimation::_to)
        .Field("to", &VeskAnimation::to)
        .Field("_duration", &VeskAnimation::_duration)
        .Field("duration", &VeskAnimation::duration)
        .Field("_durationData", &VeskAnimation::_durationData)
        .Field("_startDelay", &VeskAnimation::_startDelay)
        .Field("startDelay", &VeskAnimation::startDelay)
        .Field("_delayBetweenYoyo", &VeskAnimation::_delayBetweenYoyo)
        .Field("delayBetweenYoyo", &VeskAnimation::delayBetweenYoyo)
        .Field("_delayBetweenCycles", &VeskAnimation::_delayBetweenCycles)
        .Field("delayBetweenCycles", &VeskAnimation::delayBetweenCycles)
        .Field("_loops", &VeskAnimation::_loops)
        .Field("_isRelative", &VeskAnimation::_isRelative)
        .Field("_destroyOnFinish", &VeskAnimation::_destroyOnFinish)
        .Field("_ease", &VeskAnimation::_ease)
        .Field("_playMode", &VeskAnimation::_playMode)
        .Field("_onComplete", &VeskAnimation::_onComplete)
        .Field("curve", &VeskAnimation::curve)
        .Field("_isFrom", &VeskAnimation::_isFrom)
        .Field("_isLocal", &VeskAnimation::_isLocal)
        .Field("isRandomnessSupported", &VeskAnimation::isRandomnessSupported)
        .Field("isAdvancedInfoVisible", &VeskAnimation::isAdvancedInfoVisible)
        .Field("isOnCompleteVisible", &VeskAnimation::isOnCompleteVisible)
        .Field("isTargetVisibleInEditor", &VeskAnimation::isTargetVisibleInEditor)
        .Field("_isPlayingInEditor", &VeskAnimation::_isPlayingInEditor)
        .Field("beforePlayPosition", &VeskAnimation::beforePlayPosition)
        .Field("beforePlayRotation", &VeskAnimation::beforePlayRotation)
        .Field("beforePlayScale", &VeskAnimation::beforePlayScale)
        .Field("isDurationDataMode", &VeskAnimation::isDurationDataMode)
        .Field("isIncremental", &VeskAnimation::isIncremental)
        .Field("_target", &VeskAnimation::_target);

    // Adds no fields of its own, so what it registers comes from the base. There, names with and
    // without an underscore, such as _to and to, are separate members with separate entries; each
    // string has to stay with its own member.
    r.Component<FadeAnimation>("FadeAnimation").Base<VeskAnimation>();
    // The last field's registered name ends in a double e, unlike isEndPointMode in
    // RotateAnimation. The string is independent of the C++ member name, so renaming the member
    // alone leaves the registered name as it is, while changing the string changes the name the
    // registry knows.
    r.Component<MovementAnimation>("MovementAnimation")
        .Base<VeskAnimation>()
        .Field("_axis", &MovementAnimation::_axis)
        .Field("_endPoint", &MovementAnimation::_endPoint)
        .Field("_endPoint2", &MovementAnimation::_endPoint2)
        .Field("_isHalf", &MovementAnimation::_isHalf)
        .Field("_recalculateEveryLoop", &MovementAnimation::_recalculateEveryLoop)
        .Field("isEndPointModee", &MovementAnimation::isEndPointModee);
    // _axis, _endPoint and _endPoint2 are listed again rather than inherited: they are members of
    // this class and of MovementAnimation, not of the common base.
    r.Component<RotateAnimation>("RotateAnimation")
        .Base<VeskAnimation>()
        .Field("_axis", &RotateAnimation::_axis)
        .Field("_endPoint", &RotateAnimation::_endPoint)
        .Field("_endPoint2", &RotateAnimation::_endPoint2)
        .Field("isEndPointMode", &RotateAnimation::isEndPointMode);
    r.Component<ScaleAnimation>("ScaleAnimation").Base<VeskAnimation>();
    // power and _power, like steps and _steps, are distinct members, so both of each pair are
    // registered.
    r.Component<JumpAnimation>("JumpAnimation")
        .Base<VeskAnimation>()
        .Field("power", &JumpAnimation::power)
        .Field("_power", &JumpAnimation::_power)
        .Field("steps", &JumpAnimation::steps)
        .Field("_steps", &JumpAnimation::_steps)
        .Field("_endPoint", &JumpAnimation::_endPoint)
        .Field("_endPoint2", &JumpAnimation::_endPoint2);
    // The spellings _vibratio and _elasity belong to this component; PunchData registers vibrato
    // and elasticity, so the two sets of names are not interchangeable.
    r.Component<PunchAnimation>("PunchAnimation")
        .Base<VeskAnimation>()
        .Field("_isPunchUI", &PunchAnimation::_isPunchUI)
        .Field("_vibratio", &PunchAnimation::_vibratio)
        .Field("_elasity", &PunchAnimation::_elasity);
    // Has neither a base nor fields here: the registry knows it as a component by name, but not as
    // a kind of VeskAnimation.
    r.Component<AvoidChildrenFade>("AvoidChildrenFade");

    // The prefix follows the C++ namespace and keeps short names such as Move apart from other
    // types. The common base AnimationSettingsBase holds no data, so it is not named here and each
    // record lists its full set of fields.
    r.Record<Utilities::Move>("Utilities.Move")
        .Field("to", &Utilities::Move::to)
        .Field("duration", &Utilities::Move::duration)
        .Field("ease", &Utilities::Move::ease)
        .Field("isRelative", &Utilities::Move::isRelative);
    // Here to is a single number, while in Move and Rotation it is a vector, so the same field
    // name takes a different shape. The defaults differ as well: isRelative starts false here and
    // true in Move, so an untouched to of 1 means an end scale of 1, not an offset.
    r.Record<Utilities::Scale>("Utilities.Scale")
        .Field("to", &Utilities::Scale::to)
        .Field("duration", &Utilities::Scale::duration)
        .Field("ease", &Utilities::Scale::ease)
        .Field("isRelative", &Utilities::Scale::isRelative);
    // The only one of the three with isLocal, which makes Play choose between LocalRotate and
    // Rotate.
    r.Record<Utilities::Rotation>("Utilities.Rotation")
        .Field("to", &Utilities::Rotation::to)
        .Field("duration", &Utilities::Rotation::duration)
        .Field("ease", &Utilities::Rotation::ease)
        .Field("isRelative", &Utilities::Rotation::isRelative)
        .Field("isLocal", &Utilities::Rotation::isLocal);
    // Builds on GameStateMachineUser instead of VeskAnimation, so it carries none of the animation
    // fields such as _duration or _ease, only its four own entries and what its base brings.
    r.Component<PlayVeskAnimationOnGameState>("PlayVeskAnimationOnGameState")
        .Base<GameStateMachineUser>()
        .Field("_onRunning", &PlayVeskAnimationOnGameState::_onRunning)
        .Field("_onWin", &PlayVeskAnimationOnGameState::_onWin)
        .Field("_onLose", &PlayVeskAnimationOnGameState::_onLose)
        .Field("_onGameFinish", &PlayVeskAnimationOnGameState::_onGameFinish);
}

} // namespace vesk
