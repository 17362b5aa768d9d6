#pragma once

#include "core/GameStateMachineUser.h"

namespace vesk {

/// A plain mover: every frame its object moves along its own forward at a steady speed, until the
/// game is lost.
class PlayerMovement : public GameStateMachineUser {
public:
    /// Speed along the object's forward, world units per second of game time.
    float _speed = 0.0f;
    /// Moving; cleared for good by a loss.
    bool _canMove = true;

    /// Moves the object by forward × _speed × frame time while _canMove.
    void Update() override;
    /// Stops the movement.
    void OnGameLose() override;
};

} // namespace vesk
