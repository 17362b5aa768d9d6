/*
 * Stores the chosen spawn point and copies its position onto the player, which is looked up again
 * on each move; the spawn's rotation is not applied.
 */
#include "ride/PlayerSpawnUtilityPanel.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "ride/Player.h"

namespace vesk {

void PlayerSpawnUtilityPanel::SetCurrentSpawn(Transform* spawn) {
    _currentSpawn = spawn;
    MovePlayerToSpawn();
}

void PlayerSpawnUtilityPanel::MovePlayerToSpawn() {
    const Transform* spawn = _currentSpawn.Get();
    if (!spawn) return;
    if (Player* player = GetGameObject().GetScene().FindObjectOfType<Player>())
        player->GetTransform().SetPosition(spawn->Position());
}

} // namespace vesk
