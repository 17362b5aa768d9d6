#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "platform/scene/Transform.h"

namespace vesk {

/// Pulls its object towards the player once the player has come near (entered this object's
/// trigger) or StartMagnetize was called: every frame the object steps straight at the player,
/// each step magnetForceIncrease times the last. The step is per frame, not per second.
class MagnetizeToPlayer : public SmartScript {
public:
    /// Length of the first step, units per frame (multiplied once before it is taken).
    float magnetStartForce = 0.1f;
    /// Factor each frame's step grows by; 1 keeps a constant speed.
    float magnetForceIncrease = 1.01f;
    /// The player's transform, found before the first frame; missing in a scene without a player.
    Ref<Transform> _player;
    /// The last step taken, units (runtime).
    glm::vec3 _magnetForce{0.0f};
    /// Current step length, units per frame; 0 until the pull starts (runtime).
    float _magnetForceFactor = 0.0f;

    /// Starts, or restarts, the pull at magnetStartForce.
    void StartMagnetize();

    /// Finds the player (reported once when there is none).
    void Start() override;
    /// Takes one step towards the player while pulling.
    void Update() override;
    /// StartMagnetize when the entering collider's object carries the Player.
    void OnTriggerEnter(Collider& other) override;
};

} // namespace vesk
