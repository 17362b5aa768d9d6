/*
 * Moves an object along its own forward, scaled by frame time so the pace does not depend on frame
 * rate, until a loss clears the flag.
 */
#include "ride/PlayerMovement.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace vesk {

void PlayerMovement::Update() {
    if (!_canMove) return;
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (_speed * GetGameObject().GetScene().Services().GetTime().DeltaTime()));
}

void PlayerMovement::OnGameLose() { _canMove = false; }

} // namespace vesk
