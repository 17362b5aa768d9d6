#pragma once

#include "core/SmartScript.h"
#include "platform/routine/Routine.h"

namespace vesk {

/// Switches `_target` on a number of frames after its own first frame.
class OnAfter : public SmartScript {
public:
    /// The object switched on; missing: nothing happens.
    Ref<GameObject> _target;
    /// Frames waited first; 0 (or less) switches the target on at once.
    int _frames = 0;

    void Start() override;

private:
    Routine SwitchOnLater();
    void SwitchOn();
};

} // namespace vesk
