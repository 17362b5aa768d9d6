/*
 * Turns the velocity of the player's body into the look of the wind: the vertical part picks the
 * roll and the total speed picks the emission, each through its own curve. Missing references are
 * reported at start and then tolerated in every frame.
 */
#include "ride/WindController.h"

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "ride/Player.h"

namespace vesk {

void WindController::Start() {
    std::string missing;
    if (!_player) missing += " _player";
    if (!_particle) missing += " _particle";
    if (!missing.empty()) Log::Error("WindController on '" + GetGameObject().Name() + "': missing" + missing);
}

void WindController::Update() {
    const Player* player = _player.Get();
    const Rigidbody* body = player ? player->unitBody() : nullptr;
    // Without a player or a body, the last roll and emission rate stay in force.
    if (!body) return;
    const glm::vec3 velocity = body->Velocity();
    _angleZ = _fallingSpeedCurve.Evaluate(velocity.y);
    Transform& t = GetTransform();
    // Only z is replaced; x and y are read back so that a tilt set elsewhere survives.
    const glm::vec3 euler = t.LocalEulerAngles();
    t.SetLocalEulerAngles({euler.x, euler.y, _angleZ});
    // A curve dipping below zero would leave the system owing particles; no emission instead.
    if (ParticleSystem* particle = _particle.Get())
        particle->rateOverTime = std::max(0.0f, _particleEmissionCurve.Evaluate(glm::length(velocity)));
}

} // namespace vesk
