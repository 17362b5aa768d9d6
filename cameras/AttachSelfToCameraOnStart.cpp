/*
 * Looks the camera up once and hangs the object under it.
 */
#include "cameras/AttachSelfToCameraOnStart.h"

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {

void AttachSelfToCameraOnStart::Start() {
    Camera* camera = GetGameObject().GetScene().FindObjectOfType<Camera>();
    if (!camera) {
        Log::Error("AttachSelfToCameraOnStart on '" + Name() + "' found no Camera in the scene; it stays where it is");
        return;
    }
    Transform& self = GetTransform();
    // The parent comes first because the local position set next is measured from the camera; set
    // earlier, it would refer to the old parent.
    self.SetParent(&camera->GetTransform());
    self.SetLocalPosition(_isZeroLocalPosition ? glm::vec3(0.0f) : swift);
}

} // namespace vesk
