#pragma once

#include "cameras/CameraPriorityOnState.h"

namespace vesk {

/// Gives the virtual camera on its object the priority `_priority` when the game enters the run state.
class SetCameraPriorityOnGameRun : public CameraPriorityOnState {
public:
    /// Gives the priority.
    void OnGameRun() override;
};

} // namespace vesk
