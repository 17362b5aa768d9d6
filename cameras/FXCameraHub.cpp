#include "cameras/FXCameraHub.h"

#include <string>

#include "platform/log/Log.h"

namespace vesk {

void FXCameraHub::OnEnable() { FindCameras(); }

void FXCameraHub::FindCameras() {
    _cameras.clear();
    for (FXCamera* camera : Finds<FXCamera>()) _cameras.emplace_back(camera);
}

FXCamera* FXCameraHub::CameraFor(const FXRenderTextureType* type) const {
    for (const Ref<FXCamera>& camera : _cameras)
        if (camera && camera->HasType(type)) return camera.Get();
    return nullptr;
}

void FXCameraHub::PlayFX(FXRenderTextureType* type) {
    FXCamera* camera = CameraFor(type);
    // A level built into the running scene may bring cameras made after the hub switched on.
    if (!camera) {
        FindCameras();
        camera = CameraFor(type);
    }
    if (!camera) {
        Log::Error("There is no camera which supports type: " + (type ? type->Name() : std::string("(none)")));
        return;
    }
    camera->PlayFX(type);
}

} // namespace vesk
