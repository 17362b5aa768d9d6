#pragma once

#include "platform/camera/VirtualCamera.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace vesk {

/// `_after` seconds of game time after its start, gives the virtual camera on its object the
/// priority `_priority`, handing it the view when that is the highest. Without a virtual camera
/// on the object it logs an error and switches itself off.
class SetCameraPriorityAfter : public Component {
public:
    /// The priority given; any integer.
    int _priority = 20;
    /// Game seconds to wait from the start; 0 or less gives it before the first update.
    float _after = 1.0f;
    /// The virtual camera on the same object, found at set-up; may be missing.
    Ref<VirtualCamera> _vcam;

    /// Finds the virtual camera on the same object.
    void Awake() override;
    /// Starts the wait.
    void Start() override;

private:
    Routine GiveLater();
};

} // namespace vesk
