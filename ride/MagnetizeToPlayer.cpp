/*
 * Start looks up the player; a trigger entry or a StartMagnetize call then arms the pull by
 * setting the step factor, which Update grows and uses to move the object.
 */
#include "ride/MagnetizeToPlayer.h"

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "ride/Player.h"

namespace vesk {

namespace {

// Closer than this the object counts as on the player and stays where it is.
constexpr float kOnPlayerDistance = 1e-5f;

} // namespace

void MagnetizeToPlayer::StartMagnetize() { _magnetForceFactor = magnetStartForce; }

void MagnetizeToPlayer::Start() {
    Player* player = Find<Player>();
    _player = player ? &player->GetTransform() : nullptr;
    if (!player) Log::Error("MagnetizeToPlayer on '" + Name() + "': no Player in the scene; nothing pulls the object");
}

void MagnetizeToPlayer::Update() {
    // Growth comes before the move, so with 0.1 and 1.01 the first step is 0.101 units; until the
    // pull starts, 0 stays 0.
    _magnetForceFactor *= magnetForceIncrease;
    if (_magnetForceFactor == 0.0f) return;
    const Transform* player = _player.Get();
    if (!player) return;
    Transform& self = GetTransform();
    const glm::vec3 toPlayer = player->Position() - self.Position();
    const float distance = glm::length(toPlayer);
    // At zero distance the division would give NaN and spoil the position.
    const glm::vec3 direction = distance <= kOnPlayerDistance ? glm::vec3(0.0f) : toPlayer / distance;
    _magnetForce = direction * _magnetForceFactor;
    self.SetPosition(self.Position() + _magnetForce);
}

void MagnetizeToPlayer::OnTriggerEnter(Collider& other) {
    if (other.GetGameObject().GetComponent<Player>()) StartMagnetize();
}

} // namespace vesk
