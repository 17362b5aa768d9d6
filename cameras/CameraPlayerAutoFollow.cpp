/*
 * Looks up both ends of the binding first and writes the targets only when both exist.
 */
#include "cameras/CameraPlayerAutoFollow.h"

#include "core/CommonGameplayFacade.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "ride/Player.h"

namespace vesk {

void CameraPlayerAutoFollow::Start() {
    VirtualCamera* vcam = GetComponent<VirtualCamera>();
    Player* player = CommonGameplayFacade::_player(GetGameObject().GetScene());
    // The camera is tested first in the message, so when both are missing the error names the
    // VirtualCamera.
    if (!vcam || !player) {
        Log::Error("CameraPlayerAutoFollow on '" + Name() + "' has no " +
                   (vcam ? "Player in the scene" : "VirtualCamera on the same object") + "; the camera is not bound");
        return;
    }
    // A flag that is off leaves that target as it was; it does not clear it.
    if (_follow) vcam->follow = &player->GetTransform();
    if (_lookAt) vcam->lookAt = &player->GetTransform();
}

} // namespace vesk
