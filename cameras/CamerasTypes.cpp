#include "cameras/CamerasTypes.h"

#include "cameras/PlaySoundOnWin.h"
#include "cameras/SoundPreset.h"
#include "cameras/SoundPresetPlayer.h"
#include "core/GameStateMachineUser.h"
#include "core/SmartScript.h"
#include "ride/RideTypes.h"
#include "platform/data/TypeRegistry.h"

namespace vesk {

void RegisterCamerasTypes() {
    RegisterRideTypes();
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
}

} // namespace vesk
