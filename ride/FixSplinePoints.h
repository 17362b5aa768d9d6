#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Level-building aid on a spline path's object: flattens the path onto world z = 0.
class FixSplinePoints : public SmartScript {
public:
    /// A reminder for the level designer; no effect.
    bool _itHelpedMe = false;

    /// Sets the world z of every point of the spline path on this object to 0 and writes the
    /// points back; reports an error when the object has no spline path.
    void ZTo0();
};

} // namespace vesk
