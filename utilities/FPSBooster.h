#pragma once

#include "platform/scene/Component.h"

namespace vesk {

/// Sets the application's target frame rate once, before the first frame.
class FPSBooster : public Component {
public:
    /// Frames per second to aim for: above 0, or -1 for the display rate (set in the editor).
    int _desiredFPS = 60;

    void Start() override;
};

} // namespace vesk
