#include "animation/PlayVeskAnimationOnGameState.h"

namespace vesk {

void PlayVeskAnimationOnGameState::OnGameRun() { PlayAll(_onRunning); }

void PlayVeskAnimationOnGameState::OnGameWin() { PlayAll(_onWin); }

void PlayVeskAnimationOnGameState::OnGameLose() { PlayAll(_onLose); }

void PlayVeskAnimationOnGameState::OnGameFinish() { PlayAll(_onGameFinish); }

void PlayVeskAnimationOnGameState::PlayAll(const std::vector<Ref<VeskAnimation>>& animations) {
    // Indexed: a played animation may change what the list holds.
    for (size_t i = 0; i < animations.size(); ++i)
        if (VeskAnimation* a = animations[i].Get()) a->Play();
}

} // namespace vesk
