/*
 * Awake caches the camera, and Start launches a coroutine that writes the priority once.
 */
#include "cameras/SetCameraPriorityAfter.h"

#include "cameras/RequiredComponent.h"

namespace vesk {

void SetCameraPriorityAfter::Awake() { _vcam = RequireComponent<VirtualCamera>(*this, "VirtualCamera"); }

void SetCameraPriorityAfter::Start() { StartCoroutine(GiveLater()); }

Routine SetCameraPriorityAfter::GiveLater() {
    if (_after > 0.0f) co_await WaitSeconds{_after};
    // Checked again after the wait, because the camera may be gone by then.
    if (_vcam) _vcam->priority = _priority;
}

} // namespace vesk
