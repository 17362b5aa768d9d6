#pragma once

#include "cameras/SoundPresetPlayer.h"
#include "core/GameStateMachineUser.h"

namespace vesk {

class CollectablesPicker;
class Player;

/// The player's one-shot sounds, each played through a SoundPresetPlayer so that repeats vary: a
/// thump when the vehicle lands after real air time, a chime for each pick, a tone for each speed
/// gate (good or bad), a whoosh when nitro lights and a jingle at the win. It sits with the player,
/// whose object outlives the coins and gates it hears. Nothing sounds before the run starts.
class RideSounds : public GameStateMachineUser {
public:
    /// Landing thump; may be missing (then landings are silent), as may every sound below.
    Ref<SoundPresetPlayer> _landing;
    /// A pick of the player's CollectablesPicker (a coin).
    Ref<SoundPresetPlayer> _pickup;
    /// A speed gate of value 0 or above.
    Ref<SoundPresetPlayer> _goodGate;
    /// A speed gate of value below 0.
    Ref<SoundPresetPlayer> _badGate;
    /// Nitro lighting up (not when it is lit again while burning).
    Ref<SoundPresetPlayer> _nitro;
    /// The win.
    Ref<SoundPresetPlayer> _win;
    /// Game seconds both wheels must be off the ground for the landing to thump (0 or more);
    /// shorter hops over bumps land silently.
    float _minAirTime = 0.35f;
    /// The player heard; taken from the same object when missing (then only the win sounds).
    Ref<Player> _player;

    /// Landings thumped since the run started.
    int Landings() const { return landings_; }

    /// Takes the player when not set and listens to its nitro, gates and picks.
    void Start() override;
    /// Times the air phases of the player and thumps the landings.
    void Update() override;
    /// Leaves the player's events.
    void OnDestroy() override;
    /// From now on the ride's sounds play.
    void OnGameRun() override;
    /// Plays the jingle.
    void OnGameWin() override;

private:
    void Play(SoundPresetPlayer* sound) const;

    Ref<CollectablesPicker> picker_;
    int startNitroId_ = 0;
    int stopNitroId_ = 0;
    int gateId_ = 0;
    int pickId_ = 0;
    bool started_ = false;
    bool nitroLit_ = false;
    bool wasGrounded_ = true;
    float airTime_ = 0.0f;
    int landings_ = 0;
};

} // namespace vesk
