/*
 * Routes both endings to one delayed destruction, so win and loss share _delay.
 */
#include "gameplay/DestroyOnPostgame.h"

#include "platform/scene/Scene.h"

namespace vesk {

void DestroyOnPostgame::OnGameWin() { DestroyLater(); }

void DestroyOnPostgame::OnGameLose() { DestroyLater(); }

void DestroyOnPostgame::DestroyLater() { Destroy(GetGameObject(), _delay); }

} // namespace vesk
