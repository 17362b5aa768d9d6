#pragma once

#include "core/GameStateMachineUser.h"
#include "platform/render/ParticleSystem.h"

namespace vesk {

/// The speed-wind particles around the player's camera; the effect removes its own object when
/// the game finishes (won or lost).
class SpeedWindEffect : public GameStateMachineUser {
public:
    /// The particle system on the same object, found at set-up; may be missing (logged).
    Ref<ParticleSystem> _particleSystem;

    /// Finds the particle system on the same object.
    void Awake() override;
    /// Destroys the effect's object.
    void OnGameFinish() override;
};

} // namespace vesk
