/*
 * Funnels four game callbacks into one comparison with the chosen state, so the other three change
 * nothing. Nothing here switches the object on again.
 */
#include "gameplay/SwitchOff.h"

#include "platform/scene/GameObject.h"

namespace vesk {

void SwitchOff::OnGameRun() { OffAt(GameState::Running); }

void SwitchOff::OnGameWin() { OffAt(GameState::Win); }

void SwitchOff::OnGameLose() { OffAt(GameState::Lose); }

void SwitchOff::OnGameFinish() { OffAt(GameState::GameFinish); }

void SwitchOff::OffAt(GameState reached) {
    if (reached == _on) GetGameObject().SetActive(false);
}

} // namespace vesk
