/*
 * Start launches a coroutine that waits out the delay and then hands the whole animation to the
 * tween manager, so no update callback is needed here.
 */
#include "cameras/CameraDistanceAnimation.h"

#include "cameras/RequiredComponent.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

void CameraDistanceAnimation::Start() {
    _vcam = RequireComponent<VirtualCamera>(*this, "VirtualCamera");
    if (_vcam && _startDelay >= 0.0f) StartCoroutine(Animate());
}

Routine CameraDistanceAnimation::Animate() {
    if (_startDelay > 0.0f) co_await WaitSeconds{_startDelay};
    TweenManager* tweens = GetGameObject().GetScene().Services().tweens;
    if (!tweens || !_vcam) co_return;
    // The callbacks hold their own reference to the camera instead of `this`, and test it at each
    // call because the tween outlives this coroutine.
    const Ref<VirtualCamera> vcam = _vcam;
    tweens->To([vcam] { return vcam ? vcam->framing.cameraDistance : 0.0f; },
               [vcam](float distance) {
                   if (vcam) vcam->framing.cameraDistance = distance;
               },
               _to, _duration)
        .SetEase(_ease)
        .SetLink(GetGameObject());
}

} // namespace vesk
