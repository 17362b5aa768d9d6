#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Tuning of a field-of-view change for a track zone, kept with the scene; nothing acts on it.
class FovOnTrigger : public SmartScript {
public:
    /// Field of view in degrees.
    float _to = 60.0f;
    /// Seconds of game time.
    float _duration = 1.0f;
};

} // namespace vesk
