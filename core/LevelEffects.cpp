/*
 * The win and lose hooks each activate their effect object; nothing here deactivates it again.
 */
#include "core/LevelEffects.h"

#include "platform/scene/GameObject.h"

namespace vesk {

void LevelEffects::OnGameWin() {
    if (_winEffect) _winEffect->SetActive(true);
}

void LevelEffects::OnGameLose() {
    if (_loseEffect) _loseEffect->SetActive(true);
}

} // namespace vesk
