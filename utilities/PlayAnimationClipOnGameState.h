#pragma once

#include <vector>

#include "core/GameStateMachineUser.h"
#include "platform/animator/AnimationClip.h"
#include "platform/animator/ClipPlayer.h"
#include "platform/routine/Routine.h"

namespace vesk {

/// Cross-fades the clip player on its object to a clip picked at random from a list when a game
/// state is reached, and from the start list once before its first frame. Each play step waits
/// `_delay` seconds of game time first; a step that cannot play (no clip player, a missing clip)
/// ends with one error line per component and kind of problem, and later hooks still play.
class PlayAnimationClipOnGameState : public GameStateMachineUser {
public:
    /// Seconds of game time between the hook and the play; 0 and above.
    float _delay = 0.0f;
    /// Full length of the cross-fade, seconds; a fade from a partly faded state ends sooner.
    float _blend = 0.3f;
    /// Clips played from once before the first frame; any list may be empty.
    std::vector<Ref<AnimationClip>> _onStart;
    /// Clips played from when the game runs.
    std::vector<Ref<AnimationClip>> _onRunning;
    /// Clips played from at the win.
    std::vector<Ref<AnimationClip>> _onWin;
    /// Clips played from at the loss.
    std::vector<Ref<AnimationClip>> _onLose;
    /// Clips played from at the finish (after the win or loss list).
    std::vector<Ref<AnimationClip>> _onGameFinish;
    /// The player the clips play on; found on this object when the component wakes unless set.
    /// May be missing.
    Ref<ClipPlayer> _clipPlayer;

    /// Finds the clip player when none is set.
    void Awake() override;
    /// Plays from `_onStart`.
    void Start() override;
    /// Plays from `_onRunning`.
    void OnGameRun() override;
    /// Plays from `_onWin`.
    void OnGameWin() override;
    /// Plays from `_onLose`.
    void OnGameLose() override;
    /// Plays from `_onGameFinish`.
    void OnGameFinish() override;

private:
    using ClipList = std::vector<Ref<AnimationClip>> PlayAnimationClipOnGameState::*;

    void PlayFrom(ClipList list);
    // A task rather than a routine of this component: switching the object off does not stop it.
    static Routine PlayStep(Ref<PlayAnimationClipOnGameState> self, ClipList list);
    void Play(const std::vector<Ref<AnimationClip>>& clips);

    bool reportedNoPlayer_ = false;
    bool reportedMissingClip_ = false;
};

} // namespace vesk
