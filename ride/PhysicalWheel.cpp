#include "ride/PhysicalWheel.h"

#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ride/BikeSugar.h"

namespace vesk {

namespace {

// Unit normal, or the zero vector for a degenerate one.
glm::vec3 SafeNormal(const glm::vec3& n) {
    const float length = glm::length(n);
    return length <= 0.00001f ? glm::vec3(0.0f) : n / length;
}

} // namespace

Transform* PhysicalWheel::wheelTransform() const { return wheelTransform_.Get(); }

void PhysicalWheel::Start() {
    ReadSensingInterval();
    CalculateWheelRadius();
    ResetValues();
    GameObject* wheel = _wheelObject.Get();
    wheelTransform_ = Ref<Transform>(wheel ? &wheel->GetTransform() : nullptr);
    if (!_targetBody.Get())
        Log::Error("PhysicalWheel on \"" + Name() + "\": _targetBody is not set; the wheel pushes nothing");
}

void PhysicalWheel::ReadSensingInterval() {
    GameplaySettings* settings = CommonGameplayFacade::_gameData(GetGameObject().GetScene());
    const int frames = settings ? settings->updateWheelEveryFrames
                                : GameplaySettings::InstanceOrDefaults(GetGameObject().GetScene()).updateWheelEveryFrames;
    senseEveryFrames_ = frames;
    if (frames >= 1) return;
    senseEveryFrames_ = 1;
    // One report per settings asset, not one per wheel of every rival.
    static Ref<GameplaySettings> reportedFor;
    if (reportedFor.Get() == settings) return;
    reportedFor = settings;
    Log::Error("GameplaySettings.updateWheelEveryFrames is " + std::to_string(frames) +
               "; it must be at least 1, so wheels sense the ground every frame");
}

void PhysicalWheel::CalculateWheelRadius() {
    _wheelRadius = 0.0f;
    GameObject* wheel = _wheelObject.Get();
    if (!wheel) {
        Log::Error("PhysicalWheel on \"" + Name() + "\": _wheelObject is not set; the wheel radius is 0");
        return;
    }
    MeshRenderer* renderer = wheel->GetComponent<MeshRenderer>();
    if (!renderer) {
        Log::Error("PhysicalWheel on \"" + Name() + "\": wheel object \"" + wheel->Name() +
                   "\" has no MeshRenderer; the wheel radius is 0");
        return;
    }
    _wheelRadius = 0.5f * renderer->WorldBounds().Size().x;
}

void PhysicalWheel::ResetValues() {
    _currentLength = _restLength;
    _lastLength = _restLength;
    _suspensionForce = 0.0f;
    suspensionForceVector_ = glm::vec3(0.0f);
}

void PhysicalWheel::Update() {
    DoRaycast();
    steppedSinceUpdate_ = false;
    UpdateWheelPosition();
    RotateWheel();
}

void PhysicalWheel::FixedUpdate() {
    // A slow frame runs several physics steps before the next Update senses again. Each step
    // after the first senses anew, so the spring never pushes on ground measured steps ago: a
    // landing between two slow frames would otherwise meet no spring and sink into the track.
    if (steppedSinceUpdate_) Sense();
    CalculateForce();
    ApplyForce();
    steppedSinceUpdate_ = true;
}

void PhysicalWheel::DoRaycast() {
    if (!_isPlayer && !BikeSugar::IsTimeCountAppropriate(GetGameObject().GetScene(), senseEveryFrames_)) return;
    Sense();
}

void PhysicalWheel::Sense() {
    const Transform& anchor = GetTransform();
    const glm::vec3 origin = anchor.Position();
    const glm::vec3 up = anchor.Up();
    // Triggers (gates, finish zones) are not ground the wheel can stand on.
    if (!Physics::Raycast(GetGameObject().GetScene(), origin, -up, _restLength + _wheelRadius, _groundMask, _hitInfo, QueryTriggers::Ignore)) {
        hit_ = false;
        isDownhill_ = false;
        isPerfectAngle_ = false;
        ResetValues();
        return;
    }
    hit_ = true;
    // Signed length along the axis: ground closer than the wheel radius gives a negative length
    // (more compression) instead of an unsigned distance that would weaken the spring again.
    _currentLength = _hitInfo.distance - _wheelRadius;
    const glm::vec3 n = SafeNormal(_hitInfo.normal);
    isDownhill_ = n.x >= -kLevelNormalTolerance;
    isPerfectAngle_ = n.x >= kPerfectAngleNormalX;
}

void PhysicalWheel::UpdateWheelPosition() {
    if (Transform* wheel = wheelTransform_.Get()) wheel->SetLocalPosition({0.0f, -_currentLength, 0.0f});
}

void PhysicalWheel::RotateWheel() {
    if (Transform* wheel = wheelTransform_.Get())
        wheel->Rotate({GetGameObject().GetScene().Services().GetTime().DeltaTime() * kSpinDegreesPerSecond, 0.0f, 0.0f});
}

void PhysicalWheel::CalculateForce() {
    const float step = GetGameObject().GetScene().Services().GetTime().FixedDeltaTime();
    const float spring = (_restLength - _currentLength) * _springStiffness;
    // A zero-length step has no speed to damp.
    const float damper = step > 0.0f ? (_lastLength - _currentLength) / step * _damperStiffness : 0.0f;
    _suspensionForce = spring + damper;
    suspensionForceVector_ = SafeNormal(_hitInfo.normal) * _suspensionForce;
    _lastLength = _currentLength;
}

void PhysicalWheel::ApplyForce() {
    if (Rigidbody* body = _targetBody.Get())
        body->AddForceAtPosition(suspensionForceVector_, GetTransform().Position(), ForceMode::Force);
}

} // namespace vesk
