/*
 * On the player's entry, adds a relative zoom through the hub that Start cached and disables the
 * speed-driven zoom. Each half is skipped on its own when its component is missing.
 */
#include "cameras/ZoomOutOnTrigger.h"

#include "cameras/CameraZoomRelativeToVelocity.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace vesk {

void ZoomOutOnTrigger::Start() {
    _zoom = GetGameObject().GetScene().FindObjectOfType<AnimatedZoomHub>();
    if (!_zoom) Log::Error("ZoomOutOnTrigger on '" + Name() + "' found no AnimatedZoomHub in the scene; it zooms nothing");
}

void ZoomOutOnTrigger::OnPlayerEnter(Player&) {
    if (_zoom) _zoom->AddRelativeZoom(_to, _duration);
    // Looked up afresh at each entry; nothing in this class switches it back on.
    if (auto* speedZoom = GetGameObject().GetScene().FindObjectOfType<CameraZoomRelativeToVelocity>())
        speedZoom->SetEnabled(false);
}

} // namespace vesk
