/*
 * Points the raw image on its object at the render texture it is given; without an image it logs
 * an error and changes nothing.
 */
#include "cameras/FXRenderTexture.h"

#include "platform/log/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RawImage.h"

namespace vesk {

void FXRenderTexture::SetRenderTexture(RenderTexture* texture) {
    RawImage* image = Get<RawImage>();
    if (!image) {
        Log::Error("FXRenderTexture on '" + Name() + "' has no RawImage on its object to show the effect in");
        return;
    }
    image->renderTexture = Ref<RenderTexture>(texture);
}

} // namespace vesk
