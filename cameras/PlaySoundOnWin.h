#pragma once

#include "cameras/SoundPresetPlayer.h"
#include "core/GameStateMachineUser.h"

namespace vesk {

/// Plays the SoundPresetPlayer of its object when the game enters the run state.
class PlaySoundOnWin : public GameStateMachineUser {
public:
    /// The player on the same object, taken when the object is created; may be missing.
    Ref<SoundPresetPlayer> _soundPlayer;

    /// Takes the player of the same object.
    void Awake() override;
    /// Plays the player.
    void OnGameRun() override;
};

} // namespace vesk
