#pragma once

#include <vector>

#include "cameras/FXCamera.h"
#include "core/SmartScript.h"

namespace vesk {

/// The scene's effect cameras: plays an effect type on the first camera that supports it.
class FXCameraHub : public SmartScript {
public:
    /// Every effect camera of the scene, found when the hub is switched on.
    std::vector<Ref<FXCamera>> _cameras;

    /// Plays `type` on the first camera supporting it; none does: reported in the error log.
    void PlayFX(FXRenderTextureType* type);

    void OnEnable() override;

private:
    FXCamera* CameraFor(const FXRenderTextureType* type) const;
    void FindCameras();
};

} // namespace vesk
