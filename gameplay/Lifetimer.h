#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"

namespace vesk {

/// Removes its object a random time after each switch-on: through its Health when it has one (a
/// death with its events and effects, timed in real seconds), else by the scene's delayed destruction.
class Lifetimer : public SmartScript {
public:
    /// Range of seconds the object lives (real seconds through a Health, else game time); (0, 0)
    /// keeps it for good. Both ends 0 or above.
    glm::vec2 lifetime{1.0f, 1.0f};

    /// The lifetime drawn at the last switch-on, seconds; 0 while none was drawn.
    float CalculatedLifetime() const { return calculatedLifetime_; }

    /// Draws the lifetime and schedules the removal; a negative or non-finite range is reported
    /// and keeps the object.
    void OnEnable() override;

private:
    float calculatedLifetime_ = 0.0f;
};

} // namespace vesk
