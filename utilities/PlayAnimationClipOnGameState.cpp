/*
 * Maps each game-state hook to one clip list and plays a random clip from it after a delay. The
 * hooks pass a pointer to the list member through PlayFrom to a scene task, which waits and then
 * calls Play on the component if it still exists.
 */
#include "utilities/PlayAnimationClipOnGameState.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "utilities/EnumerableSugar.h"

namespace vesk {

void PlayAnimationClipOnGameState::Awake() {
    if (!_clipPlayer) _clipPlayer = GetComponent<ClipPlayer>();
}

void PlayAnimationClipOnGameState::Start() { PlayFrom(&PlayAnimationClipOnGameState::_onStart); }

void PlayAnimationClipOnGameState::OnGameRun() { PlayFrom(&PlayAnimationClipOnGameState::_onRunning); }

void PlayAnimationClipOnGameState::OnGameWin() { PlayFrom(&PlayAnimationClipOnGameState::_onWin); }

void PlayAnimationClipOnGameState::OnGameLose() { PlayFrom(&PlayAnimationClipOnGameState::_onLose); }

void PlayAnimationClipOnGameState::OnGameFinish() { PlayFrom(&PlayAnimationClipOnGameState::_onGameFinish); }

void PlayAnimationClipOnGameState::PlayFrom(ClipList list) {
    // An empty list starts no task, so a state without clips costs no wait and logs nothing.
    if ((this->*list).empty()) return;
    RunTask(GetGameObject().GetScene(), PlayStep(Ref<PlayAnimationClipOnGameState>(this), list));
}

Routine PlayAnimationClipOnGameState::PlayStep(Ref<PlayAnimationClipOnGameState> self, ClipList list) {
    co_await WaitSeconds{self->_delay};
    // The component may have gone with its scene while waiting.
    if (!self) co_return;
    // The member pointer is resolved only now, so changes made to the list during the wait count.
    self->Play((*self).*list);
}

void PlayAnimationClipOnGameState::Play(const std::vector<Ref<AnimationClip>>& clips) {
    if (clips.empty()) return;
    const Ref<AnimationClip>& clip = EnumerableSugar::GetRandomElement(clips);
    // Checked at play time, since the player may be missing or already destroyed; the flag keeps
    // repeated hooks from logging again.
    if (!_clipPlayer) {
        if (!reportedNoPlayer_) Log::Error("PlayAnimationClipOnGameState on " + Name() + ": no ClipPlayer to play on");
        reportedNoPlayer_ = true;
        return;
    }
    if (!clip) {
        if (!reportedMissingClip_) Log::Error("PlayAnimationClipOnGameState on " + Name() + ": a clip of its list is missing");
        reportedMissingClip_ = true;
        return;
    }
    _clipPlayer->CrossFade(*clip, _blend);
}

} // namespace vesk
