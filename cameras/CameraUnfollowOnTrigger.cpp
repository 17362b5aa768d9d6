/*
 * Start reaches the camera through the zoom hub's object, and the player's entry then cuts its
 * follow link.
 */
#include "cameras/CameraUnfollowOnTrigger.h"

#include "cameras/AnimatedZoomHub.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace vesk {

void CameraUnfollowOnTrigger::Start() {
    const AnimatedZoomHub* hub = GetGameObject().GetScene().FindObjectOfType<AnimatedZoomHub>();
    // A missing hub and a hub without a camera both end as a null `_vcam`, so one check reports
    // either.
    _vcam = hub ? hub->GetComponent<VirtualCamera>() : nullptr;
    if (!_vcam)
        Log::Error("CameraUnfollowOnTrigger on '" + Name() +
                   "' found no AnimatedZoomHub with a VirtualCamera in the scene; the camera keeps following");
}

void CameraUnfollowOnTrigger::OnPlayerEnter(Player&) {
    if (_vcam) _vcam->follow = nullptr;
}

} // namespace vesk
