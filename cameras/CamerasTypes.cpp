#include "cameras/CamerasTypes.h"

#include "cameras/AdjustSeeDistanceOnFps.h"
#include "cameras/CameraZoomData.h"
#include "cameras/CameraZoomRelativeToVelocity.h"
#include "cameras/EzyCamera.h"
#include "cameras/InOutput.h"
#include "cameras/SetCameraPriorityAfter.h"
#include "cameras/SetCameraPriorityOnGameRun.h"
#include "cameras/SetCameraPriorityOnGameWin.h"
#include "cameras/SpeedWindEffect.h"
#include "cameras/VelocityToFov.h"
#include "cameras/PlaySoundOnWin.h"
#include "cameras/SoundPreset.h"
#include "cameras/SoundPresetPlayer.h"
#include "core/GameStateMachineUser.h"
#include "core/SmartScript.h"
#include "platform/data/FieldTraits.h"

namespace vesk {

void RegisterCamerasTypes() {
    TypeRegistry& r = TypeRegistry::Get();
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

    r.Component<EzyCamera>("EzyCamera").Base<SmartScript>();
    r.Record<CameraZoomData>("CameraZoomData")
        .Field("velocityRange", &CameraZoomData::velocityRange)
        .Field("cameraDistanceRange", &CameraZoomData::cameraDistanceRange)
        .Field("lerpTime", &CameraZoomData::lerpTime);
    r.Record<InOutput>("InOutput")
        .Field("input", &InOutput::input)
        .Field("output", &InOutput::output)
        .Field("lerpTime", &InOutput::lerpTime);
    r.Component<CameraZoomRelativeToVelocity>("CameraZoomRelativeToVelocity")
        .Base<GameStateMachineUser>()
        .Field("_target", &CameraZoomRelativeToVelocity::_target)
        .Field("_updateType", &CameraZoomRelativeToVelocity::_updateType)
        .Field("_data", &CameraZoomRelativeToVelocity::_data);
    r.Component<VelocityToFov>("VelocityToFov")
        .Base<SmartScript>()
        .Field("_target", &VelocityToFov::_target)
        .Field("_updateType", &VelocityToFov::_updateType)
        .Field("_data", &VelocityToFov::_data);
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
    r.Component<SpeedWindEffect>("SpeedWindEffect").Base<GameStateMachineUser>();
}

} // namespace vesk
