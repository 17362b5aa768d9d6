/*
 * Plays the sound player on its object when the run begins.
 */
#include "cameras/PlaySoundOnWin.h"

namespace vesk {

void PlaySoundOnWin::Awake() { _soundPlayer = Get<SoundPresetPlayer>(); }

void PlaySoundOnWin::OnGameRun() {
    if (_soundPlayer) _soundPlayer->Play();
}

} // namespace vesk
