#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Moves its object under the scene's interface canvas (the first one found), keeping its world
/// placement, once before its first frame.
class CanvasChild : public SmartScript {
public:
    /// Re-parents; logs an error when the scene has no active canvas.
    void Start() override;
};

} // namespace vesk
