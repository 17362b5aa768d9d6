/*
 * Drives the camera distance from a tweened number. Start seeds the carrier's local x with the
 * present distance, AddRelativeZoom puts blendable moves on it, and the update callback matching
 * `_updateType` copies it back through Apply. The flag `zooming_` marks who owns the distance: the
 * camera until the first accepted request, the carrier from then on.
 */
#include "cameras/AnimatedZoomHub.h"

#include "cameras/RequiredComponent.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

void AnimatedZoomHub::Start() {
    _vcam = RequireComponent<VirtualCamera>(*this, "VirtualCamera");
    if (!_vcam) return;
    Transform* carrier = _virtualBlendable.Get();
    if (!carrier) {
        Log::Error("AnimatedZoomHub on '" + Name() + "' has no _virtualBlendable carrier; zoom requests change nothing");
        return;
    }
    glm::vec3 p = carrier->LocalPosition();
    p.x = Zoom();
    carrier->SetLocalPosition(p);
    if (_playAtStart) AddRelativeZoom(_to, _duration);
}

float AnimatedZoomHub::Zoom() const { return _vcam ? _vcam->framing.cameraDistance : 0.0f; }

void AnimatedZoomHub::SetZoom(float distance) {
    if (_vcam) _vcam->framing.cameraDistance = distance;
}

void AnimatedZoomHub::AddRelativeZoom(float to, float duration) {
    Transform* carrier = _virtualBlendable.Get();
    TweenManager* tweens = GetGameObject().GetScene().Services().tweens;
    // Returning before `zooming_` is set keeps a request that cannot be tweened from handing the
    // distance over to the carrier.
    if (!carrier || !tweens) return;
    if (!zooming_) {
        // Take over from wherever the speed zoom has left the camera.
        glm::vec3 p = carrier->LocalPosition();
        p.x = Zoom();
        carrier->SetLocalPosition(p);
        zooming_ = true;
    }
    // Only x moves. With the distance at 12, a `to` of 5 heads for 17; a second request of -2 made
    // meanwhile brings the end to 15.
    tweens->BlendableLocalMoveBy(*carrier, {to, 0.0f, 0.0f}, duration).SetEase(_ease);
}

void AnimatedZoomHub::AddRelativeZoomDebug() { AddRelativeZoom(_to, _duration); }

void AnimatedZoomHub::Apply() {
    if (!zooming_) return;
    if (const Transform* carrier = _virtualBlendable.Get()) SetZoom(carrier->LocalPosition().x);
}

void AnimatedZoomHub::Update() {
    if (_updateType == UpdateType::Update) Apply();
}

void AnimatedZoomHub::FixedUpdate() {
    if (_updateType == UpdateType::FixedUpdate) Apply();
}

void AnimatedZoomHub::LateUpdate() {
    if (_updateType == UpdateType::LateUpdate) Apply();
}

} // namespace vesk
