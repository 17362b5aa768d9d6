#pragma once

#include "core/GameStateMachineUser.h"
#include "platform/camera/VirtualCamera.h"

namespace vesk {

/// Common part of the components that give the virtual camera on their object a priority when
/// the game reaches a state. Without a virtual camera on the object it logs an error and
/// switches itself off.
class CameraPriorityOnState : public GameStateMachineUser {
public:
    /// The priority given; any integer.
    int _priority = 20;
    /// The virtual camera on the same object, found at set-up; may be missing.
    Ref<VirtualCamera> _vcam;

    /// Finds the virtual camera on the same object.
    void Awake() override;

protected:
    /// Gives `_vcam` the priority `_priority`.
    void GivePriority();
};

} // namespace vesk
