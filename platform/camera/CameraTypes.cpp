/*
 * Describes the camera rig's types to the type registry, pairing each field's name with a pointer
 * to its member. The lens, framing and noise records that VirtualCamera holds as fields are
 * registered before it, and the brain comes last. The private run-time state of the two components
 * is left out.
 */
#include "platform/camera/CameraTypes.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/data/FieldTraits.h"

namespace vesk {

void RegisterCameraTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // VirtualCamera stands for the whole set: once it is found, a repeated call returns before it
    // records anything twice.
    if (r.Find<VirtualCamera>()) return;
    r.Record<LensSettings>("LensSettings")
        .Field("fieldOfView", &LensSettings::fieldOfView)
        .Field("nearClip", &LensSettings::nearClip)
        .Field("farClip", &LensSettings::farClip);
    r.Record<FramingBody>("FramingBody")
        .Field("cameraDistance", &FramingBody::cameraDistance)
        .Field("trackedObjectOffset", &FramingBody::trackedObjectOffset)
        .Field("damping", &FramingBody::damping);
    r.Record<CameraNoise>("CameraNoise")
        .Field("amplitudeGain", &CameraNoise::amplitudeGain)
        .Field("frequencyGain", &CameraNoise::frequencyGain)
        .Field("positionAmplitude", &CameraNoise::positionAmplitude)
        .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
        .Field("frequency", &CameraNoise::frequency)
        .Field("seed", &CameraNoise::seed);
    r.Component<VirtualCamera>("VirtualCamera")
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("lens", &VirtualCamera::lens)
        .Field("framing", &VirtualCamera::framing)
        .Field("noise", &VirtualCamera::noise);
    // The blend in progress is not a field here; only the settings that shape the next one are.
    r.Component<CameraBrain>("CameraBrain")
        .Field("defaultBlendTime", &CameraBrain::defaultBlendTime)
        .Field("blendEase", &CameraBrain::blendEase)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

} // namespace vesk
