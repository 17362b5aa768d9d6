/*
 * Makes the ride's components, its theme asset and a few callable methods known to the engine
 * under text names. RegisterRideTypes does all of it in one pass and fills two registries:
 * TypeRegistry takes the types with their base and fields, MethodRegistry takes single methods. A
 * field is tied to its class by a member pointer, and some carry a Within range for values read
 * from a file. Members left out of a chain are run-time state or are set by code.
 */
#include "ride/RideTypes.h"

#include "core/SmartScript.h"
#include "gameplay/Destructable.h"
#include "platform/data/FieldTraits.h"
#include "platform/events/MethodRegistry.h"
#include "platform/animator/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/RagdollController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ride/DoActionOnPlayerEnter.h"
#include "ride/FinishReward.h"
#include "ride/FingerCursor.h"
#include "ride/Finish.h"
#include "ride/NOS.h"
#include "ride/NitroRefill.h"
#include "ride/NitroController.h"
#include "ride/PlayerMovement.h"
#include "ride/PlayerSpawnUtilityPanel.h"
#include "ride/PoofMaker.h"
#include "ride/PushDownZone.h"
#include "ride/SetActivityOnPlayerEnter.h"
#include "ride/SpeedChanger.h"
#include "ride/WindController.h"
#include "ride/BlobShadow.h"
#include "ride/EngineSound.h"
#include "ride/EzyScale.h"
#include "ride/InputController.h"
#include "ride/PhysicalWheel.h"
#include "ride/Player.h"
#include "ride/ProceduralTrack.h"
#include "ride/TrackTheme.h"
#include "ride/Unit.h"
#include "ride/Enemy.h"
#include "ride/EnemyActivator.h"
#include "ride/EnemyKiller.h"
#include "ride/FixSplinePoints.h"
#include "ride/MagnetizeToPlayer.h"
#include "ride/PlayerCameraMark.h"
#include "ride/PlayerHook.h"
#include "ride/PlayerToFinishFillBar.h"
#include "ride/RacePlaceLabel.h"
#include "ride/ReleaseFingerTutorial.h"
#include "ride/ReleaseFingerTutorialParent.h"
#include "ride/ReleaseFingerTutorialTrigger.h"
#include "ride/RandomEnemyMaterial.h"
#include "ride/SmartCulling.h"
#include "ride/UnitHasher.h"
#include "ride/WheelSpin.h"

namespace vesk {

// Safe to repeat: the static flag lets the first call do the work and later ones return at once.
// The flag is a plain bool, so the first call has to be over before another thread makes one.
void RegisterRideTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made from within the registration would return instead
    // of registering everything twice.
    done = true;
    // Each ride component registers here, with its editor-set fields.
    TypeRegistry& r = TypeRegistry::Get();
    // The limits on _step and _length work as a pair, because the number of generated samples is
    // about length divided by step. Changing one shifts the bound: with kMinStep halved to 0.125
    // the longest track would need 20000 / 0.125 + 1 = 160,001 samples. A height list given in
    // _profile is not covered by either limit.
    r.Component<ProceduralTrack>("ProceduralTrack")
        .Base<SmartScript>()
        .Field("_profile", &ProceduralTrack::_profile)
        .Field("_step", &ProceduralTrack::_step, Within{ProceduralTrack::kMinStep, ProceduralTrack::kMaxStep})
        .Field("_width", &ProceduralTrack::_width)
        .Field("_thickness", &ProceduralTrack::_thickness)
        .Field("_length", &ProceduralTrack::_length, Within{0, ProceduralTrack::kMaxLength})
        .Field("_descent", &ProceduralTrack::_descent)
        .Field("_hillHeight", &ProceduralTrack::_hillHeight)
        .Field("_hillLength", &ProceduralTrack::_hillLength)
        .Field("_flatStart", &ProceduralTrack::_flatStart)
        .Field("_color", &ProceduralTrack::_color)
        .Field("_theme", &ProceduralTrack::_theme);
    // The text beside an enumerator is the name it goes by in data. A new enumerator needs its own
    // pair here, or it has no name to be chosen by.
    r.Enum<ScenerySide>("ScenerySide", {{"Both", ScenerySide::Both}, {"Far", ScenerySide::Far}, {"Near", ScenerySide::Near}});
    // A record has no base and is not a component; it is a plain group of values. The lower limit
    // of 2 keeps a spacing from a file away from zero and negative numbers, and chance stays a
    // fraction from 0 to 1. Height may go below zero, down to -50.
    r.Record<SceneryLayer>("SceneryLayer")
        .Field("prefab", &SceneryLayer::prefab)
        .Field("spacing", &SceneryLayer::spacing, Within{2, 2000})
        .Field("chance", &SceneryLayer::chance, Within{0, 1})
        .Field("distance", &SceneryLayer::distance, Within{SceneryLayer::kClearance, SceneryLayer::kMaxDistance})
        .Field("height", &SceneryLayer::height, Within{-50, 1000})
        .Field("side", &SceneryLayer::side)
        .Field("culled", &SceneryLayer::culled);
    // Registered as an asset, so a track refers to it through its _theme link instead of holding
    // these values itself. A range limits one field at a time: fogStart and fogEnd both accept 0
    // to 5000, and nothing here ties their order. Zero is allowed for bandEvery and bandLength, so
    // code that divides by them must handle it.
    r.Asset<TrackTheme>("TrackTheme")
        .Field("surfaceColor", &TrackTheme::surfaceColor)
        .Field("bandColor", &TrackTheme::bandColor)
        .Field("bandEvery", &TrackTheme::bandEvery, Within{0, 1000})
        .Field("bandLength", &TrackTheme::bandLength, Within{0, 1000})
        .Field("kerbColor", &TrackTheme::kerbColor)
        .Field("laneMarkColor", &TrackTheme::laneMarkColor)
        .Field("sideColor", &TrackTheme::sideColor)
        .Field("groundColor", &TrackTheme::groundColor)
        .Field("valleyRise", &TrackTheme::valleyRise, Within{-100, 1000})
        .Field("groundRoughness", &TrackTheme::groundRoughness, Within{0, 100})
        .Field("skyTop", &TrackTheme::skyTop)
        .Field("skyHorizon", &TrackTheme::skyHorizon)
        .Field("skyBottom", &TrackTheme::skyBottom)
        .Field("fogColor", &TrackTheme::fogColor)
        .Field("fogStart", &TrackTheme::fogStart, Within{0, 5000})
        .Field("fogEnd", &TrackTheme::fogEnd, Within{0, 5000})
        .Field("ambientColor", &TrackTheme::ambientColor)
        .Field("sunColor", &TrackTheme::sunColor)
        .Field("sunIntensity", &TrackTheme::sunIntensity, Within{0, 8})
        .Field("scenery", &TrackTheme::scenery)
        .Field("seed", &TrackTheme::seed);
    // A component without fields still needs its entry, since that is what ties the text name to
    // the class.
    r.Component<InputController>("InputController").Base<SmartScript>();
    // No ranges are given here, so the spring, damper and rest length are taken without a limit
    // from this table.
    r.Component<PhysicalWheel>("PhysicalWheel")
        .Base<SmartScript>()
        .Field("_groundMask", &PhysicalWheel::_groundMask)
        .Field("_targetBody", &PhysicalWheel::_targetBody)
        .Field("_wheelObject", &PhysicalWheel::_wheelObject)
        .Field("_springStiffness", &PhysicalWheel::_springStiffness)
        .Field("_damperStiffness", &PhysicalWheel::_damperStiffness)
        .Field("_restLength", &PhysicalWheel::_restLength)
        .Field("_isPlayer", &PhysicalWheel::_isPlayer);
    // The upper limits are constants of WheelSpin, so a change there moves the accepted range
    // along with the code that uses the constant.
    r.Component<WheelSpin>("WheelSpin")
        .Base<SmartScript>()
        .Field("_wheel", &WheelSpin::_wheel)
        .Field("_body", &WheelSpin::_body)
        .Field("_maxSpin", &WheelSpin::_maxSpin, Within{0, WheelSpin::kMaxSpinLimit})
        .Field("_spinDown", &WheelSpin::_spinDown, Within{0, WheelSpin::kMaxSpinDown});
    // The lower limit for _maxHeight is 0.01 and not 0, which keeps a height from a file positive.
    // _farScale and _lift may be exactly 0.
    r.Component<BlobShadow>("BlobShadow")
        .Base<SmartScript>()
        .Field("_disc", &BlobShadow::_disc)
        .Field("_groundMask", &BlobShadow::_groundMask)
        .Field("_maxHeight", &BlobShadow::_maxHeight, Within{0.01f, BlobShadow::kMaxReach})
        .Field("_farScale", &BlobShadow::_farScale, Within{0, 1})
        .Field("_lift", &BlobShadow::_lift, Within{0, 1});
    r.Component<EzyScale>("EzyScale")
        .Base<SmartScript>()
        .Field("_to", &EzyScale::_to)
        .Field("_duration", &EzyScale::_duration);
    // Holds the fields common to riders: Player and Enemy below name Unit as their base and list
    // only what they add. A field that both need belongs here, once.
    r.Component<Unit>("Unit")
        .Base<SmartScript>()
        .Field("_animator", &Unit::_animator)
        .Field("_body", &Unit::_body)
        .Field("_maxFallingVelocity", &Unit::_maxFallingVelocity)
        .Field("_minVelocity", &Unit::_minVelocity, Within{0, Unit::kMaxMinVelocity})
        .Field("_frontSuspensionIK", &Unit::_frontSuspensionIK)
        .Field("_rearSuspensionIK", &Unit::_rearSuspensionIK)
        .Field("_frontWheel", &Unit::_frontWheel)
        .Field("_rearWheel", &Unit::_rearWheel)
        .Field("_wings", &Unit::_wings)
        .Field("_ragdoll", &Unit::_ragdoll)
        .Field("_ragdollBodies", &Unit::_ragdollBodies)
        .Field("_capsuleCollider", &Unit::_capsuleCollider)
        .Field("_boxCollider", &Unit::_boxCollider)
        .Field("_skinnedMesh", &Unit::_skinnedMesh)
        .Field("_gasWhenTouch", &Unit::_gasWhenTouch);
    // canGoHill is a scene setting that also changes during play: ReleaseFingerTutorial sets it to
    // false when it is enabled and to true when the hint ends. A scene that starts with false
    // therefore ends up with true after the hint.
    r.Component<Player>("Player")
        .Base<Unit>()
        .Field("_usingNitroInAir", &Player::_usingNitroInAir)
        .Field("_forcePower", &Player::_forcePower)
        .Field("_forwardForcePower", &Player::_forwardForcePower)
        .Field("_horizontalSpeed", &Player::_horizontalSpeed)
        .Field("_fallingAngleCurve", &Player::_fallingAngleCurve)
        .Field("_groundedFX", &Player::_groundedFX)
        .Field("_speedFX", &Player::_speedFX)
        .Field("_nosFX", &Player::_nosFX)
        .Field("_nosForce", &Player::_nosForce)
        .Field("canGoHill", &Player::canGoHill)
        .Field("_nitroController", &Player::_nitroController);
    r.Component<SpeedChanger>("SpeedChanger")
        .Base<SmartScript>()
        .Field("_txtValue", &SpeedChanger::_txtValue)
        .Field("_nitroChange", &SpeedChanger::_nitroChange)
        .Field("_nitroRange", &SpeedChanger::_nitroRange)
        .Field("_destructable", &SpeedChanger::_destructable);
    r.Component<NOS>("NOS").Base<SmartScript>().Field("_fx", &NOS::_fx);
    r.Component<NitroRefill>("NitroRefill").Base<SmartScript>().Field("_amount", &NitroRefill::_amount);
    // Ties the text "Take" to the method so that it can be called by name. The compiler checks the
    // member pointer but not the text, so renaming the method leaves the old name in use until the
    // text is changed as well.
    MethodRegistry::Register<NOS>("Take", &NOS::Take);
    // The class has no members, so there is nothing to list; having the component on an object is
    // the whole message.
    r.Component<PushDownZone>("PushDownZone").Base<SmartScript>();
    r.Component<WindController>("WindController")
        .Base<SmartScript>()
        .Field("_player", &WindController::_player)
        .Field("_fallingSpeedCurve", &WindController::_fallingSpeedCurve)
        .Field("_particleEmissionCurve", &WindController::_particleEmissionCurve)
        .Field("_particle", &WindController::_particle);
    r.Component<PoofMaker>("PoofMaker").Base<SmartScript>().Field("_poofPrefab", &PoofMaker::_poofPrefab);
    r.Component<Finish>("Finish").Base<SmartScript>().Field("_activateOnWin", &Finish::_activateOnWin);
    r.Component<FingerCursor>("FingerCursor")
        .Base<SmartScript>()
        .Field("_hand", &FingerCursor::_hand)
        .Field("_followOffset", &FingerCursor::_followOffset)
        .Field("_scaleDuration", &FingerCursor::_scaleDuration)
        .Field("_scaleTo", &FingerCursor::_scaleTo)
        .Field("_fadeDuration", &FingerCursor::_fadeDuration);
    r.Component<DoActionOnPlayerEnter>("DoActionOnPlayerEnter")
        .Base<SmartScript>()
        .Field("_once", &DoActionOnPlayerEnter::_once)
        .Field("_action", &DoActionOnPlayerEnter::_action);
    r.Component<FinishReward>("FinishReward")
        .Base<SmartScript>()
        .Field("_rewardOnSuccess", &FinishReward::_rewardOnSuccess)
        .Field("_burstFX", &FinishReward::_burstFX);
    // Its base is SmartScript and not FinishReward, which is why _burstFX is listed again and
    // _rewardOnSuccess is not available on it.
    r.Component<EasyFinishReward>("EasyFinishReward").Base<SmartScript>().Field("_burstFX", &EasyFinishReward::_burstFX);
    r.Component<SetActivityOnPlayerEnter>("SetActivityOnPlayerEnter")
        .Base<SmartScript>()
        .Field("_target", &SetActivityOnPlayerEnter::_target)
        .Field("_activityStateOnPlayerEnter", &SetActivityOnPlayerEnter::_activityStateOnPlayerEnter);
    r.Component<Enemy>("Enemy")
        .Base<Unit>()
        .Field("_deathFX", &Enemy::_deathFX)
        .Field("_activationRadius", &Enemy::_activationRadius);
    r.Component<EnemyActivator>("EnemyActivator").Base<SmartScript>();
    r.Component<EnemyKiller>("EnemyKiller").Base<SmartScript>();
    r.Component<PlayerCameraMark>("PlayerCameraMark").Base<SmartScript>();
    // Just the settings are listed. _e, _lastPlace, _lastText and _punch are public too, but Start
    // and the counting fill them during play, so a stored value would be of no use.
    r.Component<RacePlaceLabel>("RacePlaceLabel")
        .Base<LabelBase>()
        .Field("_isPlayer", &RacePlaceLabel::_isPlayer)
        .Field("_owner", &RacePlaceLabel::_owner)
        .Field("_crown", &RacePlaceLabel::_crown)
        .Field("_isAlwaysCrow", &RacePlaceLabel::_isAlwaysCrow)
        .Field("_updateNow", &RacePlaceLabel::_updateNow);
    // The base is GameStateMachineUser here, LabelBase, FillBarBase or TransformHook for some
    // others. A base has to match the real C++ parent, and this function registers none of those
    // four itself.
    r.Component<UnitHasher>("UnitHasher").Base<GameStateMachineUser>();
    r.Component<SmartCulling>("SmartCulling")
        .Base<SmartScript>()
        .Field("_culls", &SmartCulling::_culls)
        .Field("_isVisible", &SmartCulling::_isVisible);
    // The materials to choose from are not a field here: they are read from GameplaySettings, so
    // rivals share one list and a new paint is added there.
    r.Component<RandomEnemyMaterial>("RandomEnemyMaterial")
        .Base<SmartScript>()
        .Field("_renderer", &RandomEnemyMaterial::_renderer)
        .Field("_alsoPainted", &RandomEnemyMaterial::_alsoPainted);
    r.Component<PlayerToFinishFillBar>("PlayerToFinishFillBar").Base<FillBarBase>();
    r.Component<MagnetizeToPlayer>("MagnetizeToPlayer")
        .Base<SmartScript>()
        .Field("magnetStartForce", &MagnetizeToPlayer::magnetStartForce)
        .Field("magnetForceIncrease", &MagnetizeToPlayer::magnetForceIncrease);
    MethodRegistry::Register<MagnetizeToPlayer>("StartMagnetize", &MagnetizeToPlayer::StartMagnetize);
    r.Component<FixSplinePoints>("FixSplinePoints").Base<SmartScript>().Field("_itHelpedMe", &FixSplinePoints::_itHelpedMe);
    MethodRegistry::Register<FixSplinePoints>("ZTo0", &FixSplinePoints::ZTo0);
    // Enemy's fields are registered further up; this adds one of its methods to the other
    // registry. The two entries are independent, so a new callable method needs a line like this
    // and no change to the field chain.
    MethodRegistry::Register<Enemy>("AlignToGround", &Enemy::AlignToGround);
    r.Component<EngineSound>("EngineSound")
        .Base<GameStateMachineUser>()
        .Field("_source", &EngineSound::_source)
        .Field("_body", &EngineSound::_body)
        .Field("_speedRange", &EngineSound::_speedRange)
        .Field("_pitchRange", &EngineSound::_pitchRange)
        .Field("_volumeRange", &EngineSound::_volumeRange)
        .Field("_easeRate", &EngineSound::_easeRate);
    // _coinsCountPerSecond is the one field here with a range, from 0 to a constant of the class.
    // The link to the player is entered from both ends, as _player here and as _nitroController on
    // Player, and setting one does not set the other.
    r.Component<NitroController>("NitroController")
        .Base<GameStateMachineUser>()
        .Field("_coinFX", &NitroController::_coinFX)
        .Field("_countingStartDelay", &NitroController::_countingStartDelay)
        .Field("_nitroBar", &NitroController::_nitroBar)
        .Field("_player", &NitroController::_player)
        .Field("_labelObject", &NitroController::_labelObject)
        .Field("_nosAnimator", &NitroController::_nosAnimator)
        .Field("_nosUIFX", &NitroController::_nosUIFX)
        .Field("_nitroFill", &NitroController::_nitroFill)
        .Field("_fxTransform", &NitroController::_fxTransform)
        .Field("_fxMinMaxPosition", &NitroController::_fxMinMaxPosition)
        .Field("_minMaxNitroSize", &NitroController::_minMaxNitroSize)
        .Field("_preText", &NitroController::_preText)
        .Field("airTextLabelFactor", &NitroController::airTextLabelFactor)
        .Field("_coinsCountPerSecond", &NitroController::_coinsCountPerSecond, Within{0, NitroController::kMaxCoinsPerSecond})
        .Field("_rewardPopup", &NitroController::_rewardPopup)
        .Field("_moneyRewardDelay", &NitroController::_moneyRewardDelay)
        .Field("_coinsAmplitude", &NitroController::_coinsAmplitude);
    r.Component<PlayerMovement>("PlayerMovement").Base<GameStateMachineUser>().Field("_speed", &PlayerMovement::_speed);
    r.Component<PlayerSpawnUtilityPanel>("PlayerSpawnUtilityPanel")
        .Base<SmartScript>()
        .Field("_currentSpawn", &PlayerSpawnUtilityPanel::_currentSpawn);
    MethodRegistry::Register<PlayerSpawnUtilityPanel>("MovePlayerToSpawn", &PlayerSpawnUtilityPanel::MovePlayerToSpawn);
    // _timeOfEnable is overwritten with the current game time in OnEnable, so a value from a scene
    // does not outlast the first enabling. The other two have no range here: a scene has to keep
    // _slowMoTo at 0 or above and _slowMoLerp above 0.
    r.Component<ReleaseFingerTutorial>("ReleaseFingerTutorial")
        .Base<SmartScript>()
        .Field("_slowMoTo", &ReleaseFingerTutorial::_slowMoTo)
        .Field("_slowMoLerp", &ReleaseFingerTutorial::_slowMoLerp)
        .Field("_timeOfEnable", &ReleaseFingerTutorial::_timeOfEnable);
    // The trigger's Fire switches this body on. If it is left empty, Fire logs an error and the
    // trigger still disables itself, so the hint does not appear.
    r.Component<ReleaseFingerTutorialParent>("ReleaseFingerTutorialParent")
        .Base<SmartScript>()
        .Field("body", &ReleaseFingerTutorialParent::body);
    // Nothing to set: the object's x position decides where the hint appears, and the interval
    // between checks is a constant of the class.
    r.Component<ReleaseFingerTutorialTrigger>("ReleaseFingerTutorialTrigger").Base<SmartScript>();
    r.Component<PlayerHook>("PlayerHook").Base<TransformHook>();
}

} // namespace vesk
