#pragma once

#include "core/GameStateMachineUser.h"

namespace vesk {

/// The tap-to-start overlay: the first held key or press confirms it, which may start the run,
/// and removes the overlay's object.
class Tutorial : public GameStateMachineUser {
public:
    /// Confirming pushes a new RunningState onto the scene's state machine.
    bool _pushRunState = false;

    /// Confirms when any key or the primary pointer button is held.
    void Update() override;
    /// Starts the run when `_pushRunState`, then destroys the overlay's object.
    void Confirm();
};

} // namespace vesk
