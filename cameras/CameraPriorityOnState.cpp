/*
 * Awake stores the camera that GivePriority later writes to; without one, GivePriority does
 * nothing.
 */
#include "cameras/CameraPriorityOnState.h"

#include "cameras/RequiredComponent.h"

namespace vesk {

void CameraPriorityOnState::Awake() { _vcam = RequireComponent<VirtualCamera>(*this, "VirtualCamera"); }

void CameraPriorityOnState::GivePriority() {
    if (_vcam) _vcam->priority = _priority;
}

} // namespace vesk
