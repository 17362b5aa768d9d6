#include "ride/PlayerMovement.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace vesk {

void PlayerMovement::Update() {
    if (!_canMove) return;
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (_speed * Engine::Get().GetTime().DeltaTime()));
}

void PlayerMovement::OnGameLose() { _canMove = false; }

} // namespace vesk
