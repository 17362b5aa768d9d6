/*
 * Looks up the virtual camera once in Awake, then forwards each read and write to that camera's
 * framing body or lens.
 */
#include "cameras/EzyCamera.h"

#include "cameras/RequiredComponent.h"

namespace vesk {

void EzyCamera::Awake() { _vcam = RequireComponent<VirtualCamera>(*this, "VirtualCamera"); }

// Points into the virtual camera itself, so the result must not be kept beyond that camera's life.
FramingBody* EzyCamera::Framing() const { return _vcam ? &_vcam->framing : nullptr; }

float EzyCamera::Zoom() const { return _vcam ? _vcam->framing.cameraDistance : 0.0f; }

void EzyCamera::SetZoom(float distance) {
    if (_vcam) _vcam->framing.cameraDistance = distance;
}

float EzyCamera::DrawDistance() const { return _vcam ? _vcam->lens.farClip : 0.0f; }

void EzyCamera::SetDrawDistance(float distance) {
    if (_vcam) _vcam->lens.farClip = distance;
}

} // namespace vesk
