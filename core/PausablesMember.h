#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Marks its object as pausable: registers with the scene's PausablesHub when it wakes.
class PausablesMember : public SmartScript {
public:
    /// Throws Error when the scene has no PausablesHub and none may be created.
    void Awake() override;
};

} // namespace vesk
