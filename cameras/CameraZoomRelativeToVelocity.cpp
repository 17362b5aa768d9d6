/*
 * Turns a body's speed into a camera distance. Awake finds the camera, Start checks the editor-set
 * data, and the update callback matching `_updateType` calls Step, which leaves the mapping and
 * the easing to RangeFollow.
 */
#include "cameras/CameraZoomRelativeToVelocity.h"

#include <glm/geometric.hpp>

#include "cameras/RangeFollow.h"
#include "cameras/RequiredComponent.h"
#include "platform/log/Log.h"

namespace vesk {

void CameraZoomRelativeToVelocity::Awake() { _vcam = RequireComponent<VirtualCamera>(*this, "VirtualCamera"); }

void CameraZoomRelativeToVelocity::Start() {
    // At most one problem is reported, the missing target first. A missing camera is not tested
    // here because Awake has already dealt with it.
    const char* problem = nullptr;
    if (!_target) problem = "has no _target body";
    else if (!RangeFollow::IsFinite(_data.velocityRange, _data.cameraDistanceRange, _data.lerpTime))
        problem = "has a non-finite number in _data";
    if (!problem) return;
    Log::Error("CameraZoomRelativeToVelocity on '" + Name() + "' " + problem + "; the component is switched off");
    SetEnabled(false);
}

float CameraZoomRelativeToVelocity::Zoom() const { return _vcam ? _vcam->framing.cameraDistance : 0.0f; }

void CameraZoomRelativeToVelocity::SetZoom(float distance) {
    if (_vcam) _vcam->framing.cameraDistance = distance;
}

void CameraZoomRelativeToVelocity::Step() {
    if (!_vcam || !_target) return;
    const float speed = glm::length(_target->Velocity());
    const float goal = RangeFollow::Goal(speed, _data.velocityRange, _data.cameraDistanceRange);
    // With the default data, a speed of 60 asks for 20 m: from 10 m the first step gives 10.5, the
    // next 10.975. The fraction applies per call and not per second, so the pace depends on the
    // chosen update.
    SetZoom(RangeFollow::Step(Zoom(), goal, _data.lerpTime));
}

void CameraZoomRelativeToVelocity::Update() {
    if (_updateType == UpdateType::Update) Step();
}

void CameraZoomRelativeToVelocity::FixedUpdate() {
    if (_updateType == UpdateType::FixedUpdate) Step();
}

void CameraZoomRelativeToVelocity::LateUpdate() {
    if (_updateType == UpdateType::LateUpdate) Step();
}

} // namespace vesk
