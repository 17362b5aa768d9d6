#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Moves an interface element by CoreSettings' safeZoneOffset (up for positive values) on screens
/// whose safe area is shorter than the screen, so that it clears a cut-out.
class SafeZoneOffsetY : public SmartScript {
public:
    /// Applies the shift once before the first frame.
    void Start() override;
};

} // namespace vesk
