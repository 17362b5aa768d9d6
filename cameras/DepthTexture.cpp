/*
 * Turns on depth output for the camera on its object at start; without a camera it changes
 * nothing.
 */
#include "cameras/DepthTexture.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace vesk {

void DepthTexture::Start() {
    cam = Ref<Camera>(GetGameObject().GetComponent<Camera>());
    if (!cam) {
        Log::Error("DepthTexture on '" + Name() + "' has no Camera on its object");
        return;
    }
    cam->depthTextureMode = true;
}

} // namespace vesk
