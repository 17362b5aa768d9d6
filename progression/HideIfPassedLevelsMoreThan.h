#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Removes its own object for experienced players: when switched on, destroys the object if
/// PassedLevels is greater than _value.
class HideIfPassedLevelsMoreThan : public SmartScript {
public:
    /// Editor-set: the most levels passed for which the object stays.
    int _value = 0;

    /// Destroys the object (at the frame's end) when PassedLevels > _value.
    void OnEnable() override;
};

} // namespace vesk
