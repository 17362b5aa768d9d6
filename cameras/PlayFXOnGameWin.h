#pragma once

#include "cameras/FXCameraHub.h"
#include "cameras/FXRenderTextureType.h"
#include "core/GameStateMachineUser.h"

namespace vesk {

/// Plays a screen effect type through the scene's effect camera hub when the level is won.
class PlayFXOnGameWin : public GameStateMachineUser {
public:
    /// The type played; when missing nothing is played (reported at the win).
    Ref<FXRenderTextureType> _type;
    /// The hub that plays it; may be missing (the scene's first one is used).
    Ref<FXCameraHub> _hub;

    void OnGameWin() override;
};

} // namespace vesk
