#pragma once

#include "cameras/CameraPriorityOnState.h"

namespace vesk {

/// Gives the virtual camera on its object the priority `_priority` when the game is won.
class SetCameraPriorityOnGameWin : public CameraPriorityOnState {
public:
    /// Gives the priority.
    void OnGameWin() override;
};

} // namespace vesk
