#pragma once

#include "cameras/CameraShaker.h"
#include "core/GameStateMachine.h"

namespace vesk {

/// A camera shaker that shakes with one profile at the win and with another at the loss. Each
/// switch-on subscribes both reactions to the scene's game state machine again.
class GameplayCameraShaker : public CameraShaker {
public:
    /// The shake at the win; may be missing (no shake).
    Ref<ShakeProfile> _winShake;
    /// The shake at the loss; may be missing (no shake).
    Ref<ShakeProfile> _loseShake;
    /// The game state machine subscribed to, found when switched on; may be missing.
    Ref<GameStateMachine> _gsm;

    /// Subscribes the win and lose shakes.
    void OnEnable() override;
};

} // namespace vesk
