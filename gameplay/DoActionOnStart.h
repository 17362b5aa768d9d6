#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "platform/events/EventList.h"
#include "platform/routine/Routine.h"

namespace vesk {

/// Invokes `action` once, a random delay of game time after its first frame.
class DoActionOnStart : public SmartScript {
public:
    /// Calls made once.
    EventList action;
    /// Range of seconds of game time waited first (VeskMath::RandomFloat).
    glm::vec2 delay{0.0f};

    void Start() override;

private:
    Routine InvokeLater();
};

} // namespace vesk
