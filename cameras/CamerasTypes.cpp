/*
 * Describes the camera, effect and sound types to the type registry, giving each its name, its
 * base where one is declared, and the fields that data may set. Assets, components and plain
 * records are entered by different calls, and two methods also go into the method registry under a
 * name. The strings are the keys that scene files use, so they have to stay as they are even when
 * a C++ member is renamed. Members left out of the list are found or computed at run time in the
 * classes concerned.
 */
#include "cameras/CamerasTypes.h"

#include "cameras/AdjustSeeDistanceOnFps.h"
#include "cameras/AnimatedZoomHub.h"
#include "cameras/AttachSelfToCameraOnStart.h"
#include "cameras/CameraDistanceAnimation.h"
#include "cameras/CameraDistanceModificator.h"
#include "cameras/CameraPlayerAutoFollow.h"
#include "cameras/CameraShaker.h"
#include "cameras/CameraUnfollowOnTrigger.h"
#include "cameras/CameraZoomData.h"
#include "cameras/CameraZoomRelativeToVelocity.h"
#include "cameras/DepthTexture.h"
#include "cameras/FXCamera.h"
#include "cameras/FXCameraHub.h"
#include "cameras/FXRenderTexture.h"
#include "cameras/FXRenderTextureParticle.h"
#include "cameras/FXRenderTextureType.h"
#include "cameras/FastConfettiMaker.h"
#include "cameras/GetMaterialOfParticleSystemFromParent.h"
#include "cameras/PlayFXOnGameWin.h"
#include "cameras/PlayFeedbackOnKey.h"
#include "cameras/EzyCamera.h"
#include "cameras/FovOnTrigger.h"
#include "cameras/GameplayCameraShaker.h"
#include "cameras/InOutput.h"
#include "cameras/SetCameraPriorityAfter.h"
#include "cameras/SetCameraPriorityOnGameRun.h"
#include "cameras/SetCameraPriorityOnGameWin.h"
#include "cameras/KeepCameraAboveTrack.h"
#include "cameras/ShakeProfile.h"
#include "cameras/SlowMoOnTrigger.h"
#include "cameras/SpeedWindEffect.h"
#include "cameras/VelocityToFov.h"
#include "cameras/ZoomOutOnTrigger.h"
#include "cameras/PlaySoundOnWin.h"
#include "cameras/RideSounds.h"
#include "cameras/SoundPreset.h"
#include "cameras/SoundPresetPlayer.h"
#include "core/GameStateMachineUser.h"
#include "core/SmartScript.h"
#include "platform/data/FieldTraits.h"
#include "platform/events/MethodRegistry.h"
#include "ride/Player.h"

namespace vesk {

void RegisterCamerasTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // SoundPreset stands for the whole set: it is the first type entered below, so finding it
    // means an earlier call has done the work. Registering it somewhere else beforehand would make
    // this function skip every other type.
    if (r.Find<SoundPreset>()) return;
    r.Asset<SoundPreset>("SoundPreset")
        .Field("clips", &SoundPreset::clips)
        .Field("pitch", &SoundPreset::pitch)
        .Field("volume", &SoundPreset::volume);
    r.Component<SoundPresetPlayer>("SoundPresetPlayer")
        .Base<SmartScript>()
        .Field("soundPresets", &SoundPresetPlayer::soundPresets)
        .Field("_audioSource", &SoundPresetPlayer::_audioSource);
    r.Component<PlaySoundOnWin>("PlaySoundOnWin").Base<GameStateMachineUser>();
    r.Component<RideSounds>("RideSounds")
        .Base<GameStateMachineUser>()
        .Field("_landing", &RideSounds::_landing)
        .Field("_pickup", &RideSounds::_pickup)
        .Field("_goodGate", &RideSounds::_goodGate)
        .Field("_badGate", &RideSounds::_badGate)
        .Field("_nitro", &RideSounds::_nitro)
        .Field("_win", &RideSounds::_win)
        .Field("_minAirTime", &RideSounds::_minAirTime)
        .Field("_player", &RideSounds::_player);

    r.Component<EzyCamera>("EzyCamera").Base<SmartScript>();

    // The upper bound is taken from the class's own constant, so a change of kMaxLifetime moves
    // this range with it.
    r.Asset<FXRenderTextureType>("FXRenderTextureType").Field("lifetime", &FXRenderTextureType::lifetime, Within{0, FXRenderTextureType::kMaxLifetime});
    // Scene files spell the effect type "fxType": a component's "type" key names its class.
    r.Component<FXRenderTexture>("FXRenderTexture").Base<SmartScript>().Field("fxType", &FXRenderTexture::type);
    // Uses the key "fxType" for the member `type`, for the same reason as FXRenderTexture above.
    r.Component<FXRenderTextureParticle>("FXRenderTextureParticle").Base<SmartScript>().Field("fxType", &FXRenderTextureParticle::type);
    r.Component<FXCamera>("FXCamera").Base<SmartScript>();
    r.Component<FXCameraHub>("FXCameraHub").Base<SmartScript>();
    r.Component<PlayFXOnGameWin>("PlayFXOnGameWin")
        .Base<GameStateMachineUser>()
        .Field("_type", &PlayFXOnGameWin::_type)
        .Field("_hub", &PlayFXOnGameWin::_hub);
    // The delay and the range carry bounds, 0 to 3600 and 0 to 10000; `vfx` has none.
    r.Component<FastConfettiMaker>("FastConfettiMaker")
        .Base<SmartScript>()
        .Field("vfx", &FastConfettiMaker::vfx)
        .Field("_spawnDelay", &FastConfettiMaker::_spawnDelay, Within{0, 3600})
        .Field("_spawnRange", &FastConfettiMaker::_spawnRange, Within{0, 10000});
    r.Component<DepthTexture>("DepthTexture");
    r.Component<GetMaterialOfParticleSystemFromParent>("GetMaterialOfParticleSystemFromParent").Base<SmartScript>();
    r.Component<PlayFeedbackOnKey>("PlayFeedbackOnKey").Base<SmartScript>();
    // A record is a value held inside another type: CameraZoomRelativeToVelocity keeps one as
    // `_data`. No bounds are given here, so that component checks for non-finite numbers itself in
    // Start, and `lerpTime` is clamped when used.
    r.Record<CameraZoomData>("CameraZoomData")
        .Field("velocityRange", &CameraZoomData::velocityRange)
        .Field("cameraDistanceRange", &CameraZoomData::cameraDistanceRange)
        .Field("lerpTime", &CameraZoomData::lerpTime);
    r.Record<InOutput>("InOutput")
        .Field("input", &InOutput::input)
        .Field("output", &InOutput::output)
        .Field("lerpTime", &InOutput::lerpTime);
    // `_vcam` is not listed because Awake finds it on the same object, whereas `_target` has to
    // come from the scene data: without it Start switches the component off.
    r.Component<CameraZoomRelativeToVelocity>("CameraZoomRelativeToVelocity")
        .Base<GameStateMachineUser>()
        .Field("_target", &CameraZoomRelativeToVelocity::_target)
        .Field("_updateType", &CameraZoomRelativeToVelocity::_updateType)
        .Field("_data", &CameraZoomRelativeToVelocity::_data);
    // Has the same three keys as CameraZoomRelativeToVelocity, but its declared base is
    // SmartScript, not GameStateMachineUser.
    r.Component<VelocityToFov>("VelocityToFov")
        .Base<SmartScript>()
        .Field("_target", &VelocityToFov::_target)
        .Field("_updateType", &VelocityToFov::_updateType)
        .Field("_data", &VelocityToFov::_data);
    // `_isWeakDevice` is left out on purpose of the scene data: it is a stored decision with its
    // own key in a DataContainer, not a setting of the level.
    r.Component<AdjustSeeDistanceOnFps>("AdjustSeeDistanceOnFps")
        .Base<SmartScript>()
        .Field("_fpsToOptimize", &AdjustSeeDistanceOnFps::_fpsToOptimize)
        .Field("_testOptimise", &AdjustSeeDistanceOnFps::_testOptimise);
    r.Component<SetCameraPriorityAfter>("SetCameraPriorityAfter")
        .Field("_priority", &SetCameraPriorityAfter::_priority)
        .Field("_after", &SetCameraPriorityAfter::_after);
    r.Component<SetCameraPriorityOnGameRun>("SetCameraPriorityOnGameRun")
        .Base<GameStateMachineUser>()
        .Field("_priority", &SetCameraPriorityOnGameRun::_priority);
    r.Component<SetCameraPriorityOnGameWin>("SetCameraPriorityOnGameWin")
        .Base<GameStateMachineUser>()
        .Field("_priority", &SetCameraPriorityOnGameWin::_priority);
    r.Component<KeepCameraAboveTrack>("KeepCameraAboveTrack")
        .Field("_clearance", &KeepCameraAboveTrack::_clearance, Within{0, 20})
        .Field("_track", &KeepCameraAboveTrack::_track);
    r.Component<SpeedWindEffect>("SpeedWindEffect").Base<GameStateMachineUser>();

    // The four numbers have no bounds, so CameraShaker copes with the edge values: a `time` of 0
    // or less sets the amplitude to 0, and a `delay` of 0 or less starts the shake without a wait.
    r.Asset<ShakeProfile>("ShakeProfile")
        .Field("frequency", &ShakeProfile::frequency)
        .Field("intensity", &ShakeProfile::intensity)
        .Field("time", &ShakeProfile::time)
        .Field("delay", &ShakeProfile::delay);
    // No fields are listed, since `_shakeProfile` and `_shakeTimer` are running state that a shake
    // request fills in.
    r.Component<CameraShaker>("CameraShaker").Base<SmartScript>();
    // Names CameraShaker as its base, which is entered just above, and adds only its two shake
    // fields.
    r.Component<GameplayCameraShaker>("GameplayCameraShaker")
        .Base<CameraShaker>()
        .Field("_winShake", &GameplayCameraShaker::_winShake)
        .Field("_loseShake", &GameplayCameraShaker::_loseShake);
    // `_virtualBlendable` is the one field here that has no usable default: left empty, Start logs
    // an error and zoom requests change nothing.
    r.Component<AnimatedZoomHub>("AnimatedZoomHub")
        .Base<SmartScript>()
        .Field("_ease", &AnimatedZoomHub::_ease)
        .Field("_updateType", &AnimatedZoomHub::_updateType)
        .Field("_to", &AnimatedZoomHub::_to)
        .Field("_duration", &AnimatedZoomHub::_duration)
        .Field("_playAtStart", &AnimatedZoomHub::_playAtStart)
        .Field("_virtualBlendable", &AnimatedZoomHub::_virtualBlendable);
    // Registered by name so that it can be called through its string. It takes no arguments, which
    // is why it reads `_to` and `_duration` from the component, unlike AddRelativeZoom.
    MethodRegistry::Register<AnimatedZoomHub>("AddRelativeZoomDebug", &AnimatedZoomHub::AddRelativeZoomDebug);
    MethodRegistry::Register<FXCamera>("PlayRandom", &FXCamera::PlayRandom);
    // `_startDelay` is left without a lower bound because a negative value has a meaning: Start
    // then launches no animation.
    r.Component<CameraDistanceAnimation>("CameraDistanceAnimation")
        .Base<SmartScript>()
        .Field("_startDelay", &CameraDistanceAnimation::_startDelay)
        .Field("_to", &CameraDistanceAnimation::_to)
        .Field("_duration", &CameraDistanceAnimation::_duration)
        .Field("_ease", &CameraDistanceAnimation::_ease);
    // No bounds here either, as a negative extra is valid and brings the camera closer.
    r.Component<CameraDistanceModificator>("CameraDistanceModificator")
        .Base<SmartScript>()
        .Field("_additionalZoom", &CameraDistanceModificator::_additionalZoom);
    r.Component<ZoomOutOnTrigger>("ZoomOutOnTrigger")
        .Base<SmartScript>()
        .Field("_to", &ZoomOutOnTrigger::_to)
        .Field("_duration", &ZoomOutOnTrigger::_duration);
    r.Component<FovOnTrigger>("FovOnTrigger")
        .Base<SmartScript>()
        .Field("_to", &FovOnTrigger::_to)
        .Field("_duration", &FovOnTrigger::_duration);
    r.Component<SlowMoOnTrigger>("SlowMoOnTrigger").Base<SmartScript>();
    // The class derives from PlayerZone, but the base named here is SmartScript. Its `_vcam` is
    // found in Start and so is not a field.
    r.Component<CameraUnfollowOnTrigger>("CameraUnfollowOnTrigger").Base<SmartScript>();
    // This class derives straight from Component, so no base is declared. With both flags off,
    // Start binds nothing.
    r.Component<CameraPlayerAutoFollow>("CameraPlayerAutoFollow")
        .Field("_follow", &CameraPlayerAutoFollow::_follow)
        .Field("_lookAt", &CameraPlayerAutoFollow::_lookAt);
    // `swift` takes effect only when `_isZeroLocalPosition` is false; with the default of true its
    // value is ignored.
    r.Component<AttachSelfToCameraOnStart>("AttachSelfToCameraOnStart")
        .Field("_isZeroLocalPosition", &AttachSelfToCameraOnStart::_isZeroLocalPosition)
        .Field("swift", &AttachSelfToCameraOnStart::swift);
}

} // namespace vesk
