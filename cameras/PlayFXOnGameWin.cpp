/*
 * Passes its effect type to the hub at the win, searching the scene only if no hub is held by
 * then.
 */
#include "cameras/PlayFXOnGameWin.h"

#include "platform/log/Log.h"

namespace vesk {

void PlayFXOnGameWin::OnGameWin() {
    if (!_hub) _hub = Ref<FXCameraHub>(Find<FXCameraHub>());
    if (!_type || !_hub) {
        Log::Error("PlayFXOnGameWin on '" + Name() + "' needs an effect type and an FXCameraHub in the scene");
        return;
    }
    _hub->PlayFX(_type.Get());
}

} // namespace vesk
