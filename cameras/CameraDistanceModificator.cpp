/*
 * Start reads the zoom the camera reports at that moment and writes back the sum, so a distance
 * set earlier is extended, not replaced.
 */
#include "cameras/CameraDistanceModificator.h"

#include "cameras/EzyCamera.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace vesk {

void CameraDistanceModificator::Start() {
    EzyCamera* camera = GetGameObject().GetScene().FindObjectOfType<EzyCamera>();
    if (!camera) {
        Log::Error("CameraDistanceModificator on '" + Name() + "' found no EzyCamera in the scene; the distance stays");
        return;
    }
    camera->SetZoom(camera->Zoom() + _additionalZoom);
}

} // namespace vesk
