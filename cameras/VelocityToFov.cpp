/*
 * Eases a camera's field of view toward a goal derived from a body's vertical speed. Awake finds
 * the camera, Start checks the settings, and the three update callbacks call Step only when
 * _updateType names them, so one kind of update drives the view.
 */
#include "cameras/VelocityToFov.h"

#include <cmath>

#include "cameras/RangeFollow.h"
#include "cameras/RequiredComponent.h"
#include "platform/log/Log.h"

namespace vesk {

void VelocityToFov::Awake() { _vcam = RequireComponent<VirtualCamera>(*this, "VirtualCamera"); }

void VelocityToFov::Start() {
    const char* problem = nullptr;
    if (!_target) problem = "has no _target body";
    else if (!RangeFollow::IsFinite(_data.input, _data.output, _data.lerpTime)) problem = "has a non-finite number in _data";
    if (!problem) return;
    Log::Error("VelocityToFov on '" + Name() + "' " + problem + "; the component is switched off");
    SetEnabled(false);
}

float VelocityToFov::Output() const { return _vcam ? _vcam->lens.fieldOfView : 0.0f; }

void VelocityToFov::SetOutput(float degrees) {
    if (_vcam) _vcam->lens.fieldOfView = degrees;
}

void VelocityToFov::Step() {
    if (!_vcam || !_target) return;
    // The sign is dropped: a fall at -8 m/s counts the same as a rise at 8.
    const float verticalSpeed = std::abs(_target->Velocity().y);
    const float goal = RangeFollow::Goal(verticalSpeed, _data.input, _data.output);
    // Starts from the lens's present value, so the steps shrink: with lerpTime 0.1 and a goal of
    // 80, a view at 60 goes to 62, then 63.8.
    SetOutput(RangeFollow::Step(Output(), goal, _data.lerpTime));
}

void VelocityToFov::Update() {
    if (_updateType == UpdateType::Update) Step();
}

void VelocityToFov::FixedUpdate() {
    if (_updateType == UpdateType::FixedUpdate) Step();
}

void VelocityToFov::LateUpdate() {
    if (_updateType == UpdateType::LateUpdate) Step();
}

} // namespace vesk
